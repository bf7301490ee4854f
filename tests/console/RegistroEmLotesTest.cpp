// Recording a long export: the records go in batches, keys follow the list's order,
// the progress panel moves between batches, and a failure past the first batch keeps
// exactly the records before it.
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "console/CenarioPedidos.h"
#include "console/RegistroIntegracao.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <QStringList>

using namespace rot;
using namespace rot::test;

namespace
{

constexpr int kPedidos = 1200; // more than two batches

class RegistroEmLotesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cadastroBase(db());
        inserePedido(db(), { .sequencial = 1, .situacao = "L" });
        // copies of order 1 under the numbers 2..kPedidos
        db().exec("INSERT INTO NORAX_VEN.PEDIDO"
                  " SELECT (jsonb_populate_record(P, jsonb_build_object('sequencial_pedido', G, "
                  "'numero_pedido', G))).*"
                  "   FROM NORAX_VEN.PEDIDO P, generate_series(2, :n) G WHERE P.SEQUENCIAL_PEDIDO = 1",
            { { "n", kPedidos } });
    }

    // "order:id" of every recorded order, as another connection sees them, by id.
    QStringList chaves()
    {
        const Result r = testDatabase().connect()->exec(
            "SELECT SEQUENCIAL_PEDIDO, ID_PEDIDO_INTEGRACAO FROM NORAX_VEN.PEDIDO_INTEGRACAO ORDER BY 2");
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringLiteral("%1:%2").arg(r.value(i, 0).toLongLong()).arg(r.value(i, 1).toLongLong());
        return out;
    }

    // Orders n, n-1, ... 1 (the list's order is not the numbers' order).
    static QList<PedidoIntegrado> pedidosDecrescentes(int n)
    {
        QList<PedidoIntegrado> pedidos;
        for (int i = n; i >= 1; --i)
            pedidos.append({ QString::number(i).rightJustified(15), "L", "E" });
        return pedidos;
    }

    static QStringList esperado(const QList<PedidoIntegrado>& pedidos, int quantos)
    {
        QStringList out;
        for (int i = 0; i < quantos; ++i)
            out << QStringLiteral("%1:%2").arg(pedidos[i].sequencialPedido.trimmed()).arg(i + 1);
        return out;
    }
};

} // namespace

TEST_F(RegistroEmLotesTest, KeysFollowTheListAndProgressMovesPerBatch)
{
    const QList<PedidoIntegrado> pedidos = pedidosDecrescentes(kPedidos);
    InteracaoRoteirizada ui;
    int buscas = 0;
    RegistraPedidosIntegrados(
        db(), pedidos, "REMESSA.TXT", [&] { ++buscas; }, &ui);
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(chaves(), esperado(pedidos, kPedidos));
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = 'REMESSA.TXT'"
                    " AND SITUACAO_PEDIDO = 'L' AND SITUACAO_INTEGRACAO = 'E'")
            .toInt(),
        kPedidos);

    const QStringList& p = ui.progresso();
    ASSERT_GE(p.size(), 5);
    EXPECT_TRUE(p.first().startsWith(QStringLiteral("inicia %1 ").arg(kPedidos))) << p.first().toStdString();
    QList<int> posicoes;
    for (const QString& linha : p)
        if (linha.startsWith("avanca "))
            posicoes << linha.section(u' ', 1, 1).toInt();
    EXPECT_EQ(posicoes.size(), 3); // once per batch
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()));
    EXPECT_EQ(posicoes.last(), kPedidos);
    EXPECT_EQ(p.last(), "termina");
    EXPECT_FALSE(ui.progressoVisivel());
    EXPECT_GE(ui.eventosProcessados(), 3);
}

TEST_F(RegistroEmLotesTest, FailurePastTheFirstBatchKeepsExactlyTheRecordsBeforeIt)
{
    struct Caso {
        const char* descricao;
        QString numero; // put at position 700
    };
    const Caso casos[] = { { "pedido inexistente", "999999" }, { "número ilegível", "7x" } };
    for (const Caso& c : casos) {
        db().exec("DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        db().exec("SELECT setval('NORAX_VEN.SQ_PEDIDO_INTEGRACAO', 1, false)");
        QList<PedidoIntegrado> pedidos = pedidosDecrescentes(kPedidos);
        pedidos[699].sequencialPedido = c.numero;
        InteracaoRoteirizada ui;
        int buscas = 0;
        EXPECT_THROW(RegistraPedidosIntegrados(
                         db(), pedidos, "REMESSA.TXT", [&] { ++buscas; }, &ui),
            Error)
            << c.descricao;
        EXPECT_EQ(buscas, 1) << c.descricao;
        EXPECT_FALSE(ui.progressoVisivel()) << c.descricao;
        EXPECT_FALSE(db().inTransaction()) << c.descricao;
        // the records before it, with the keys they would have had one by one; none after
        EXPECT_EQ(chaves(), esperado(pedidos, 699)) << c.descricao;
    }
}

TEST_F(RegistroEmLotesTest, CustomersInBatches)
{
    QList<ClienteIntegrado> clientes;
    for (int i = 0; i < 600; ++i)
        clientes.append(ClienteIntegrado { i % 2 ? " 200 " : "100", "E" }); // the same two, again and again
    InteracaoRoteirizada ui;
    RegistraClientesIntegrados(db(), clientes, "Clientes.xls", &ui);
    const Result r
        = db().exec("SELECT CODIGO_CLIENTE, ID_CLIENTE_INTEGRACAO FROM NORAX_VEN.CLIENTE_INTEGRACAO"
                    " ORDER BY CODIGO_CLIENTE");
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, 1).toLongLong(), 1); // first drawn, first written
    EXPECT_EQ(r.value(1, 1).toLongLong(), 2);
    EXPECT_EQ(ui.progresso().last(), "termina");

    // a customer refused in the second batch: the first batch stays
    db().exec("DELETE FROM NORAX_VEN.CLIENTE_INTEGRACAO");
    clientes[550].codigoCliente = "999";
    EXPECT_THROW(RegistraClientesIntegrados(db(), clientes, "outro.xls"), Error);
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE NOME_ARQUIVO = 'outro.xls'")
            .toInt(),
        2);
}

// Distinct customers go one statement per batch; a refused one stops exactly there.
TEST_F(RegistroEmLotesTest, DistinctCustomersKeepTheirKeysAndStopAtTheRefusedOne)
{
    // copies of customer 100 under the codes 1001..1700
    db().exec("INSERT INTO NORAX_FIN.CLIENTE"
              " SELECT (jsonb_populate_record(C, jsonb_build_object('codigo_cliente', G))).*"
              "   FROM NORAX_FIN.CLIENTE C, generate_series(1001, 1700) G WHERE C.CODIGO_CLIENTE = 100");
    db().exec("INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
              "SITUACAO_INTEGRACAO,"
              " NOME_ARQUIVO) VALUES (0, 1650, 'P', 'antigo.xls')");
    QList<ClienteIntegrado> clientes;
    for (int i = 1700; i > 1000; --i) // not in code order
        clientes.append({ QString::number(i), "E" });
    clientes[640].codigoCliente = "999"; // no such customer, in the second batch
    EXPECT_THROW(RegistraClientesIntegrados(db(), clientes, "CLI.xls"), Error);
    const Result r
        = db().exec("SELECT CODIGO_CLIENTE, ID_CLIENTE_INTEGRACAO, SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                    "  FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE NOME_ARQUIVO = 'CLI.xls' ORDER BY 2");
    ASSERT_EQ(r.rowCount(), 640); // the records before the refused one
    EXPECT_EQ(r.value(0, 0).toLongLong(), 1650); // updated, keeping its own key
    EXPECT_EQ(r.value(0, 1).toLongLong(), 0);
    EXPECT_EQ(r.value(1, 0).toLongLong(), 1700); // first drawn, first written
    EXPECT_EQ(r.value(1, 1).toLongLong(), 1);
    EXPECT_EQ(r.value(r.rowCount() - 1, 0).toLongLong(), 1061);
    EXPECT_EQ(r.value(r.rowCount() - 1, 1).toLongLong(), 640);
    EXPECT_EQ(db().scalar("SELECT SITUACAO_INTEGRACAO || NOME_ARQUIVO || ID_CLIENTE_INTEGRACAO"
                          "  FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = 1650")
                  .toString(),
        "ECLI.xls0");
}

TEST_F(RegistroEmLotesTest, OrderRepeatedInTheListIsWrittenThenRefreshed)
{
    RegistraPedidosIntegrados(
        db(), { { "1", "L", "E" }, { "2", "L", "E" }, { "1", "F", "E" } }, "REMESSA.TXT");
    const Result r = db().exec("SELECT SEQUENCIAL_PEDIDO, ID_PEDIDO_INTEGRACAO, SITUACAO_PEDIDO"
                               " FROM NORAX_VEN.PEDIDO_INTEGRACAO ORDER BY 1");
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, 1).toLongLong(), 1); // the first record's key; the third's went unused
    EXPECT_EQ(r.value(0, 2).toString(), "F");
    EXPECT_EQ(r.value(1, 1).toLongLong(), 2);
}

TEST_F(RegistroEmLotesTest, InTheCallersTransaction)
{
    const QList<PedidoIntegrado> pedidos = pedidosDecrescentes(kPedidos);
    {
        Transaction tx(db());
        RegistraPedidosIntegrados(db(), pedidos.mid(0, 600), "A.TXT");
        EXPECT_TRUE(chaves().isEmpty()); // nothing visible before the caller commits
        tx.commit();
    }
    EXPECT_EQ(chaves(), esperado(pedidos, 600));

    // a refused order: the error is the order's own, and the caller's transaction is lost
    QList<PedidoIntegrado> comErro = pedidos;
    comErro[900].sequencialPedido = "999999";
    {
        Transaction tx(db());
        try {
            RegistraPedidosIntegrados(db(), comErro, "B.TXT");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.sqlState(), "23503") << e.message().toStdString();
        }
        EXPECT_TRUE(db().transactionFailed());
    }
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = 'B.TXT'").toInt(),
        0);
}

TEST_F(RegistroEmLotesTest, StatesArriveAsWritten)
{
    RegistraPedidosIntegrados(
        db(), { { "1", "\"", "E" }, { "2", "\\", "E" }, { "3", "", "E" } }, "C:\\pasta\\\"x\".txt");
    const Result r = db().exec(
        "SELECT SITUACAO_PEDIDO, NOME_ARQUIVO FROM NORAX_VEN.PEDIDO_INTEGRACAO ORDER BY SEQUENCIAL_PEDIDO");
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.value(0, 0).toString(), "\"");
    EXPECT_EQ(r.value(1, 0).toString(), "\\");
    EXPECT_EQ(r.value(2, 0).toString(), "");
    EXPECT_EQ(r.value(0, 1).toString(), "C:\\pasta\\\"x\".txt");
}
