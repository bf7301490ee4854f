// The console's "Roteirizados" tab offscreen over a test database: the search reopens the
// runs, the file button follows the current row, the stored file opened from the user's
// private folder, the details window (one, with the console) and the undo from the tab.
#include "import/ui/AbaRoteirizados.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ModeloGrade.h"
#include "console/DadosConsole.h"
#include "console/FiltroGrade.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "import/CenarioRetorno.h"
#include "import/ui/ProcessarRetorno.h"
#include "import/ui/TF_RoteirizadosDetalhes.h"
#include "support/ElementoJanela.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace rot::test
{
namespace
{

using ui::TF_IntegracaoPedidosRoteirizacao;

class AbaRoteirizados : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
        Importacao importacao(db());
        comArquivo = importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
        ASSERT_GT(comArquivo, 0);
        // A run without a stored file (as the route service's runs are).
        semArquivo
            = db().scalar(
                      "INSERT INTO norax_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                      " data_importacao, nome_arquivo, situacao)"
                      " VALUES (nextval('norax_ven.sq_retorno_roteirizador'), 5, LOCALTIMESTAMP(0),"
                      " 'WSVisilog.txt', 'F') RETURNING id_retorno_roteirizador")
                  .toLongLong();
    }
    void TearDown() override
    {
        janela.reset();
        DatabaseTest::TearDown();
    }
    void abre()
    {
        empresaCorrente(db(), kEmpresaRoadnet);
        janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(db());
        janela->usaInteracao(&ui);
        aba = ui::ligaAbaRoteirizados(
            *janela, [this](const QString& c) { abertos << c; },
            [this](const retorno::PreviaDesfazer& p) { previas << p; });
        janela->show();
        QCoreApplication::processEvents();
        const QDate hoje = db().scalar("SELECT current_date").toDate();
        rot::test::elemento<QDateEdit>(*janela, "edtDataInicial")->setDate(hoje);
        rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->setDate(hoje);
        rot::test::elemento<QTabWidget>(*janela, "pgPedidos")
            ->setCurrentWidget(rot::test::elemento<QWidget>(*janela, "tabPedidoRoteirizado"));
        janela->B_LocalizarClick();
    }
    void selecionaRetorno(qlonglong id)
    {
        const ModeloGrade& m = aba->cxGridRota->modelo();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.valor(i, "ID_RETORNO_ROTEIRIZADOR").toLongLong() == id)
                aba->cxGridRota->setCurrentIndex(aba->cxGridRota->filtro().mapFromSource(m.index(i, 0)));
        ASSERT_EQ(aba->idAtual(), id);
    }
    QList<qlonglong> listados() const
    {
        QList<qlonglong> ids;
        const ModeloGrade& m = aba->cxGridRota->modelo();
        for (int i = 0; i < m.rowCount(); ++i)
            ids << m.valor(i, "ID_RETORNO_ROTEIRIZADOR").toLongLong();
        return ids;
    }

    InteracaoRoteirizada ui;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> janela;
    ui::AbaRoteirizados* aba = nullptr;
    QStringList abertos;
    QList<retorno::PreviaDesfazer> previas;
    qlonglong comArquivo = 0;
    qlonglong semArquivo = 0;
};

TEST_F(AbaRoteirizados, LocalizarListaEBotaoDoArquivoSegueALinha)
{
    abre();
    EXPECT_EQ(listados(), QList<qlonglong>({ comArquivo, semArquivo }));
    ASSERT_NE(janela->findChild<QWidget*>("cxGridRota"), nullptr);
    EXPECT_FALSE(aba->cxGridRota->colunaVisivel("ARQUIVO"));
    EXPECT_TRUE(aba->cxGridRota->colunaVisivel("INCONSISTENCIAS"));
    EXPECT_EQ(aba->btnVisualizarArq->toolTip(), "Visualizar Arquivo de Retorno");

    selecionaRetorno(semArquivo);
    EXPECT_FALSE(aba->btnVisualizarArq->isEnabled());
    selecionaRetorno(comArquivo);
    ASSERT_TRUE(aba->btnVisualizarArq->isEnabled());

    aba->btnVisualizarArq->click();
    ASSERT_EQ(abertos.size(), 1) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(abertos.at(0)).fileName(), "RETORNO.TXT");
    QFile f(abertos.at(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), arquivoFixo("roadnet_limpo.txt"));
    EXPECT_EQ((f.permissions() & (QFile::ReadOther | QFile::ReadGroup)).toInt(), 0);
    f.close();
    QFile::remove(abertos.at(0));

    // Another company: the next search lists its runs (none).
    db().exec("UPDATE norax_ven.retorno_roteirizador SET codigo_empresa = 3");
    janela->B_LocalizarClick();
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_FALSE(aba->btnVisualizarArq->isEnabled());
}

TEST_F(AbaRoteirizados, DetalhesNumaJanelaSoComAsColunasRavexDoLayout4)
{
    abre();
    const auto janelas = janela->findChildren<ui::TF_RoteirizadosDetalhes*>();
    ASSERT_EQ(janelas.size(), 1); // created with the console
    selecionaRetorno(comArquivo);

    struct Visto {
        QString titulo, retorno;
        int romaneios = 0, filhos = 0;
        bool ravexOculto = false;
    };
    const auto mostra = [&] {
        Visto v;
        QTimer::singleShot(0, [&] {
            ui::TF_RoteirizadosDetalhes* d = aba->detalhes;
            v = { d->windowTitle(), d->lblRetorno->text(), d->cxGridPedidos->topLevelItemCount(),
                d->cxGridPedidos->topLevelItemCount() ? d->cxGridPedidos->topLevelItem(0)->childCount() : 0,
                d->cxGridPedidos->isColumnHidden(1) };
            d->reject();
        });
        aba->btnDetalhesRota->click();
        return v;
    };
    Visto v = mostra();
    EXPECT_EQ(v.titulo, "Pedidos Detalhes");
    EXPECT_EQ(v.retorno, QString::number(comArquivo));
    EXPECT_EQ(v.romaneios, 2);
    EXPECT_EQ(v.filhos, 3); // the orders' captions and orders 501, 502
    EXPECT_TRUE(v.ravexOculto);

    db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 5");
    janela->cmbEmpresaCloseUp();
    v = mostra();
    EXPECT_FALSE(v.ravexOculto);
    const auto depois = janela->findChildren<ui::TF_RoteirizadosDetalhes*>();
    ASSERT_EQ(depois.size(), 1);
    EXPECT_TRUE(depois.at(0) == janelas.at(0)); // the same window, reused
}

TEST_F(AbaRoteirizados, ExcluirMostraAPreviaPerguntaEReabre)
{
    abre();
    selecionaRetorno(comArquivo);
    ui.enfileiraResposta(Resposta::Sim);
    aba->btnExcluirRota->click();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas.at(0).chaves("PEDIDO"), QList<qlonglong>({ 501, 502, 503 }));
    EXPECT_EQ(ui.textos(), QStringList({ retorno::perguntaDesfazer(), retorno::mensagemDesfeita() }));
    EXPECT_EQ(listados(), QList<qlonglong>({ semArquivo }));

    // An empty list: nothing happens.
    db().exec("DELETE FROM norax_ven.retorno_roteirizador");
    janela->B_LocalizarClick();
    const qsizetype antes = ui.mensagens().size();
    aba->btnExcluirRota->click();
    EXPECT_EQ(ui.mensagens().size(), antes);
}

// The preview cannot be computed: the user still gets the question, and the list tells
// the outcome.
TEST_F(AbaRoteirizados, PreviaQueFalhaAindaPergunta)
{
    abre();
    selecionaRetorno(comArquivo);
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos(numeric, numeric, boolean)"
              " RENAME TO efeitos_fora");
    ui.enfileiraResposta(Resposta::Nao);
    aba->btnExcluirRota->click();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_FALSE(previas.at(0).falha.isEmpty());
    EXPECT_EQ(ui.textos(), QStringList({ retorno::perguntaDesfazer() }));
    EXPECT_EQ(listados(), QList<qlonglong>({ comArquivo, semArquivo }));
}

TEST_F(AbaRoteirizados, ProcessarRetornoReabreALista)
{
    abre();
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = NULL");
    db().exec("DELETE FROM norax_ven.retorno_roteirizador_pedido");
    QTemporaryDir dir;
    const QString caminho = dir.filePath("SEGUNDO.TXT");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(arquivoFixo("roadnet_limpo.txt"));
    f.close();
    ui::ligaProcessarRetorno(*janela, [&](TF_IntegracaoPedidosRoteirizacao&) {
        return std::optional<ui::ArquivoRetornoEscolhido>({ caminho, false });
    });
    ui.setRespostaPadrao(Resposta::Sim);
    janela->B_ProcessarRetornoClick();
    const qlonglong novo
        = db().scalar("SELECT max(id_retorno_roteirizador) FROM norax_ven.retorno_roteirizador"
                      " WHERE nome_arquivo = 'SEGUNDO.TXT'")
              .toLongLong();
    ASSERT_GT(novo, 0) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(listados(), QList<qlonglong>({ comArquivo, semArquivo, novo }));
}

} // namespace
} // namespace rot::test
