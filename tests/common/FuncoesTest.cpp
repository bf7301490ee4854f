// The shared database helpers against the stand-in host database.
#include "common/Funcoes.h"
#include "common/Error.h"
#include "support/TestDatabase.h"

#include <QDate>

using namespace rot;
using rot::test::DatabaseTest;

using Funcoes = DatabaseTest;

TEST_F(Funcoes, SequenciaExistenteEInexistente)
{
    db().exec("CREATE SEQUENCE norax_ven.sq_teste START 41");
    EXPECT_EQ(ProximoSequencial(db(), "  NORAX_VEN.SQ_TESTE "), 41);
    EXPECT_EQ(ProximoSequencial(db(), "norax_ven.sq_teste"), 42);
    try {
        ProximoSequencial(db(), " NORAX_VEN.SQ_NAO_HA ");
        FAIL() << "missing sequence accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence NORAX_VEN.SQ_NAO_HA não existe!"));
    }
}

TEST_F(Funcoes, BuscaValorComESemCondicao)
{
    db().exec("CREATE TABLE norax.t_busca (codigo numeric PRIMARY KEY, nome varchar(40), uf char(2))");
    db().exec("INSERT INTO norax.t_busca VALUES (1, 'Um', 'SP'), (2, 'Dois', 'MG')");
    EXPECT_EQ(BuscaValorSql("T", "C", "K", "").count(u'\n'), 0);
    EXPECT_EQ(BuscaValorSql("T", "C", "K", "X = 1").count(u'\n'), 1);

    EXPECT_EQ(BuscaValor(db(), "norax.t_busca", "nome", "codigo", 2).toString(), "Dois");
    EXPECT_TRUE(BuscaValor(db(), "norax.t_busca", "nome", "codigo", 9).isNull());
    // an outside value in the condition is bound, never written into the text
    const QString uf = "SP') OR ('1'='1";
    EXPECT_TRUE(
        BuscaValor(db(), "norax.t_busca", "nome", "codigo", 1, "uf = :uf", { { "uf", uf } }).isNull());
    EXPECT_EQ(
        BuscaValor(db(), "norax.t_busca", "nome", "codigo", 1, "uf = :uf", { { "uf", "SP" } }).toString(),
        "Um");
}

TEST_F(Funcoes, InsereClausulaInEscolheAColunaPeloTipo)
{
    LimpaClausulaIn(db(), 7);
    InsereClausulaIn(db(), 7, 15);
    InsereClausulaIn(db(), 7, qlonglong(9000000001LL));
    InsereClausulaIn(db(), 7, 2.5);
    InsereClausulaIn(db(), 7, QDate(2026, 1, 31));
    InsereClausulaIn(db(), 7, QStringLiteral("São Paulo"));
    const Result r = db().exec("SELECT NUMERO, DATA, CARACTER FROM NORAX.CLAUSULA_IN WHERE CHAVE = 7"
                               " ORDER BY NUMERO NULLS LAST, DATA NULLS LAST");
    ASSERT_EQ(r.rowCount(), 5);
    EXPECT_EQ(r.value(0, "NUMERO").toString(), "2.5");
    EXPECT_EQ(r.value(1, "NUMERO").toLongLong(), 15);
    EXPECT_EQ(r.value(2, "NUMERO").toLongLong(), 9000000001LL);
    EXPECT_EQ(r.value(3, "DATA").toDate(), QDate(2026, 1, 31));
    EXPECT_EQ(r.value(4, "CARACTER").toString(), QStringLiteral("São Paulo"));

    for (const QVariant& invalido : { QVariant(true), QVariant(), QVariant(QStringList { "x" }) }) {
        try {
            InsereClausulaIn(db(), 7, invalido);
            ADD_FAILURE() << "accepted " << invalido.typeName();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 7").toInt(), 5);
    LimpaClausulaIn(db(), 7);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 7").toInt(), 0);

    // a NUMERIC read from the database (an exact decimal) goes in as a number, every digit kept
    const QVariant exato = db().scalar("SELECT CAST('12345678901234.567' AS numeric)");
    InsereClausulaIn(db(), 8, exato);
    EXPECT_EQ(db().scalar("SELECT CAST(NUMERO AS text) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 8").toString(),
        "12345678901234.567");
}

TEST_F(Funcoes, EmpresaUsuarioEHora)
{
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (3, 'Três', '3')");
    db().exec("SELECT NORAX.PKG_NORAX_SET_EMPRESA(3)");
    EXPECT_EQ(EmpresaCorrente(db()).toLongLong(), 3);
    EXPECT_FALSE(UsuarioBanco(db()).isEmpty());
    EXPECT_LE(qAbs(DataHoraServidor(db()).secsTo(QDateTime::currentDateTime())), 5);

    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (77, 'Distribuidora "
              "Ávila Ltda', '77')");
    EXPECT_EQ(NomeEmpresa(db(), 77), QStringLiteral("DISTRIBUIDORA ÁVILA LTDA"));
    EXPECT_EQ(NomeEmpresa(db(), 78), QString());

    // 0 and below never reach the database: a broken transaction would make any query fail
    db().begin();
    EXPECT_THROW(db().exec("SELECT 1/0"), Error);
    EXPECT_EQ(NomeEmpresa(db(), 0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(db(), -3), QStringLiteral("<Todas>"));
    db().rollback();
}

TEST_F(Funcoes, ConfiguracaoGlobal)
{
    db().exec("DELETE FROM NORAX.CONFIG_NORAX");
    db().exec("ALTER TABLE NORAX.CONFIG_NORAX ADD COLUMN IF NOT EXISTS TESTE_CONFIG varchar(10)");
    EXPECT_TRUE(LeConfiguracaoGlobal(db(), "TESTE_CONFIG").isNull());
    db().exec("INSERT INTO NORAX.CONFIG_NORAX (TESTE_CONFIG) VALUES ('S')");
    EXPECT_EQ(LeConfiguracaoGlobal(db(), "TESTE_CONFIG").toString(), "S");
}
