// The session the host hands over: parameters, language and clocks.
#include "common/Sessao.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

using Sessao = DatabaseTest;

TEST_F(Sessao, ParametrosLidosNaOrdemEApagados)
{
    db().exec("INSERT INTO NORAX.NORAX_SESSION (name, c_value, n_value) VALUES"
              " ('*BDE*USER NAME', 'logistica', 2), ('*BDE*SERVER NAME', 'erp', 1),"
              " ('*BDE*X*BDE*Y', 'dois prefixos', 3), ('*BDE*LANGUAGE', '2', 4), ('OUTRO', 'fica', 5)");
    const QString lista = CarregaParametrosConexao(db());
    EXPECT_EQ(lista, "SERVER NAME=erp\nUSER NAME=logistica\nXY=dois prefixos\nLANGUAGE=2");
    EXPECT_EQ(parametroInteiro(lista, "LANGUAGE", 1), 2);
    EXPECT_EQ(valorParametro(lista, "user name"), "logistica");
    // only the host's rows are consumed
    EXPECT_EQ(db().scalar("SELECT string_agg(name, ',') FROM NORAX.NORAX_SESSION").toString(), "OUTRO");
    // a second read without the host writing again finds nothing
    EXPECT_EQ(CarregaParametrosConexao(db()), "");
}

TEST(SessaoRegras, Idioma)
{
    EXPECT_EQ(parametroInteiro("", "LANGUAGE", 1), 1);
    EXPECT_EQ(parametroInteiro("LANGUAGE=abc", "LANGUAGE", 1), 1);
    EXPECT_EQ(parametroInteiro("A=1\nLANGUAGE=3", "LANGUAGE", 1), 3);
}

TEST(SessaoRegras, RelogiosAte3HorasSaoCompativeis)
{
    const QDateTime servidor(QDate(2026, 12, 15), QTime(12, 0, 0));
    struct Caso {
        qint64 diferencaSeg; // local minus server
        bool compativel;
    };
    for (const Caso c : { Caso { 0, true }, Caso { 3 * 3600, true }, Caso { -3 * 3600, true },
             Caso { 3 * 3600 + 1, false }, Caso { -3 * 3600 - 1, false }, Caso { 86400, false } })
        EXPECT_EQ(relogiosCompativeis(servidor, servidor.addSecs(c.diferencaSeg)), c.compativel)
            << c.diferencaSeg;
}
