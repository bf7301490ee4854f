// The session the host hands over: parameters, language and clocks.
#include "host/Sessao.h"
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
        EXPECT_EQ(relogiosCompativeis(servidor, servidor.addSecs(c.diferencaSeg)), c.compativel) << c.diferencaSeg;
}

#include "host/LocalizadorGrade.h"

#include <QFile>
#include <QTemporaryDir>

TEST(LocalizadorGradeTest, EscolheOIdiomaDeIndice1OuOUltimo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("traducaodevexpress.ini");
    const auto escreve = [&](const QByteArray& texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escreve("[English]\nFiltro=Filter\n[Portugues]\nFiltro=Filtro\n[Espanol]\nFiltro=Filtrar\n");
    LocalizadorGrade dois;
    ASSERT_TRUE(dois.carrega(arquivo, 1));
    EXPECT_EQ(dois.idioma(), "Portugues");
    EXPECT_EQ(dois.traduz("Filtro", "?"), "Filtro");
    EXPECT_EQ(dois.traduz("Outro", "padrão"), "padrão");

    escreve("[English]\nFiltro=Filter\n");
    LocalizadorGrade um;
    ASSERT_TRUE(um.carrega(arquivo, 1));
    EXPECT_EQ(um.traduz("Filtro", "?"), "Filter");

    LocalizadorGrade ausente;
    EXPECT_FALSE(ausente.carrega(pasta.filePath("nao-existe.ini"), 1));
    EXPECT_EQ(ausente.traduz("Filtro", "padrão"), "padrão");
}

#include "common/Funcoes.h"
#include "host/DataModule_Library.h"

// Before the host hands its connection over, the first use connects by itself: the
// application role, the session settings and the company of "DEFAULT COMPANY".
TEST_F(Sessao, ConexaoPropriaAssumeOPapelEAEmpresaPadrao)
{
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (2, 'Dois', '2'), (1, 'Um', '1')");
    qputenv("ROT_DSN", testDatabase().conninfo().toUtf8());
    qputenv("ROT_PAPEL", "NORAX_USER");
    struct Limpa {
        ~Limpa()
        {
            qunsetenv("ROT_DSN");
            qunsetenv("ROT_PAPEL");
        }
    } limpa;

    struct Caso {
        const char* parametros;
        qlonglong empresa;
    };
    for (const Caso c : { Caso { "DEFAULT COMPANY=2", 2 }, Caso { "DEFAULT COMPANY=abc", 1 }, Caso { "", 1 } }) {
        TDataModule_Library modulo;
        modulo.setParametros(QString::fromLatin1(c.parametros));
        Database& propria = modulo.Database1();
        EXPECT_TRUE(propria.ownsConnection());
        EXPECT_EQ(EmpresaCorrente(propria).toLongLong(), c.empresa) << c.parametros;
        EXPECT_EQ(UsuarioBanco(propria), "norax_user");
        // the session reads day/month/year text as the ERP does
        EXPECT_EQ(propria.scalar("SELECT CAST('05/12/2026' AS date)").toDate(), QDate(2026, 12, 5));
    }
}
