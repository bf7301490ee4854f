#pragma once
// Small order scenarios for the console's lists and recorders: a base registry, then
// orders and items with only the columns a test cares about (everything else filled
// with plain defaults).
#include "common/db/Database.h"
#include "console/ListasPedidos.h"
#include "support/ImpressaoQt.h"

#include <ostream>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// Scenarios name only the fields that matter; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rot::test
{

// The day every default date falls on.
inline const QDate kDia { 2026, 3, 10 };

// Companies 1 and 2 (period filter "E", eligible SITUACAO "L"); states SP and MG;
// customer 100 (SP, entity 100, type 1, region 1) and 200 (MG, no type, no region);
// representative 1 ("Vendas Zé"); categories 1 (SEFAZ check) and 2 (no flag); units
// UN and KG; product 1 (UN, net weight 2.5). The test's user may see company 1 only.
void cadastroBase(Database& db);

// Changes the company's period filter and eligible SITUACAO.
void defineParametros(Database& db, int empresa, const QVariant& filtro, const QVariant& roteirizar = "L");

struct Produto {
    qlonglong sequencial = 0;
    QVariant pesoLiquido;
    QString unidadeMedida = "UN";
    QVariant unidadePeso;
};
void insereProduto(Database& db, const Produto& p);

struct Cliente {
    qlonglong codigo = 0;
    QString razaoSocial = "Cliente Teste Ltda";
    QVariant nomeFantasia;
    QVariant uf = "SP";
    QVariant endereco;
    QVariant numero;
    QVariant bairro;
    QVariant cidade;
    QVariant cep;
    QVariant ddd;
    QVariant telefone;
};
void insereCliente(Database& db, const Cliente& c);

struct LocalEntrega {
    qlonglong sequencial = 0;
    qlonglong cliente = 100;
    QVariant endereco;
    QVariant numero;
    QVariant bairro;
    QVariant cidade;
    QVariant uf;
    QVariant cep;
};
void insereLocalEntrega(Database& db, const LocalEntrega& l);

struct Pedido {
    qlonglong sequencial = 0;
    int empresa = 1;
    QString situacao = "L";
    int fechado = 1;
    QVariant sintegra;
    qlonglong cliente = 100;
    QVariant clienteRemessa;
    QVariant localEntrega;
    QVariant emissao = kDia;
    QVariant entrega = kDia;
    QVariant faturamento = kDia;
    QVariant horaInicial;
    QVariant horaFinal;
    QVariant categoria = 1;
    QVariant representante = 1;
    QVariant observacao;
};

struct Item {
    qlonglong produto = 1;
    QVariant quantidade = 1;
    QVariant quantidadeExpedido;
    QVariant quantidadePeso;
    QString tipo = "U";
    QVariant pesoMedio;
    QVariant modoEmbarque;
    QVariant valorUnitario = 10;
    QVariant rotulo;
    int expedido = 0;
};

// The order with its items (none when the list is empty); returns its number.
qlonglong inserePedido(Database& db, const Pedido& p, const QList<Item>& itens = { Item {} });

// The order's PEDIDO_INTEGRACAO row, as an export would have left it.
void registraEnvio(Database& db, qlonglong pedido, const QString& situacao = "E",
    const QString& arquivo = "REMESSA_PEDIDO.TXT");

// A list of company 1 (by default) for the period.
Result lista(
    Database& db, ListaPedidos qual, const QDate& de = kDia, const QDate& ate = kDia, qlonglong empresa = 1);
// The SEQUENCIAL_PEDIDO of every row, in order.
QList<qlonglong> pedidosDe(const Result& r);
// The row of an order; -1 when it is not in the list.
int linhaDoPedido(const Result& r, qlonglong pedido);

} // namespace rot::test
