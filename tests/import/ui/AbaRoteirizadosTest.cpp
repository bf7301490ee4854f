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
#include "import/ui/DialogoPreviaDesfazer.h"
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

// Drives the console's tab through its own widgets over a seeded database, then checks the grid,
// the messages and the tables. The fixture leaves one imported run with a stored file and one
// without; abre builds the window, links the tab and runs the first search, so aba is null and
// rows can't be selected before it. Opened files and undo previews arrive through callbacks that
// only record them, while questions are answered from a queue in ui. The tests of the preview's
// table skip the console and build the dialog straight from a preview.
class AbaRoteirizados : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
        Importacao importacao(db());
        comArquivo = importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
        // A fatal failure here keeps the test body from running, so no test works with an id of 0.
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
        // The window was built on db(), so it is destroyed before the base class takes the
        // database down.
        janela.reset();
        DatabaseTest::TearDown();
    }
    void abre()
    {
        empresaCorrente(db(), kEmpresaRoadnet);
        janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(db());
        // The window keeps only this pointer. ui is declared before janela, so it also outlives
        // the window when the fixture is destroyed.
        janela->usaInteracao(&ui);
        aba = ui::ligaAbaRoteirizados(
            *janela, [this](const QString& c) { abertos << c; },
            [this](const retorno::PreviaDesfazer& p) { previas << p; });
        janela->show();
        QCoreApplication::processEvents();
        // The day comes from the database because the hand-made run is dated by the server's
        // clock; the test machine's date could differ and leave that run outside the range.
        const QDate hoje = db().scalar("SELECT current_date").toDate();
        rot::test::elemento<QDateEdit>(*janela, "edtDataInicial")->setDate(hoje);
        rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->setDate(hoje);
        rot::test::elemento<QTabWidget>(*janela, "pgPedidos")
            ->setCurrentWidget(rot::test::elemento<QWidget>(*janela, "tabPedidoRoteirizado"));
        janela->B_LocalizarClick();
    }
    // Call it after abre. An id that isn't listed leaves the current row as it was, which the
    // final check reports; that check ends only this helper, and the calling test goes on.
    void selecionaRetorno(qlonglong id)
    {
        const ModeloGrade& m = aba->cxGridRota->modelo();
        // The id is looked up in the source model, but the grid shows the filter over it, so the
        // index has to be mapped before it can become current.
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.valor(i, "ID_RETORNO_ROTEIRIZADOR").toLongLong() == id)
                aba->cxGridRota->setCurrentIndex(aba->cxGridRota->filtro().mapFromSource(m.index(i, 0)));
        ASSERT_EQ(aba->idAtual(), id);
    }
    // Reads the source model, not the filter, so the ids come in the order the search loaded them.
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
    // Paths handed over for opening, one for each time the tab asks; nothing is really opened.
    QStringList abertos;
    QList<retorno::PreviaDesfazer> previas;
    qlonglong comArquivo = 0;
    // Inserted with company 5, which has to be the company abre makes current for the search to
    // list this run.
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

    // The run without a file goes first, so the button is seen to change from disabled to enabled
    // as the row moves.
    selecionaRetorno(semArquivo);
    EXPECT_FALSE(aba->btnVisualizarArq->isEnabled());
    selecionaRetorno(comArquivo);
    // Fatal because click() does nothing on a disabled button, and no path would then be recorded.
    ASSERT_TRUE(aba->btnVisualizarArq->isEnabled());

    aba->btnVisualizarArq->click();
    ASSERT_EQ(abertos.size(), 1) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(abertos.at(0)).fileName(), "RETORNO.TXT");
    QFile f(abertos.at(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), arquivoFixo("roadnet_limpo.txt"));
    // Both read bits must be clear: owner-only permissions give 0, while a file readable by group
    // and others would give 0x0044.
    EXPECT_EQ((f.permissions() & (QFile::ReadOther | QFile::ReadGroup)).toInt(), 0);
    f.close();
    // The recorded path is a real file written by the tab, and the test has to remove it itself.
    QFile::remove(abertos.at(0));

    // Another company: the next search lists its runs (none).
    db().exec("UPDATE norax_ven.retorno_roteirizador SET codigo_empresa = 3");
    janela->B_LocalizarClick();
    EXPECT_TRUE(listados().isEmpty());
    // With no rows there is no current run, so the button must not stay enabled from the previous
    // selection.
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
    // Clicking the button blocks in the details window's own event loop. The zero timer is
    // therefore queued before the click: it fires inside that loop, copies what is shown and
    // closes the window, which lets the click return.
    const auto mostra = [&] {
        Visto v;
        QTimer::singleShot(0, [&] {
            ui::TF_RoteirizadosDetalhes* d = aba->detalhes;
            // An empty tree has no item 0, so its children are asked for only when there is a
            // top-level row.
            v = { d->windowTitle(), d->lblRetorno->text(), d->cxGridPedidos->topLevelItemCount(),
                d->cxGridPedidos->topLevelItemCount() ? d->cxGridPedidos->topLevelItem(0)->childCount() : 0,
                d->cxGridPedidos->isColumnHidden(1) };
            // Without this the window would stay open and the test would never get past the click.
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
    // The layout was changed in the database behind the open console, so the company box's handler
    // runs before the details are shown again.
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
    // Queued before the click because the question is asked, and must be answered, while the click
    // is still running.
    ui.enfileiraResposta(Resposta::Sim);
    aba->btnExcluirRota->click();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas.at(0).chaves("PEDIDO"), QList<qlonglong>({ 501, 502, 503 }));
    // Comparing the whole list also proves that no other message appeared between the question and
    // the outcome.
    EXPECT_EQ(ui.textos(), QStringList({ retorno::perguntaDesfazer(), retorno::mensagemDesfeita() }));
    EXPECT_EQ(listados(), QList<qlonglong>({ semArquivo }));

    // An empty list: nothing happens.
    db().exec("DELETE FROM norax_ven.retorno_roteirizador");
    janela->B_LocalizarClick();
    // Messages from the first undo are still recorded, so only a change in the count would show a
    // new one.
    const qsizetype antes = ui.mensagens().size();
    aba->btnExcluirRota->click();
    EXPECT_EQ(ui.mensagens().size(), antes);
}

// The preview of the undo is a table: the counts on top, each romaneio with the orders
// it lets go under it, as the ERP computes them for this run.
TEST_F(AbaRoteirizados, PreviaDoDesfazerEmTabelaComAsContagens)
{
    const retorno::PreviaDesfazer previa = retorno::previaDesfazer(db(), comArquivo, kEmpresaRoadnet);
    ASSERT_TRUE(previa.falha.isEmpty()) << previa.falha.toStdString();
    const QList<qlonglong> romaneios = previa.chaves("ROMANEIO");
    ASSERT_FALSE(romaneios.isEmpty());
    ui::DialogoPreviaDesfazer d(previa, nullptr);
    EXPECT_EQ(d.lblContagem->text(),
        QStringLiteral("Este desfazer alcança %1 romaneio%2, 3 pedidos, 0 despesas de viagem e 0 documentos.")
            .arg(romaneios.size())
            .arg(romaneios.size() == 1 ? "" : "s"));
    ASSERT_NE(d.arvPrevia, nullptr);
    ASSERT_EQ(d.arvPrevia->topLevelItemCount(), romaneios.size());
    EXPECT_EQ(d.arvPrevia->headerItem()->text(0), "Romaneio");
    EXPECT_EQ(d.arvPrevia->headerItem()->text(4), "O que acontece");
    QStringList pedidos;
    // Row i must be the preview's romaneio i, so the table keeps the order of the effects.
    for (int i = 0; i < d.arvPrevia->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* romaneio = d.arvPrevia->topLevelItem(i);
        EXPECT_EQ(romaneio->text(0), QString::number(romaneios.at(i)));
        EXPECT_EQ(romaneio->text(2), "Romaneio");
        EXPECT_EQ(romaneio->text(4), "excluído");
        for (int k = 0; k < romaneio->childCount(); ++k) {
            EXPECT_EQ(romaneio->child(k)->text(0), ""); // its romaneio is the row above
            if (romaneio->child(k)->text(2) == "Pedido")
                pedidos << romaneio->child(k)->text(3);
        }
    }
    // The orders were gathered romaneio by romaneio. Sorting as text gives numeric order here
    // because each number has three digits.
    pedidos.sort();
    EXPECT_EQ(pedidos, QStringList({ "501", "502", "503" }));
}

// Expenses with their items and the documents let go sit under their romaneio, values in
// Brazilian format; a refused undo has no table, only its reason.
TEST(DialogoPreviaDesfazer, DespesasEDocumentosSobOSeuRomaneioERecusaEmPalavras)
{
    retorno::PreviaDesfazer previa;
    previa.existe = true;
    // The type is plain ASCII, but the detail can hold accents such as in "Pedágio", so it is read
    // as UTF-8.
    const auto efeito = [](const char* tipo, qlonglong romaneio, qlonglong chave, const char* detalhe,
                            const QVariant& valor = {}) {
        return retorno::EfeitoDesfazer { QString::fromLatin1(tipo), romaneio, chave,
            QString::fromUtf8(detalhe), valor };
    };
    // Both romaneios come before their dependents, so rows can only be placed by romaneio number.
    // RETORNO gets no row, and COLUNA has none of its own: it adds "limpa ordem de carregamento"
    // to the row of order 301.
    previa.efeitos = { efeito("RETORNO", 0, 9, ""), efeito("ROMANEIO", 71, 71, "ABC1D23"),
        efeito("ROMANEIO", 72, 72, ""), efeito("PEDIDO", 71, 301, "Enviados"),
        efeito("COLUNA", 71, 301, "ORDEM_CARREGAMENTO"), efeito("PEDIDO", 72, 302, "Pendentes"),
        efeito("DESPESA", 71, 880, ""),
        efeito("ITEM_DESPESA", 71, 881, "Pedágio", QVariant::fromValue(Decimal::deTexto("1234.5"))),
        efeito("NOTA_FISCAL", 72, 55, "77 série 1") };
    ui::DialogoPreviaDesfazer d(previa, nullptr);
    // The expense item 881 is not counted apart from its expense 880, and the invoice counts as
    // the one document.
    EXPECT_EQ(d.lblContagem->text(),
        QStringLiteral("Este desfazer alcança 2 romaneios, 2 pedidos, 1 despesa de viagem e 1 documento."));
    ASSERT_NE(d.arvPrevia, nullptr);
    ASSERT_EQ(d.arvPrevia->topLevelItemCount(), 2);
    // Flattens romaneio i and its children into one text per row, six columns joined by bars, so a
    // misplaced value shows up as well as a wrong one.
    const auto linhas = [&](int i) {
        QStringList out;
        const QTreeWidgetItem* r = d.arvPrevia->topLevelItem(i);
        out << QStringList({ r->text(0), r->text(1), r->text(2), r->text(3), r->text(4), r->text(5) })
                   .join('|');
        for (int k = 0; k < r->childCount(); ++k) {
            const QTreeWidgetItem* f = r->child(k);
            out << QStringList({ f->text(0), f->text(1), f->text(2), f->text(3), f->text(4), f->text(5) })
                       .join('|');
        }
        return out;
    };
    // Child rows leave the first two columns empty, hence the leading bars. The item's value
    // 1234.5 becomes 1.234,50, and its detail goes before "excluído".
    EXPECT_EQ(linhas(0),
        QStringList({ "71|ABC1D23|Romaneio|71|excluído|",
            "||Pedido|301|sai do romaneio e vai para a lista Enviados; limpa ordem de carregamento|",
            "||Despesa de viagem|880|excluída|", "||Item de despesa|881|Pedágio, excluído|1.234,50" }));
    // Romaneio 72 has no plate, so its second column is empty. The invoice shows its detail, "77
    // série 1", in place of its key 55.
    EXPECT_EQ(linhas(1),
        QStringList(
            { "72||Romaneio|72|excluído|", "||Pedido|302|sai do romaneio e vai para a lista Pendentes|",
                "||Nota fiscal|77 série 1|desvinculado do romaneio|" }));

    retorno::PreviaDesfazer recusada;
    recusada.existe = true;
    recusada.recusada = true;
    recusada.motivos = { QStringLiteral("Romaneio 71 já foi expedido.") };
    ui::DialogoPreviaDesfazer r(recusada, nullptr);
    EXPECT_EQ(r.arvPrevia, nullptr);
    EXPECT_EQ(r.lblContagem->text(),
        QStringLiteral("O ERP recusará desfazer esta rota:\n  Romaneio 71 já foi expedido."));
}

// The preview cannot be computed: the user still gets the question, and the list tells
// the outcome.
TEST_F(AbaRoteirizados, PreviaQueFalhaAindaPergunta)
{
    abre();
    selecionaRetorno(comArquivo);
    // Renamed only after the run is selected, so the console opens and lists normally and just the
    // preview's call fails.
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos(numeric, numeric, boolean)"
              " RENAME TO efeitos_fora");
    ui.enfileiraResposta(Resposta::Nao);
    aba->btnExcluirRota->click();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_FALSE(previas.at(0).falha.isEmpty());
    // The failure travels in the preview's falha and raises no message of its own; the question is
    // the only text.
    EXPECT_EQ(ui.textos(), QStringList({ retorno::perguntaDesfazer() }));
    EXPECT_EQ(listados(), QList<qlonglong>({ comArquivo, semArquivo }));
}

TEST_F(AbaRoteirizados, ProcessarRetornoReabreALista)
{
    abre();
    // The first import already tied these orders to romaneios. The links and the run's order rows
    // are cleared so the same content can be imported again, while both earlier runs stay listed.
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = NULL");
    db().exec("DELETE FROM norax_ven.retorno_roteirizador_pedido");
    QTemporaryDir dir;
    const QString caminho = dir.filePath("SEGUNDO.TXT");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(arquivoFixo("roadnet_limpo.txt"));
    // Closing flushes the content to disk before the import reads the file by its path.
    f.close();
    // Stands in for the file choice, so no dialog waits for a user.
    ui::ligaProcessarRetorno(*janela, [&](TF_IntegracaoPedidosRoteirizacao&) {
        return std::optional<ui::ArquivoRetornoEscolhido>({ caminho, false });
    });
    // A default answer, not a queued one, so the test does not depend on how many questions the
    // import asks.
    ui.setRespostaPadrao(Resposta::Sim);
    janela->B_ProcessarRetornoClick();
    // max() yields a null when no such run exists, which converts to 0 and fails the check below
    // with the messages shown.
    const qlonglong novo
        = db().scalar("SELECT max(id_retorno_roteirizador) FROM norax_ven.retorno_roteirizador"
                      " WHERE nome_arquivo = 'SEGUNDO.TXT'")
              .toLongLong();
    ASSERT_GT(novo, 0) << ui.textos().join('\n').toStdString();
    // The test never searches again after the import, so the new run can be here only if
    // processing reloaded the list.
    EXPECT_EQ(listados(), QList<qlonglong>({ comArquivo, semArquivo, novo }));
}

} // namespace
} // namespace rot::test
