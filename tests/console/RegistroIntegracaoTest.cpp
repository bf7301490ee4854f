// Recording sent orders and customers: one row each, a sequence value per record, no
// transaction of their own, and one search at the end.
#include "console/RegistroIntegracao.h"
#include "common/Error.h"
#include "console/CenarioPedidos.h"
#include "support/TestDatabase.h"

using namespace rot;
using namespace rot::test;

namespace
{

class RegistroIntegracaoTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cadastroBase(db());
        for (qlonglong n : { 1, 2, 3 })
            inserePedido(db(), { .sequencial = n, .situacao = n == 3 ? "C" : "L" });
    }

    // How many values the sequence gave so far.
    qlonglong valoresSorteados(const char* sequencia)
    {
        return db()
            .scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1")
                        .arg(QLatin1String(sequencia)))
            .toLongLong();
    }

    Result linhasPedidos()
    {
        return db().exec("SELECT ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, "
                         "SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                         " FROM NORAX_VEN.PEDIDO_INTEGRACAO ORDER BY SEQUENCIAL_PEDIDO");
    }
};

} // namespace

TEST_F(RegistroIntegracaoTest, PedidoEnviadoDuasVezesFicaComUmaLinha)
{
    int buscas = 0;
    RegistraPedidosIntegrados(
        db(), { { " 1", "L", "E" }, { "3", "C", "E" } }, "REMESSA_PEDIDO_1.TXT", [&] { ++buscas; });
    EXPECT_EQ(buscas, 1);
    RegistraPedidosIntegrados(db(), { { "1", "F", "E" } }, "REMESSA_PEDIDO_2.TXT", [&] { ++buscas; });
    EXPECT_EQ(buscas, 2);

    const Result r = linhasPedidos();
    ASSERT_EQ(r.rowCount(), 2);
    // the second export refreshed the row and kept its id; its drawn value went unused
    EXPECT_EQ(r.value(0, "ID_PEDIDO_INTEGRACAO").toLongLong(), 1);
    EXPECT_EQ(r.value(0, "SITUACAO_PEDIDO").toString(), "F");
    EXPECT_EQ(r.value(0, "SITUACAO_INTEGRACAO").toString(), "E");
    EXPECT_EQ(r.value(0, "NOME_ARQUIVO").toString(), "REMESSA_PEDIDO_2.TXT");
    EXPECT_EQ(r.value(1, "ID_PEDIDO_INTEGRACAO").toLongLong(), 2);
    EXPECT_EQ(r.value(1, "SITUACAO_PEDIDO").toString(), "C");
    EXPECT_EQ(r.value(1, "NOME_ARQUIVO").toString(), "REMESSA_PEDIDO_1.TXT");
    EXPECT_EQ(valoresSorteados("NORAX_VEN.SQ_PEDIDO_INTEGRACAO"), 3);

    // the recorded orders moved from the pending list to the sent one
    EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Pendentes)), QList<qlonglong> { 2 });
    EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Enviados)), (QList<qlonglong> { 1, 3 }));
}

TEST_F(RegistroIntegracaoTest, BuscaUmaVezNoFimENenhumaSemPedidos)
{
    int buscas = 0;
    qlonglong linhasNaBusca = -1;
    RegistraPedidosIntegrados(
        db(), { { "1", "L", "E" }, { "2", "L", "E" }, { "3", "C", "E" } }, "pedidos.xls", [&] {
            ++buscas;
            linhasNaBusca = db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO").toLongLong();
        });
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(linhasNaBusca, 3); // the search sees every recorded order

    RegistraPedidosIntegrados(db(), {}, "vazio.xls", [&] { ++buscas; });
    EXPECT_EQ(buscas, 1);
    // no search given: the recording alone
    RegistraPedidosIntegrados(db(), { { "2", "L", "E" } }, "sem_busca.xls");
    EXPECT_EQ(db().scalar("SELECT NOME_ARQUIVO FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 2")
                  .toString(),
        "sem_busca.xls");
}

TEST_F(RegistroIntegracaoTest, ErroParaNoRegistroEGuardaOsAnteriores)
{
    struct Caso {
        const char* descricao;
        QString pedidoComErro;
        const char* mensagem; // start of the error's message
    };
    const Caso casos[] = {
        { "pedido inexistente", "99", "" },
        { "número ilegível", "12a", "\"12a\" não é um número de pedido válido." },
    };
    for (const Caso& c : casos) {
        db().exec("DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        int buscas = 0;
        qlonglong linhasNaBusca = -1;
        try {
            RegistraPedidosIntegrados(db(),
                { { "1", "L", "E" }, { c.pedidoComErro, "L", "E" }, { "2", "L", "E" } }, "REMESSA.TXT", [&] {
                    ++buscas;
                    linhasNaBusca
                        = db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO").toLongLong();
                });
            ADD_FAILURE() << c.descricao << ": no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
        EXPECT_EQ(buscas, 1) << c.descricao;
        EXPECT_EQ(linhasNaBusca, 1) << c.descricao;
        // the first order stays recorded, on this and on any other connection
        EXPECT_EQ(pedidosDe(lista(*testDatabase().connect(), ListaPedidos::Enviados)), QList<qlonglong> { 1 })
            << c.descricao;
        EXPECT_FALSE(db().inTransaction()) << c.descricao;
    }
}

TEST_F(RegistroIntegracaoTest, SequenciaInexistente)
{
    db().exec("DROP SEQUENCE NORAX_VEN.SQ_CLIENTE_INTEGRACAO CASCADE");
    db().exec("DROP SEQUENCE NORAX_VEN.SQ_PEDIDO_INTEGRACAO CASCADE");
    int buscas = 0;
    try {
        RegistraPedidosIntegrados(db(), { { "1", "L", "E" } }, "REMESSA.TXT", [&] { ++buscas; });
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Sequence NORAX_VEN.SQ_PEDIDO_INTEGRACAO não existe!");
    }
    EXPECT_EQ(buscas, 1);
    try {
        RegistraClientesIntegrados(db(), { { "100", "E" } }, "Clientes.xls");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Sequence NORAX_VEN.SQ_CLIENTE_INTEGRACAO não existe!");
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM NORAX_VEN.CLIENTE_INTEGRACAO").toInt(), 0);
}

TEST_F(RegistroIntegracaoTest, UmErroNaBuscaNaoEscondeODoRegistro)
{
    try {
        RegistraPedidosIntegrados(
            db(), { { "99", "L", "E" } }, "REMESSA.TXT", [] { throw Error("a busca também falhou"); });
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.message(), "a busca também falhou");
    }
    // a failing search after a good recording does reach the caller
    EXPECT_THROW(RegistraPedidosIntegrados(
                     db(), { { "1", "L", "E" } }, "REMESSA.TXT", [] { throw Error("a busca falhou"); }),
        Error);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO").toInt(), 1);
}

TEST_F(RegistroIntegracaoTest, ClientesNovosEReenviados)
{
    db().exec("INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
              "SITUACAO_INTEGRACAO,"
              " NOME_ARQUIVO) VALUES (50, 200, 'P', 'antigo.xls')");
    RegistraClientesIntegrados(db(), { { "100", "E" }, { " 200 ", "E" } }, "Clientes_xls_20260310.xls");
    const Result r
        = db().exec("SELECT ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                    " FROM NORAX_VEN.CLIENTE_INTEGRACAO ORDER BY CODIGO_CLIENTE");
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "ID_CLIENTE_INTEGRACAO").toLongLong(), 1);
    EXPECT_EQ(r.value(0, "SITUACAO_INTEGRACAO").toString(), "E");
    EXPECT_EQ(r.value(0, "NOME_ARQUIVO").toString(), "Clientes_xls_20260310.xls");
    // the customer to send again is now sent, under its old id
    EXPECT_EQ(r.value(1, "ID_CLIENTE_INTEGRACAO").toLongLong(), 50);
    EXPECT_EQ(r.value(1, "SITUACAO_INTEGRACAO").toString(), "E");
    EXPECT_EQ(r.value(1, "NOME_ARQUIVO").toString(), "Clientes_xls_20260310.xls");
    EXPECT_EQ(valoresSorteados("NORAX_VEN.SQ_CLIENTE_INTEGRACAO"), 2);

    // an unknown customer stops the recording with the rows before it kept
    EXPECT_THROW(RegistraClientesIntegrados(db(), { { "100", "E" }, { "999", "E" } }, "outro.xls"), Error);
    EXPECT_EQ(db().scalar("SELECT NOME_ARQUIVO FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = 100")
                  .toString(),
        "outro.xls");
}
