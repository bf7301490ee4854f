// The batch tool's `retorno` verb, run as a real process against the test database.
#include "cli/ExecucaoCli.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace {

class CliRetornoTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos, { .conninfo = testDatabase().conninfo(),
                                        .papel = QStringLiteral(""),
                                        .colunas = {},
                                        .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) });
    }
    QString arquivo(const QByteArray& bytes)
    {
        const QString caminho = dir_.filePath(QStringLiteral("retorno.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return caminho;
    }
    int execucoes() { return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(); }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(CliRetornoTest, ImportaEImprimeONumero)
{
    const QString caminho = arquivo(arquivoFixo("roadnet_limpo.txt"));
    const Execucao e = executa({ "retorno", "--empresa", "5", "--arquivo", caminho, "--sim" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida.trimmed(), db().scalar("SELECT id_retorno_roteirizador FROM norax_ven.retorno_roteirizador").toString());
    EXPECT_EQ(e.erros.trimmed(), "Arquivo importado com sucesso!");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido").toInt(), 3);
}

TEST_F(CliRetornoTest, SemConfirmacaoNadaEhFeito)
{
    const Execucao e = executa({ "retorno", "--empresa", "5", "--arquivo", arquivo(arquivoFixo("roadnet_limpo.txt")) });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("--sim")) << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 0);
}

TEST_F(CliRetornoTest, EnsaioNaoGrava)
{
    const QString antes = estadoDoBanco(db());
    const Execucao e
        = executa({ "retorno", "--empresa", "3", "--arquivo", arquivo(arquivoFixo("pathfind_limpo.txt")), "--ensaio" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, "ensaio: 1 romaneio(s), 2 pedido(s); nada foi gravado\n");
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(CliRetornoTest, InconsistenciasNaSaidaEFalha)
{
    const Execucao e = executa({ "retorno", "--empresa", "5", "--arquivo",
                                 arquivo("ABC-1234;1;1;2026-03-10;301;1\r\nABC-1234;1;2;2026-03-10;501;1\r\n"), "--sim" });
    EXPECT_EQ(e.codigo, 1);
    const QStringList linhas = e.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << e.saida.toStdString();
    EXPECT_TRUE(linhas[1].contains("301")) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8("O pedido não é da empresa selecionada.")));
    EXPECT_TRUE(e.erros.startsWith("Erro: Os pedidos listados não foram importados")) << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 0);
}

TEST_F(CliRetornoTest, RecusasDaLinhaDeComando)
{
    const QString caminho = arquivo(arquivoFixo("roadnet_limpo.txt"));
    struct Caso {
        QStringList argumentos;
        int codigo;
    };
    empresaConsole(db(), 1, 1);
    for (const Caso& c : {
             Caso { { "retorno", "--empresa", "5" }, 2 },                          // no file
             Caso { { "retorno", "--empresa", "x", "--arquivo", caminho }, 2 },    // not a company
             Caso { { "retorno", "--empresa", "5", "--arquivo", caminho + "x", "--sim" }, 2 },
             Caso { { "retorno", "--empresa", "1", "--arquivo", caminho, "--sim" }, 1 }, // no return file
         }) {
        const Execucao e = executa(c.argumentos);
        EXPECT_EQ(e.codigo, c.codigo) << c.argumentos.join(' ').toStdString() << ": " << e.erros.toStdString();
    }
    EXPECT_EQ(execucoes(), 0);
}
