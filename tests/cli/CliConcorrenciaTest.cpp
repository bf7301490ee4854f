// Two batch processes on the same orders at once: two exports, or an import and an
// export. A third session holds one of the orders so that both reach it and wait there
// together; let go, exactly one of them wins, no order is sent or linked twice, and the
// loser says why in Portuguese and leaves no file for the planner.
#include "cli/ExecucaoCli.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

using namespace rot;
using namespace rot::test;

namespace
{

class CliConcorrenciaTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        cenarioRetorno(db());
        db().exec(
            "UPDATE norax_ven.parametros SET caminho_gravacao_arquivo_exp = :pasta WHERE codigo_empresa = 5",
            { { "pasta", pasta() } });
        QFile f(dir_.filePath("retorno.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivoFixo("roadnet_limpo.txt")); // orders 501, 502 and 503
    }
    QString pasta() const { return dir_.filePath(QStringLiteral("remessa")); }
    QStringList gerar() const
    {
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        return { "gerar", "--empresa", "5", "--de", hoje, "--ate", hoje, "--pedidos", "501,502,503",
            "--sim" };
    }
    QStringList retorno() const
    {
        return { "retorno", "--empresa", "5", "--arquivo", dir_.filePath("retorno.txt"), "--sim" };
    }

    // Runs the two commands as processes of their own, the first started before the second,
    // while a third session holds order 502; returns once both ended.
    std::pair<Execucao, Execucao> juntos(const QStringList& primeiro, const QStringList& segundo)
    {
        auto trava = testDatabase().connect();
        trava->begin();
        trava->exec("SELECT 1 FROM norax_ven.pedido WHERE sequencial_pedido = 502 FOR UPDATE");
        const AmbienteCli ambiente { .conninfo = testDatabase().conninfo(),
            .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) };
        Execucao a, b;
        std::thread ta([&] { a = executaCli(primeiro, ambiente); });
        const int umEsperando = esperaSessoesEmTrava(*trava, 1);
        std::thread tb([&] { b = executaCli(segundo, ambiente); });
        const int doisEsperando = esperaSessoesEmTrava(*trava, 2);
        trava->rollback();
        ta.join();
        tb.join();
        EXPECT_EQ(umEsperando, 1);
        EXPECT_EQ(doisEsperando, 2) << "both should have waited for order 502";
        return { a, b };
    }
    int enviados() { return db().scalar("SELECT count(*) FROM norax_ven.pedido_integracao").toInt(); }
    int vinculos()
    {
        return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido").toInt();
    }
    int arquivos() const { return int(QDir(pasta()).entryList(QDir::Files).size()); }

    QTemporaryDir dir_;
};

const QString kRecusa
    = QStringLiteral("Outra operação mudou pedido(s) desta exportação depois que a lista foi "
                     "consultada:");

} // namespace

TEST_F(CliConcorrenciaTest, DuasExportacoesDosMesmosPedidosEnviamUmaVez)
{
    const auto [primeira, segunda] = juntos(gerar(), gerar());
    ASSERT_EQ(primeira.codigo, 0) << primeira.erros.toStdString();
    EXPECT_EQ(segunda.codigo, 1) << segunda.saida.toStdString();
    EXPECT_TRUE(segunda.erros.contains(kRecusa
        + "\nPedido 501: já foi enviado ao roteirizador por outra "
          "exportação.\nPedido 502: já foi enviado ao roteirizador "
          "por outra exportação.\nPedido 503: já foi enviado ao "
          "roteirizador por outra exportação.\nAtualize a lista e gere "
          "novamente."))
        << segunda.erros.toStdString();
    EXPECT_EQ(enviados(), 3);
    // The winner's three files, none of the loser's.
    EXPECT_EQ(arquivos(), 3) << QDir(pasta()).entryList(QDir::Files).join(' ').toStdString();
}

TEST_F(CliConcorrenciaTest, ImportacaoAntesDaExportacaoDosMesmosPedidos)
{
    const auto [importacao, exportacao] = juntos(retorno(), gerar());
    ASSERT_EQ(importacao.codigo, 0) << importacao.erros.toStdString();
    EXPECT_EQ(exportacao.codigo, 1) << exportacao.saida.toStdString();
    const Result romaneios = db().exec("SELECT sequencial_pedido, sequencial_romaneio FROM norax_ven.pedido"
                                       " WHERE codigo_empresa = 5 ORDER BY sequencial_pedido");
    ASSERT_EQ(romaneios.rowCount(), 3);
    QString esperado = kRecusa;
    for (int i = 0; i < 3; ++i)
        esperado += QStringLiteral("\nPedido %1: foi vinculado ao romaneio %2.")
                        .arg(romaneios.value(i, 0).toString(), romaneios.value(i, 1).toString());
    EXPECT_TRUE(exportacao.erros.contains(esperado)) << exportacao.erros.toStdString();
    EXPECT_EQ(vinculos(), 3);
    EXPECT_EQ(enviados(), 0);
    EXPECT_EQ(arquivos(), 0);
}

// The other way round the export sends the orders as the list showed them, and the import
// then links them as the planner answered: each once.
TEST_F(CliConcorrenciaTest, ExportacaoAntesDaImportacaoDosMesmosPedidos)
{
    const auto [exportacao, importacao] = juntos(gerar(), retorno());
    ASSERT_EQ(exportacao.codigo, 0) << exportacao.erros.toStdString();
    ASSERT_EQ(importacao.codigo, 0) << importacao.erros.toStdString();
    EXPECT_EQ(enviados(), 3);
    EXPECT_EQ(vinculos(), 3);
    EXPECT_EQ(arquivos(), 3);
}
