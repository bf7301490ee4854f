#pragma once
// What the Ravex master-data and order sends read and write: the order with its delivery
// customer, the customer's type, the order's items and weight, a vehicle with its type and
// owner, and the columns that keep the ids Ravex gives back. Values stay as the database
// gives them (null stays null); the operations turn them into the texts they send.
#include <optional>
#include <QList>
#include <QVariant>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// Q_Pedido: the order and its delivery customer (codigo_cliente_remessa when set), the
// address from the order's delivery place when it has one.
struct PedidoRavex {
    QVariant codigoCliente;
    QVariant cgc;
    QVariant inscricaoEstadual;
    QVariant razaoSocial;
    QVariant telefone; // digits only, first 20
    QVariant email;
    QVariant contato;
    QVariant endereco; // "street, number" when there is a number
    QVariant bairro; // "" when null
    QVariant cep; // digits only, first 10
    QVariant grupoReferenciaId; // the customer type's Ravex id
    QVariant pontoReferenciaId; // the customer's Ravex id
    QVariant pedIntegracaoRavex; // the order's Ravex id
    QVariant sequencialPedido;
    QVariant dataEntrega;
    QVariant dataEmissao;
    QVariant valor;
    QVariant observacao;
};
std::optional<PedidoRavex> consultaPedido(Database& db, qlonglong empresa, qlonglong pedido);

// Q_ValidaClienteRavex: the customer's and its type's Ravex ids, and the type's name.
struct ClienteRavex {
    QVariant codigoCliente;
    QVariant sequencialTipoCliente;
    QVariant descricaoTipoCliente;
    QVariant clienteIntegracaoRavex;
    QVariant tipoClienteIntegracaoRavex;
};
std::optional<ClienteRavex> consultaClienteRavex(Database& db, qlonglong cliente);

// Q_ItemPedido: the order's items (labelled items are no part of the integration) with
// their product, in item order.
struct ItemPedidoRavex {
    QVariant quantidade;
    QVariant valorUnitario;
    QVariant sequencialItemPedido;
    QVariant itemIntegracaoRavex;
    QVariant pedIntegracaoRavex;
    QVariant prodIntegracaoRavex;
    QVariant codigoProduto;
    QVariant sequencialProduto;
    QVariant descricao;
    QVariant unidadeMedidaIndea;
    QVariant pesoBruto;
    QVariant pesoLiquido;
    QVariant precoVenda;
};
QList<ItemPedidoRavex> consultaItensPedido(Database& db, qlonglong empresa, qlonglong pedido);

// Q_Peso: per product of the order, by product code, the shipped weight as text with two
// decimals and "." ("12.50").
QList<QString> consultaPeso(Database& db, qlonglong pedido);

// Q_PedidoIntegracao: the order's PEDIDO_INTEGRACAO row.
struct PedidoIntegracao {
    qlonglong idPedidoIntegracao = 0;
    QString situacaoIntegracao;
};
std::optional<PedidoIntegracao> consultaPedidoIntegracao(Database& db, qlonglong pedido);

// Q_TipoVeiculo and Q_Veiculo: one vehicle with its fleet type and owner.
struct VeiculoRavex {
    QVariant transportadorId; // the owner's Ravex id
    QVariant tipoVeiculoId; // the type's Ravex id
    QVariant frota; // numero_patrimonio
    QVariant peso; // the type's load capacity (kg)
    QVariant cubagem; // the type's volume (m3)
    QVariant cnpjCpf; // the owner's document as stored
    QVariant codigoProprietario;
    // Q_TipoVeiculo
    QVariant nome; // the type's name
    QVariant taraTipo; // the largest tare of the type's vehicles
    QVariant codigoTipo;
    // Q_Veiculo
    QVariant placa; // without blanks
    QVariant tara; // the vehicle's tare
    QVariant tipoRodado; // 2 for codes 02 and 05, else 3
    QVariant codigoEquipamento;
    QVariant equipamentoId; // the vehicle's Ravex id
};
std::optional<VeiculoRavex> consultaVeiculo(Database& db, qlonglong veiculo);

// The ids Ravex gives back, each written to its row.
void gravaIdTipoCliente(Database& db, qlonglong tipo, const QString& id);
void gravaIdCliente(Database& db, qlonglong cliente, const QString& id);
void gravaIdProduto(Database& db, qlonglong produto, const QString& id);
void gravaIdTipoVeiculo(Database& db, qlonglong tipo, const QString& id);
void gravaIdProprietario(Database& db, qlonglong proprietario, const QString& id);
void gravaIdVeiculo(Database& db, qlonglong veiculo, const QString& id);
void gravaIdPedido(Database& db, qlonglong pedido, const QString& id);
void gravaIdItemPedido(Database& db, qlonglong item, const QString& id);

// PEDIDO_INTEGRACAO of an order sent through the API: its state moved to "E", or a new
// row (id from the sequence given) in state "E", situation "F", file "API".
void marcaPedidoEnviado(Database& db, qlonglong idPedidoIntegracao);
void inserePedidoIntegracao(Database& db, qlonglong idPedidoIntegracao, qlonglong pedido);

} // namespace rot::monitoring
