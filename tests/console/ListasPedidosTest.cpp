// The console's three order lists against the stand-in host database: which orders each
// holds, and the columns computed per order.
#include "console/ListasPedidos.h"
#include "common/Error.h"
#include "common/TextoValor.h"
#include "console/CenarioPedidos.h"
#include "support/TestDatabase.h"

#include <QStringList>

using namespace rot;
using namespace rot::test;

namespace
{

class ListasPedidosTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cadastroBase(db());
    }
};

struct Pertence {
    bool pendente;
    bool inconsistente;
    bool enviado;
};

void esperaListas(Database& db, qlonglong pedido, Pertence esperado, const QString& caso,
    const QDate& de = kDia, const QDate& ate = kDia)
{
    EXPECT_EQ(linhaDoPedido(lista(db, ListaPedidos::Pendentes, de, ate), pedido) >= 0, esperado.pendente)
        << caso.toStdString() << ": pendentes";
    EXPECT_EQ(
        linhaDoPedido(lista(db, ListaPedidos::Inconsistentes, de, ate), pedido) >= 0, esperado.inconsistente)
        << caso.toStdString() << ": inconsistentes";
    EXPECT_EQ(linhaDoPedido(lista(db, ListaPedidos::Enviados, de, ate), pedido) >= 0, esperado.enviado)
        << caso.toStdString() << ": enviados";
}

} // namespace

TEST_F(ListasPedidosTest, OPeriodoFiltraADataEscolhidaPelaEmpresa)
{
    // one order of each list, each with three different dates
    const QDate emissao(2026, 1, 5), entrega(2026, 1, 15), faturamento(2026, 1, 25);
    const Pedido base { .emissao = emissao, .entrega = entrega, .faturamento = faturamento };
    Pedido pendente = base, bloqueado = base, enviado = base;
    pendente.sequencial = 1;
    bloqueado.sequencial = 2;
    bloqueado.sintegra = "B";
    enviado.sequencial = 3;
    inserePedido(db(), pendente);
    inserePedido(db(), bloqueado);
    inserePedido(db(), enviado);
    registraEnvio(db(), 3);

    struct Janela {
        const char* data; // the letter whose date falls inside
        QDate de, ate;
    };
    const Janela janelas[] = {
        { "E", QDate(2026, 1, 1), QDate(2026, 1, 10) },
        { "T", QDate(2026, 1, 11), QDate(2026, 1, 20) },
        { "F", QDate(2026, 1, 21), QDate(2026, 1, 31) },
        { "E", emissao, emissao }, // both ends inclusive
        { "-", QDate(2026, 1, 6), QDate(2026, 1, 10) },
        { "-", QDate(2025, 12, 1), QDate(2026, 1, 4) },
    };
    for (const QVariant& filtro :
        { QVariant("F"), QVariant("E"), QVariant("T"), QVariant(), QVariant("X") }) {
        defineParametros(db(), 1, filtro);
        for (const Janela& j : janelas) {
            const bool dentro = !filtro.isNull() && filtro.toString() == QLatin1String(j.data);
            const QString caso = QStringLiteral("filtro %1, %2 a %3")
                                     .arg(filtro.isNull() ? "NULL" : filtro.toString(),
                                         j.de.toString(Qt::ISODate), j.ate.toString(Qt::ISODate));
            EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Pendentes, j.de, j.ate)),
                dentro ? QList<qlonglong> { 1 } : QList<qlonglong> {})
                << caso.toStdString();
            EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Inconsistentes, j.de, j.ate)),
                dentro ? QList<qlonglong> { 2 } : QList<qlonglong> {})
                << caso.toStdString();
            EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Enviados, j.de, j.ate)),
                dentro ? QList<qlonglong> { 3 } : QList<qlonglong> {})
                << caso.toStdString();
        }
    }
    // an empty date box selects nothing
    defineParametros(db(), 1, "E");
    EXPECT_FALSE(lista(db(), ListaPedidos::Pendentes, QDate(2026, 1, 1), QDate(2026, 12, 31)).empty());
    EXPECT_TRUE(lista(db(), ListaPedidos::Pendentes, QDate(), QDate(2026, 12, 31)).empty());
}

TEST_F(ListasPedidosTest, CadaPedidoNaListaQueLheCabe)
{
    insereCliente(db(), { .codigo = 300, .uf = "ZZ" }); // state not registered
    insereCliente(db(), { .codigo = 301, .uf = QVariant() });

    const Item rotulado { .rotulo = "ETQ-1" };
    struct Caso {
        const char* descricao;
        Pedido pedido;
        QList<Item> itens;
        const char* integracao; // PEDIDO_INTEGRACAO state, none when empty
        Pertence esperado;
    };
    const Caso casos[] = {
        { "elegível", { .sequencial = 10 }, { Item {} }, "", { true, false, false } },
        { "não fechado", { .sequencial = 11, .fechado = 0 }, { Item {} }, "", { false, false, false } },
        { "situação não elegível", { .sequencial = 12, .situacao = "A" }, { Item {} }, "",
            { false, false, false } },
        { "bloqueado na SEFAZ", { .sequencial = 13, .sintegra = "B" }, { Item {} }, "",
            { false, true, false } },
        { "habilitado na SEFAZ", { .sequencial = 14, .sintegra = "H" }, { Item {} }, "",
            { true, false, false } },
        { "não consultado", { .sequencial = 15, .sintegra = "N" }, { Item {} }, "", { true, false, false } },
        { "enviado", { .sequencial = 16 }, { Item {} }, "E", { false, false, true } },
        { "integração noutro estado", { .sequencial = 17 }, { Item {} }, "P", { false, false, false } },
        { "bloqueado e enviado", { .sequencial = 18, .sintegra = "B" }, { Item {} }, "E",
            { false, false, true } },
        { "cancelado depois de enviado", { .sequencial = 19, .situacao = "C" }, { Item {} }, "E",
            { false, false, true } },
        { "cancelado sem envio", { .sequencial = 20, .situacao = "C" }, { Item {} }, "",
            { false, false, false } },
        { "enviado, aberto e bloqueado", { .sequencial = 21, .situacao = "A", .fechado = 0, .sintegra = "B" },
            { Item {} }, "E", { false, false, true } },
        { "só itens com rótulo", { .sequencial = 22 }, { rotulado, rotulado }, "", { false, false, false } },
        { "só itens com rótulo, enviado", { .sequencial = 23 }, { rotulado }, "E", { false, false, false } },
        { "sem itens", { .sequencial = 24 }, {}, "", { false, false, false } },
        { "itens com e sem rótulo", { .sequencial = 25 }, { rotulado, Item {} }, "", { true, false, false } },
        { "sem categoria", { .sequencial = 26, .categoria = QVariant() }, { Item {} }, "",
            { false, false, false } },
        { "sem categoria, bloqueado", { .sequencial = 27, .sintegra = "B", .categoria = QVariant() },
            { Item {} }, "", { false, true, false } },
        { "sem categoria, enviado", { .sequencial = 28, .categoria = QVariant() }, { Item {} }, "E",
            { false, false, true } },
        { "sem representante", { .sequencial = 29, .representante = QVariant() }, { Item {} }, "",
            { false, false, false } },
        { "sem representante, bloqueado", { .sequencial = 30, .sintegra = "B", .representante = QVariant() },
            { Item {} }, "", { false, false, false } },
        { "sem representante, enviado", { .sequencial = 31, .representante = QVariant() }, { Item {} }, "E",
            { false, false, false } },
        { "cliente com estado desconhecido", { .sequencial = 32, .cliente = 300 }, { Item {} }, "",
            { false, false, false } },
        { "cliente sem estado, enviado", { .sequencial = 33, .cliente = 301 }, { Item {} }, "E",
            { false, false, false } },
        { "cliente de entrega sem estado", { .sequencial = 34, .clienteRemessa = 300 }, { Item {} }, "",
            { false, false, false } },
        { "só o cliente do pedido sem estado", { .sequencial = 35, .cliente = 300, .clienteRemessa = 100 },
            { Item {} }, "", { true, false, false } },
        { "outra empresa", { .sequencial = 36, .empresa = 2 }, { Item {} }, "", { false, false, false } },
        { "outra empresa, enviado", { .sequencial = 37, .empresa = 2 }, { Item {} }, "E",
            { false, false, false } },
    };
    for (const Caso& c : casos) {
        inserePedido(db(), c.pedido, c.itens);
        if (*c.integracao)
            registraEnvio(db(), c.pedido.sequencial, QString::fromLatin1(c.integracao));
    }
    for (const Caso& c : casos)
        esperaListas(db(), c.pedido.sequencial, c.esperado, QString::fromUtf8(c.descricao));
}

TEST_F(ListasPedidosTest, CanceladoOuReprovadoNuncaEPendenteMesmoSendoASituacaoElegivel)
{
    for (const char* situacao : { "C", "R" }) {
        defineParametros(db(), 1, "E", situacao);
        const qlonglong numero = situacao[0] == 'C' ? 1 : 2;
        inserePedido(db(), { .sequencial = numero, .situacao = situacao });
        inserePedido(db(), { .sequencial = numero + 10, .situacao = situacao, .sintegra = "B" });
        esperaListas(db(), numero, { false, false, false }, situacao);
        esperaListas(db(), numero + 10, { false, false, false }, situacao);
    }
}

TEST_F(ListasPedidosTest, UmaLinhaPorPedidoEmOrdemDeNumero)
{
    for (qlonglong n : { 30, 10, 20 })
        inserePedido(
            db(), { .sequencial = n }, { Item {}, Item { .quantidade = 2 }, Item { .rotulo = "X" } });
    EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Pendentes)), (QList<qlonglong> { 10, 20, 30 }));
}

TEST_F(ListasPedidosTest, ColunasDeCadaLista)
{
    const QStringList comuns { "SELECIONADO", "SEQUENCIAL_PEDIDO", "SITUACAO", "DATA_EMISSAO", "DATA_ENTREGA",
        "PEDIDO_INATIVO", "OBSERVACAO_PEDIDO", "TEMPO_SERVICO", "TOTAL_QTDE", "TOTAL_PESO", "VALOR_TOTAL",
        "CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "ENDERECO" };
    const QStringList endereco { "BAIRRO", "CIDADE", "UF", "ESTADO", "CEP", "TELEFONE", "FAX", "ID_ENTRADA",
        "SEQUENCIAL_REGIAO_VENDA", "NOME", "REPRESENTANTE" };
    struct Caso {
        ListaPedidos lista;
        QStringList colunas;
    };
    const Caso casos[] = {
        { ListaPedidos::Pendentes,
            comuns + QStringList { "NUMERO" } + endereco
                + QStringList { "SEQUENCIAL_ROMANEIO", "SITUACAO_SINTEGRA", "CODIGO_EMPRESA", "CGC",
                    "TIPO_PESSOA", "INSCRICAO_ESTADUAL", "E_MAIL", "CONTATO", "ID_INTEGRACAO_RAVEX",
                    "CODIGO_REPRESENTANTE", "CONSULTA_SEFAZ", "DESCRICAO_TIPO_CLIENTE" } },
        { ListaPedidos::Inconsistentes,
            comuns + QStringList { "NUMERO" } + endereco
                + QStringList { "SEQUENCIAL_ROMANEIO", "SITUACAO_SINTEGRA" } },
        { ListaPedidos::Enviados,
            comuns + QStringList { "NUMERO" } + endereco + QStringList { "NOME_ARQUIVO" } },
    };
    for (const Caso& c : casos) {
        const Result r = lista(db(), c.lista);
        QStringList nomes;
        for (const QString& n : r.columnNames())
            nomes << n.toUpper();
        EXPECT_EQ(nomes, c.colunas) << int(c.lista);
    }
}

TEST_F(ListasPedidosTest, ColunasProprias)
{
    inserePedido(db(), { .sequencial = 1, .sintegra = "H" });
    inserePedido(db(), { .sequencial = 2, .sintegra = "B", .cliente = 200 });
    inserePedido(db(), { .sequencial = 3, .categoria = 2 });
    inserePedido(db(), { .sequencial = 4, .situacao = "C" });
    registraEnvio(db(), 4, "E", "pedidos_20260310.xls");

    const Result pendentes = lista(db(), ListaPedidos::Pendentes);
    ASSERT_EQ(pedidosDe(pendentes), (QList<qlonglong> { 1, 3 }));
    EXPECT_EQ(pendentes.value(0, "SELECIONADO").toInt(), 0);
    EXPECT_EQ(pendentes.value(0, "ID_ENTRADA").toString(), "A");
    EXPECT_TRUE(pendentes.value(0, "PEDIDO_INATIVO").isNull());
    EXPECT_EQ(pendentes.value(0, "SITUACAO_SINTEGRA").toString(), "H");
    EXPECT_EQ(pendentes.value(0, "CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(pendentes.value(0, "CGC").toString(), "33.333.333/0001-33");
    EXPECT_EQ(pendentes.value(0, "TIPO_PESSOA").toString(), "J");
    EXPECT_EQ(pendentes.value(0, "INSCRICAO_ESTADUAL").toString(), "123456");
    EXPECT_EQ(pendentes.value(0, "E_MAIL").toString(), "compras@bompreco.com.br");
    EXPECT_EQ(pendentes.value(0, "CONTATO").toString(), "Ana");
    EXPECT_EQ(pendentes.value(0, "ID_INTEGRACAO_RAVEX").toString(), "RX100");
    EXPECT_EQ(pendentes.value(0, "CODIGO_REPRESENTANTE").toInt(), 1);
    EXPECT_EQ(pendentes.value(0, "REPRESENTANTE").toString(), "Vendas Zé");
    EXPECT_EQ(pendentes.value(0, "DESCRICAO_TIPO_CLIENTE").toString(), "Supermercado");
    EXPECT_EQ(pendentes.value(0, "SEQUENCIAL_REGIAO_VENDA").toInt(), 1);
    EXPECT_EQ(pendentes.value(0, "NOME").toString(), "Capital");
    // the category asks for the SEFAZ check; a category without the flag reads 0
    EXPECT_EQ(pendentes.value(0, "CONSULTA_SEFAZ").toInt(), 1);
    EXPECT_EQ(pendentes.value(1, "CONSULTA_SEFAZ").toInt(), 0);

    const Result bloqueados = lista(db(), ListaPedidos::Inconsistentes);
    ASSERT_EQ(pedidosDe(bloqueados), QList<qlonglong> { 2 });
    EXPECT_EQ(bloqueados.value(0, "SITUACAO_SINTEGRA").toString(), "Bloqueado na SEFAZ");
    // customer 200 has neither type nor region
    EXPECT_TRUE(bloqueados.value(0, "SEQUENCIAL_REGIAO_VENDA").isNull());
    EXPECT_TRUE(bloqueados.value(0, "NOME").isNull());

    const Result enviados = lista(db(), ListaPedidos::Enviados);
    ASSERT_EQ(pedidosDe(enviados), QList<qlonglong> { 4 });
    EXPECT_EQ(enviados.value(0, "NOME_ARQUIVO").toString(), "pedidos_20260310.xls");
    EXPECT_EQ(enviados.value(0, "PEDIDO_INATIVO").toString(), "S");
    EXPECT_EQ(enviados.value(0, "SITUACAO").toString(), "C");
}

TEST_F(ListasPedidosTest, ObservacaoTempoDeServicoETelefone)
{
    insereCliente(db(),
        { .codigo = 300,
            .nomeFantasia = "Empório e Mercearia Dois Irmãos",
            .ddd = QVariant(),
            .telefone = "0800 123-4567" });
    insereCliente(db(), { .codigo = 301 }); // no trade name, no telephone
    struct Caso {
        Pedido pedido;
        QVariant observacao;
        int tempoServico;
        QVariant telefone;
    };
    const Caso casos[] = {
        { { .sequencial = 1,
              .horaInicial = 480,
              .horaFinal = 540,
              .observacao = "Entregar pela manhã, portão 2" },
            "Entregar pela manhã,", 60, "1134567890" },
        { { .sequencial = 2, .horaInicial = 480 }, "Bom Preço", 20, "1134567890" },
        { { .sequencial = 3, .cliente = 300, .observacao = "" }, "Empório e Mercearia ", 20, "08001234567" },
        { { .sequencial = 4, .cliente = 301 }, QVariant(), 20, QVariant() },
    };
    for (const Caso& c : casos)
        inserePedido(db(), c.pedido);
    const Result r = lista(db(), ListaPedidos::Pendentes);
    for (const Caso& c : casos) {
        const int linha = linhaDoPedido(r, c.pedido.sequencial);
        ASSERT_GE(linha, 0) << c.pedido.sequencial;
        EXPECT_EQ(r.value(linha, "OBSERVACAO_PEDIDO"), c.observacao) << c.pedido.sequencial;
        EXPECT_EQ(r.value(linha, "TEMPO_SERVICO").toInt(), c.tempoServico) << c.pedido.sequencial;
        EXPECT_EQ(r.value(linha, "TELEFONE"), c.telefone) << c.pedido.sequencial;
        EXPECT_EQ(r.value(linha, "FAX"), c.telefone) << c.pedido.sequencial;
    }
}

TEST_F(ListasPedidosTest, EnderecoDoLocalDeEntregaOuDoCliente)
{
    insereCliente(db(), { .codigo = 300, .razaoSocial = "Sem Bairro ME", .endereco = "Rua Sem Número" });
    insereLocalEntrega(db(), { .sequencial = 1, .endereco = "Av. do Depósito" }); // everything else NULL
    insereLocalEntrega(db(),
        { .sequencial = 2,
            .endereco = "Rodovia BR-040",
            .numero = "km 12",
            .bairro = "Distrito",
            .cidade = "Sete Lagoas",
            .uf = "MG",
            .cep = "35.700-000" });
    insereLocalEntrega(db(), { .sequencial = 3, .uf = "ZZ" });

    struct Caso {
        Pedido pedido;
        qlonglong cliente;
        const char* razaoSocial;
        QVariant endereco, numero, bairro, cidade, uf, estado, cep;
    };
    const Caso casos[] = {
        { { .sequencial = 1 }, 100, "Mercado Bom Preço Ltda", "Rua das Flores, 12", "12", "Centro",
            "São Paulo", "SP", "São Paulo", "01234567" },
        { { .sequencial = 2, .clienteRemessa = 200 }, 200, "Padaria Pão Quente ME", "Av. Minas, 500", "500",
            "Savassi", "Belo Horizonte", "MG", "Minas Gerais", "30110000" },
        { { .sequencial = 3, .cliente = 300 }, 300, "Sem Bairro ME", "Rua Sem Número", "0", " ", " ", "SP",
            "São Paulo", QVariant() },
        // a delivery place gives every address column, its NULLs included
        { { .sequencial = 4, .localEntrega = 1 }, 100, "Mercado Bom Preço Ltda", "Av. do Depósito", "0", " ",
            " ", " ", " ", QVariant() },
        { { .sequencial = 5, .localEntrega = 2 }, 100, "Mercado Bom Preço Ltda", "Rodovia BR-040, km 12",
            "km 12", "Distrito", "Sete Lagoas", "MG", "Minas Gerais", "35700000" },
        { { .sequencial = 6, .localEntrega = 3 }, 100, "Mercado Bom Preço Ltda", QVariant(), "0", " ", " ",
            "ZZ", " ", QVariant() },
    };
    for (const Caso& c : casos)
        inserePedido(db(), c.pedido);
    const Result r = lista(db(), ListaPedidos::Pendentes);
    for (const Caso& c : casos) {
        const int linha = linhaDoPedido(r, c.pedido.sequencial);
        ASSERT_GE(linha, 0) << c.pedido.sequencial;
        const auto campo = [&](const char* nome) { return r.value(linha, QString::fromLatin1(nome)); };
        const std::string caso = "pedido " + std::to_string(c.pedido.sequencial);
        EXPECT_EQ(campo("CODIGO_CLIENTE").toLongLong(), c.cliente) << caso;
        EXPECT_EQ(campo("RAZAO_SOCIAL").toString(), QString::fromUtf8(c.razaoSocial)) << caso;
        EXPECT_EQ(campo("ENDERECO"), c.endereco) << caso;
        EXPECT_EQ(campo("NUMERO"), c.numero) << caso;
        EXPECT_EQ(campo("BAIRRO"), c.bairro) << caso;
        EXPECT_EQ(campo("CIDADE"), c.cidade) << caso;
        EXPECT_EQ(campo("UF"), c.uf) << caso;
        EXPECT_EQ(campo("ESTADO"), c.estado) << caso;
        EXPECT_EQ(campo("CEP"), c.cep) << caso;
    }
}

// Orders exported again from the sent list carry the same address number as when they
// were pending.
TEST_F(ListasPedidosTest, EnviadosTrazemONumeroDoEnderecoComoOsPendentes)
{
    insereCliente(db(), { .codigo = 300, .razaoSocial = "Sem Número ME", .endereco = "Rua Sem Número" });
    insereLocalEntrega(db(), { .sequencial = 2, .endereco = "Rodovia BR-040", .numero = "km 12" });
    struct Caso {
        Pedido pedido;
        const char* numero;
    };
    const Caso casos[] = {
        { { .sequencial = 1 }, "12" },
        { { .sequencial = 2, .localEntrega = 2 }, "km 12" },
        { { .sequencial = 3, .cliente = 300 }, "0" },
    };
    for (const Caso& c : casos)
        inserePedido(db(), c.pedido);
    const Result pendentes = lista(db(), ListaPedidos::Pendentes);
    for (const Caso& c : casos)
        registraEnvio(db(), c.pedido.sequencial, "E", "REMESSA_PEDIDO.TXT");
    const Result enviados = lista(db(), ListaPedidos::Enviados);
    ASSERT_EQ(pedidosDe(enviados), (QList<qlonglong> { 1, 2, 3 }));
    for (const Caso& c : casos) {
        const qlonglong pedido = c.pedido.sequencial;
        EXPECT_EQ(
            enviados.value(linhaDoPedido(enviados, pedido), "NUMERO").toString(), QString::fromUtf8(c.numero))
            << pedido;
        EXPECT_EQ(enviados.value(linhaDoPedido(enviados, pedido), "NUMERO"),
            pendentes.value(linhaDoPedido(pendentes, pedido), "NUMERO"))
            << pedido;
    }
}

TEST_F(ListasPedidosTest, TotaisDosItens)
{
    insereProduto(db(), { .sequencial = 2, .pesoLiquido = 0.5, .unidadeMedida = "UN", .unidadePeso = "KG" });
    insereProduto(db(), { .sequencial = 3, .pesoLiquido = QVariant() });
    insereProduto(db(), { .sequencial = 4, .pesoLiquido = 2, .unidadeMedida = "KG" });
    insereProduto(db(), { .sequencial = 5, .pesoLiquido = 0 });
    insereProduto(db(), { .sequencial = 6, .pesoLiquido = QVariant(), .unidadeMedida = "KG" });
    const QVariant nulo;

    struct Caso {
        const char* descricao;
        QList<Item> itens;
        QVariant qtde, peso;
        double valor;
    };
    // product 1: UN, net weight 2.5; 2: kept in KG by its weight unit, 0.5; 3: no net
    // weight; 4: KG by its unit, 2; 5: net weight 0; 6: KG by its unit, no net weight. Unit
    // price 10 unless said otherwise.
    const Caso casos[] = {
        { "unidades", { Item { .quantidade = 3 } }, 3.0, 7.5, 30 },
        { "unidades sem quantidade", { Item { .quantidade = nulo } }, 1.0, nulo, 0 },
        { "unidades com peso médio", { Item { .quantidade = 5, .pesoMedio = 1.2 } }, 5.0, 6.0, 50 },
        { "unidades sem peso algum", { Item { .produto = 3, .quantidade = 5 } }, 5.0, 0.0, 50 },
        { "peso pelo peso médio", { Item { .quantidade = 10, .tipo = "P", .pesoMedio = 4 } }, 2.5, 10.0,
            100 },
        { "peso abaixo de um volume", { Item { .quantidade = 3, .tipo = "P", .pesoMedio = 4 } }, 1.0, 3.0,
            30 },
        { "peso pelo peso líquido", { Item { .quantidade = 10, .tipo = "P" } }, 4.0, 10.0, 100 },
        // without any weight the quotient is missing and counts as 1 (no division by zero)
        { "peso sem peso médio nem líquido", { Item { .produto = 3, .quantidade = 10, .tipo = "P" } }, 1.0,
            10.0, 100 },
        { "peso com peso líquido zero", { Item { .produto = 5, .quantidade = 10, .tipo = "P" } }, 1.0, 10.0,
            100 },
        { "peso médio zero", { Item { .quantidade = 10, .tipo = "P", .pesoMedio = 0 } }, 1.0, 10.0, 100 },
        { "peso sem quantidade", { Item { .quantidade = nulo, .tipo = "P" } }, 1.0, 0.0, 0 },
        { "expedido em unidades", { Item { .quantidade = 6, .quantidadeExpedido = 4, .expedido = 1 } }, 4.0,
            15.0, 40 },
        { "expedido com zero expedido", { Item { .quantidade = 6, .quantidadeExpedido = 0, .expedido = 1 } },
            6.0, 15.0, 0 },
        { "expedido sem expedido", { Item { .quantidade = 6, .expedido = 1 } }, 6.0, 15.0, 60 },
        { "expedido normal pesado",
            { Item { .quantidade = 6, .quantidadePeso = 7.2, .modoEmbarque = "N", .expedido = 1 } }, 6.0, 7.2,
            60 },
        { "expedido normal sem peso",
            { Item { .quantidade = 6, .quantidadePeso = 0, .modoEmbarque = "N", .expedido = 1 } }, 6.0, 6.0,
            60 },
        { "expedido na balança",
            { Item { .quantidade = 6, .quantidadePeso = 7.2, .modoEmbarque = "B", .expedido = 1 } }, 6.0,
            15.0, 60 },
        { "expedido em quilo pesado",
            { Item { .produto = 2, .quantidade = 6, .quantidadePeso = 3.3, .expedido = 1 } }, 6.0, 3.0, 33 },
        { "expedido em quilo sem peso", { Item { .produto = 2, .quantidade = 6, .expedido = 1 } }, 6.0, 3.0,
            30 },
        { "unidades vendidas em quilo", { Item { .produto = 4, .quantidade = 3 } }, 3.0, 6.0, 60 },
        { "expedido por peso",
            { Item { .quantidade = 3, .quantidadePeso = 2.5, .tipo = "P", .expedido = 1 } }, 3.0, 3.0, 25 },
        { "cada item arredondado", { Item { .valorUnitario = 0.333 }, Item { .valorUnitario = 0.333 } }, 2.0,
            5.0, 0.66 },
        { "item sem preço", { Item { .quantidade = 2, .valorUnitario = nulo } }, 2.0, 5.0, 0 },
        // an item without a value adds nothing beside one with a value
        { "item sem preço e item com preço",
            { Item { .quantidade = 2, .valorUnitario = nulo }, Item { .quantidade = 3 } }, 5.0, 12.5, 30 },
        // priced by the kilo without a net weight: no value, and no weight from the product
        { "unidades em quilo sem peso líquido", { Item { .produto = 6, .quantidade = 3 } }, 3.0, 0.0, 0 },
        { "expedido em quilo sem peso líquido nem pesado",
            { Item { .produto = 6, .quantidade = 3, .expedido = 1 }, Item { .produto = 4, .quantidade = 1 } },
            4.0, 2.0, 20 },
        { "itens com rótulo não contam",
            { Item { .quantidade = 2 }, Item { .quantidade = 100, .rotulo = "ETQ" } }, 2.0, 5.0, 20 },
    };
    qlonglong numero = 0;
    for (const Caso& c : casos)
        inserePedido(db(), { .sequencial = ++numero }, c.itens);

    const Result r = lista(db(), ListaPedidos::Pendentes);
    ASSERT_EQ(r.rowCount(), int(std::size(casos)));
    for (int i = 0; i < r.rowCount(); ++i) {
        const Caso& c = casos[i];
        const auto confere = [&](const char* coluna, const QVariant& esperado) {
            const QVariant valor = r.value(i, QString::fromLatin1(coluna));
            if (esperado.isNull())
                EXPECT_TRUE(valor.isNull()) << c.descricao << ": " << coluna;
            else
                EXPECT_EQ(decimalDoValor(valor), decimalDoValor(esperado)) << c.descricao << ": " << coluna;
        };
        confere("TOTAL_QTDE", c.qtde);
        confere("TOTAL_PESO", c.peso);
        confere("VALOR_TOTAL", c.valor);
    }
}

TEST_F(ListasPedidosTest, ParametrosEEmpresas)
{
    EXPECT_EQ(layoutExportacao(abreParametros(db(), 1)), 3);
    EXPECT_EQ(abreParametros(db(), 1).value(0, "ROTEIRIZAR_PEDIDOS_FILTRO").toString(), "E");
    db().exec("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = NULL WHERE CODIGO_EMPRESA = 2");
    EXPECT_EQ(layoutExportacao(abreParametros(db(), 2)), 0);
    EXPECT_TRUE(abreParametros(db(), 9).empty());
    EXPECT_EQ(layoutExportacao(abreParametros(db(), 9)), 0);

    // the user may see company 1 only
    Result empresas = abreEmpresas(db());
    ASSERT_EQ(empresas.rowCount(), 1);
    EXPECT_EQ(empresas.value(0, "CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(empresas.value(0, "RAZAO_SOCIAL").toString(), " 01 - Distribuidora Teste Ltda");

    // a grant for company 0 covers every active company, listed by the shown text
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, ATIVO) VALUES"
              " (12, 'Atacado Doze', '12', 1), (7, 'Inativa Sete', '7', 0)");
    db().exec("INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (current_user, 0)");
    empresas = abreEmpresas(db());
    QStringList textos;
    for (int i = 0; i < empresas.rowCount(); ++i)
        textos << empresas.value(i, "RAZAO_SOCIAL").toString();
    EXPECT_EQ(textos,
        (QStringList {
            " 01 - Distribuidora Teste Ltda", " 02 - Segunda Empresa Ltda", " 12 - Atacado Doze" }));
}
