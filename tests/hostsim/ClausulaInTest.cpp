// NORAX.CLAUSULA_IN and NORAX.NORAX_SESSION are private to each connection: two users
// writing the same key must never see, nor delete, each other's rows.
#include "support/TestDatabase.h"

#include "common/Error.h"

#include <QDate>
#include <QDateTime>

using rot::Params;
using rot::test::DatabaseTest;

namespace
{

QList<qlonglong> numeros(rot::Database& db, int chave)
{
    const rot::Result r
        = db.exec(QStringLiteral("SELECT NUMERO FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave ORDER BY NUMERO"),
            { { QStringLiteral("chave"), chave } });
    QList<qlonglong> lista;
    for (int i = 0; i < r.rowCount(); ++i)
        lista << r.value(i, 0).toLongLong();
    return lista;
}

void insere(rot::Database& db, int chave, qlonglong numero)
{
    db.exec(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"),
        { { QStringLiteral("CHAVE"), chave }, { QStringLiteral("DADOS"), QString::number(numero) } });
}

} // namespace

class ClausulaIn : public DatabaseTest
{
};

TEST_F(ClausulaIn, ListasDeConexoesDiferentesNaoSeMisturam)
{
    auto outra = testDatabase().connect();
    insere(db(), 1, 10);
    insere(db(), 1, 11);
    insere(*outra, 1, 20);

    EXPECT_EQ(numeros(db(), 1), (QList<qlonglong> { 10, 11 }));
    EXPECT_EQ(numeros(*outra, 1), (QList<qlonglong> { 20 }));

    // clearing a key only clears the caller's own list
    db().exec(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :Chave"),
        { { QStringLiteral("Chave"), 1 } });
    EXPECT_TRUE(numeros(db(), 1).isEmpty());
    EXPECT_EQ(numeros(*outra, 1), (QList<qlonglong> { 20 }));
}

TEST_F(ClausulaIn, ConsultaPorSubconsultaSoAlcancaAPropriaLista)
{
    auto outra = testDatabase().connect();
    insere(db(), 2, 7);
    insere(*outra, 2, 8);
    const QVariant total
        = db().scalar(QStringLiteral("SELECT count(*) FROM generate_series(1, 10) g(n) "
                                     "WHERE g.n IN (SELECT NUMERO FROM NORAX.CLAUSULA_IN WHERE CHAVE = 2)"));
    EXPECT_EQ(total.toInt(), 1);
}

TEST_F(ClausulaIn, LinhasDeConexaoEncerradaNaoAparecemESaoLimpas)
{
    {
        auto efemera = testDatabase().connect();
        insere(*efemera, 3, 99);
    }
    auto nova = testDatabase().connect();
    EXPECT_TRUE(numeros(*nova, 3).isEmpty());

    // wait until the server has really let the closed backend go
    QVariant removidas;
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        removidas = db().scalar(QStringLiteral("SELECT norax.limpa_sessoes_encerradas()"));
        if (removidas.toInt() > 0)
            break;
        db().exec(QStringLiteral("SELECT pg_sleep(0.1)"));
    }
    EXPECT_EQ(removidas.toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM norax.clausula_in_sessao")).toInt(), 0);
}

TEST_F(ClausulaIn, DataEmTextoDiaMesAnoDepoisDosParametrosDeSessao)
{
    db().exec(QStringLiteral("SELECT norax.set_nls_parameters()"));
    db().exec(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )"),
        { { QStringLiteral("CHAVE"), 5 }, { QStringLiteral("DADOS"), QStringLiteral("03/12/2026") } });
    const QVariant data = db().scalar(QStringLiteral("SELECT DATA FROM NORAX.CLAUSULA_IN WHERE CHAVE = 5"));
    EXPECT_EQ(data.toDateTime().date(), QDate(2026, 12, 3));
}

TEST_F(ClausulaIn, ParametrosDoHospedeiroSaoDaPropriaConexao)
{
    auto outra = testDatabase().connect();
    db().exec(QStringLiteral(
        "INSERT INTO NORAX.NORAX_SESSION (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)"));
    EXPECT_EQ(
        outra->scalar(QStringLiteral("SELECT count(*) FROM NORAX.NORAX_SESSION WHERE name LIKE '*BDE*%'"))
            .toInt(),
        0);
    outra->exec(QStringLiteral("DELETE FROM NORAX.NORAX_SESSION WHERE name LIKE '*BDE*%'"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT c_value FROM NORAX.NORAX_SESSION WHERE name LIKE '*BDE*%'"))
                  .toString(),
        QStringLiteral("2"));
}
