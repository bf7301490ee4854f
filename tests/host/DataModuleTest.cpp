// The data module: the grid localizer and the connection it opens by itself before
// the host hands one over.
#include "common/Funcoes.h"
#include "host/DataModule_Library.h"
#include "host/LocalizadorGrade.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rot;
using rot::test::DatabaseTest;

using Sessao = DatabaseTest;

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

// Before the host hands its connection over, the first use connects by itself: the
// application role, the session settings and the company of "DEFAULT COMPANY".
TEST_F(Sessao, ConexaoPropriaAssumeOPapelEAEmpresaPadrao)
{
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (2, 'Dois', '2'), "
              "(1, 'Um', '1')");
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
    for (const Caso c :
        { Caso { "DEFAULT COMPANY=2", 2 }, Caso { "DEFAULT COMPANY=abc", 1 }, Caso { "", 1 } }) {
        TDataModule_Library modulo;
        modulo.setParametros(QString::fromLatin1(c.parametros));
        Database& propria = modulo.Database1();
        EXPECT_TRUE(propria.ownsConnection());
        EXPECT_EQ(EmpresaCorrente(propria).toLongLong(), c.empresa) << c.parametros;
        // the application role is on, and the ERP's user is still the login
        EXPECT_EQ(propria.scalar("SELECT current_user").toString(), "norax_user");
        EXPECT_EQ(UsuarioBanco(propria), propria.scalar("SELECT session_user").toString());
        // the session reads day/month/year text as the ERP does
        EXPECT_EQ(propria.scalar("SELECT CAST('05/12/2026' AS date)").toDate(), QDate(2026, 12, 5));
    }
}

// The host hands a connection over again (DBSync): the same Database1 takes it, so a
// window holding Database1 goes on working after the host closes the old connection.
TEST_F(Sessao, OutraConexaoDoHostFicaSobOMesmoDatabase1)
{
    std::unique_ptr<Database> primeira = testDatabase().connect();
    std::unique_ptr<Database> segunda = testDatabase().connect();
    TDataModule_Library modulo;
    modulo.adotaHandle(primeira->handle());
    Database& banco = modulo.Database1();
    modulo.adotaHandle(segunda->handle());
    EXPECT_EQ(&modulo.Database1(), &banco);
    EXPECT_EQ(banco.handle(), segunda->handle());
    EXPECT_TRUE(modulo.conexaoAdotada());
    primeira.reset();
    EXPECT_EQ(banco.scalar("SELECT 1").toInt(), 1);
}

// The connection the module opened by itself leaves no key list behind when it closes,
// with the module or when the host hands its own over; the host's connection keeps its
// lists (its session is not ours to end).
TEST_F(Sessao, ConexaoPropriaFechaSemListasDeChaves)
{
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Um', '1')");
    qputenv("ROT_DSN", testDatabase().conninfo().toUtf8());
    struct Limpa {
        ~Limpa() { qunsetenv("ROT_DSN"); }
    } limpa;
    const auto linhas = [&](const QString& sessao) {
        return db()
            .scalar("SELECT count(*) FROM norax.clausula_in_sessao WHERE sessao = :sessao",
                { { "sessao", sessao } })
            .toInt();
    };
    std::unique_ptr<Database> host = testDatabase().connect();
    InsereClausulaIn(*host, 1, 7);
    const QString sessaoHost = host->scalar("SELECT norax.sessao_atual()").toString();
    for (const bool hostAssume : { false, true }) {
        QString sessao;
        {
            TDataModule_Library modulo;
            Database& propria = modulo.Database1();
            ASSERT_TRUE(propria.ownsConnection());
            InsereClausulaIn(propria, 1, 42);
            InsereClausulaIn(propria, 2, 43);
            sessao = propria.scalar("SELECT norax.sessao_atual()").toString();
            ASSERT_EQ(linhas(sessao), 2);
            if (hostAssume) {
                modulo.adotaHandle(host->handle());
                EXPECT_EQ(linhas(sessao), 0) << "replaced by the host's connection";
            }
        }
        EXPECT_EQ(linhas(sessao), 0) << (hostAssume ? "host's connection" : "own connection");
    }
    EXPECT_EQ(linhas(sessaoHost), 1);
}
