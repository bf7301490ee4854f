// The batch tool's verbs over imported runs (roteirizados, detalhes, desfazer, arquivo),
// run as a real process against the test database.
#include "cli/ExecucaoCli.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

class CliRoteirizadosTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
        Importacao importacao(db());
        id_ = importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
        ASSERT_GT(id_, 0);
        const Result r = db().exec("SELECT sequencial_romaneio FROM norax_ven.romaneio ORDER BY 1");
        r1_ = r.value(0, 0).toLongLong();
        r2_ = r.value(1, 0).toLongLong();
    }
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .papel = QStringLiteral(""),
                .colunas = {},
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) });
    }
    QString id() const { return QString::number(id_); }
    int execucoes() { return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(); }

    QTemporaryDir dir_;
    qlonglong id_ = 0;
    qlonglong r1_ = 0;
    qlonglong r2_ = 0;
};

TEST_F(CliRoteirizadosTest, ListaEDetalhes)
{
    const QString hoje = db().scalar("SELECT to_char(current_date, 'YYYY-MM-DD')").toString();
    Execucao e = executa({ "roteirizados", "--empresa", "5", "--de", hoje, "--ate", hoje });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QStringList linhas = e.saida.trimmed().split('\n');
    ASSERT_EQ(linhas.size(), 2) << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(1).startsWith(id() + "\t")) << linhas.at(1).toStdString();
    EXPECT_TRUE(linhas.at(1).contains("\tFinalizado\tRETORNO.TXT\t")) << linhas.at(1).toStdString();
    // Another company's period shows no run.
    e = executa({ "roteirizados", "--empresa", "3", "--de", hoje, "--ate", hoje });
    EXPECT_EQ(e.saida.trimmed().split('\n').size(), 1);

    e = executa({ "detalhes", "--empresa", "5", "--retorno", id() });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    linhas = e.saida.trimmed().split('\n');
    ASSERT_EQ(linhas.size(), 6) << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("Romaneio %1\t").arg(r1_)));
    EXPECT_TRUE(linhas.at(1).contains("Placa ABC-1234"));
    EXPECT_TRUE(linhas.at(2).startsWith("  Pedido 501\t"));
    EXPECT_TRUE(linhas.at(4).startsWith(QStringLiteral("Romaneio %1\t").arg(r2_)));
    EXPECT_FALSE(e.saida.contains("ID Ravex"));
    // The Ravex ids for a Ravex 2.0 company.
    db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 5");
    e = executa({ "detalhes", "--empresa", "5", "--retorno", id() });
    EXPECT_EQ(e.saida.count("ID Ravex"), 5) << e.saida.toStdString();

    // A run of another company is refused.
    e = executa({ "detalhes", "--empresa", "3", "--retorno", id() });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("não existe na empresa 3")) << e.erros.toStdString();
}

TEST_F(CliRoteirizadosTest, DesfazerPreviaSimERecusa)
{
    db().exec("UPDATE norax_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = :r", { { "r", r2_ } });
    Execucao e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--previa" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Romaneio %1 já foi expedido.").arg(r2_)))
        << e.saida.toStdString();
    EXPECT_TRUE(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador").isNull());

    // Refused by the ERP: the reason stays with the run and the exit code says so.
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--sim" });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(
        e.saida.contains("A rota não pode ser desfeita, verifique o motivo no campo inconsistências."))
        << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains("já foi expedido")) << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 1);

    // Without --sim nothing happens; with it the run is undone.
    db().exec("UPDATE norax_ven.romaneio SET expedido = 0");
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id() });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("--sim"));
    EXPECT_EQ(execucoes(), 1);
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--sim" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains("Romaneios que serão excluídos:"));
    EXPECT_TRUE(e.saida.contains("Pedido 501 (romaneio")) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains("Processo desfazer rota concluído."));
    EXPECT_EQ(execucoes(), 0);
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(),
        0);
}

TEST_F(CliRoteirizadosTest, ArquivoGravadoNoCaminhoDado)
{
    const QString destino = dir_.filePath("copia.txt");
    Execucao e = executa({ "arquivo", "--empresa", "5", "--retorno", id(), "--saida", destino });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), arquivoFixo("roadnet_limpo.txt"));

    db().exec("UPDATE norax_ven.retorno_roteirizador SET arquivo = NULL");
    e = executa({ "arquivo", "--empresa", "5", "--retorno", id(), "--saida", dir_.filePath("outra.txt") });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("não tem arquivo de retorno guardado")) << e.erros.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("outra.txt")));
}

} // namespace
