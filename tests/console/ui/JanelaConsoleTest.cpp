// The console window, offscreen, against a test database: what each planner shows,
// the page rules, searches, ticks and their key lists, colours, spreadsheet and print.
#include "console/DadosConsole.h"
#include "support/ElementoJanela.h"

#include "common/db/Database.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"
#include "console/LinhasDaGrade.h"
#include "console/ListasChaves.h"
#include "console/ui/CabecalhoFiltro.h"
#include "console/ui/CaixaEmpresa.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/ImpressaoGrade.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace rot;
using rot::ui::GradeConsole;
using rot::ui::TF_IntegracaoPedidosRoteirizacao;

namespace
{

class JanelaConsole : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        test::cadastroConsole(db());
    }
    void TearDown() override
    {
        janela.reset();
        test::DatabaseTest::TearDown();
    }

    TF_IntegracaoPedidosRoteirizacao& abre(int empresa)
    {
        test::empresaCorrente(db(), empresa);
        janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(db());
        janela->usaInteracao(&interacao);
        janela->show();
        QCoreApplication::processEvents();
        return *janela;
    }

    // The user picks another company in the box.
    void escolheEmpresa(int empresa)
    {
        QComboBox* box = rot::test::elemento<QComboBox>(*janela, "cmbEmpresa");
        const int indice = box->findData(empresa);
        ASSERT_GE(indice, 0) << "company " << empresa << " is not in the box";
        box->setCurrentIndex(indice);
        emit box->activated(indice);
        QCoreApplication::processEvents(); // the toolbar lays its buttons out again
    }

    void localiza(QWidget* aba)
    {
        rot::test::elemento<QTabWidget>(*janela, "pgPedidos")->setCurrentWidget(aba);
        rot::test::elemento<QToolButton>(*janela, "B_Localizar")->click();
    }

    static bool abaVisivel(QTabWidget* abas, QWidget* aba) { return abas->isTabVisible(abas->indexOf(aba)); }

    static QList<qlonglong> numeros(const ModeloGrade& lista, const char* campo, bool somenteMarcados = false)
    {
        QList<qlonglong> out;
        for (int i = 0; i < lista.totalLinhas(); ++i)
            if (!somenteMarcados || lista.marcado(i))
                out << lista.valor(i, QString::fromLatin1(campo)).toLongLong();
        return out;
    }

    QList<qlonglong> chave(int chave)
    {
        const Result r = db().exec(
            QStringLiteral("SELECT NUMERO FROM NORAX.CLAUSULA_IN WHERE CHAVE = :c ORDER BY NUMERO"),
            { { QStringLiteral("c"), chave } });
        QList<qlonglong> out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toLongLong();
        return out;
    }

    // A click on the row's check box.
    static void clicaMarca(GradeConsole& grade, qlonglong chave, const char* campo)
    {
        const ModeloGrade& m = grade.modelo();
        for (int i = 0; i < m.totalLinhas(); ++i)
            if (m.valor(i, QString::fromLatin1(campo)).toLongLong() == chave) {
                const QModelIndex celula = grade.filtro().mapFromSource(m.index(i, m.colunaMarcacao()));
                grade.scrollTo(celula);
                QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, grade.visualRect(celula).center());
            }
    }

    InteracaoRoteirizada interacao;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> janela;
};

// --- what each planner shows ---

struct CasoJanela {
    const char* nome;
    QVariant layout;
    const char* titulo;
    bool retorno, roteirizados, cargaInicial;
    const char* gerar;
    const char* cargaVeiculos;
    bool idRavex;
    bool produtos, veiculos, clientes; // initial-load tabs after show
};

void PrintTo(const CasoJanela& c, std::ostream* os)
{
    *os << c.nome;
}

const CasoJanela casosJanela[] = {
    { "nulo", QVariant(), "Integração Roteirização", false, false, false, "&Gerar", "Gerar Carga", false,
        true, true, true },
    { "zero", 0, "Integração Roteirização", false, false, false, "&Gerar", "Gerar Carga", false, true, true,
        true },
    { "generico", 1, "Integração Pedidos Roteirizador", false, false, false, "&Gerar", "Gerar Carga", false,
        true, true, true },
    { "visilog", 2, "Integração Pedidos - Visilog", true, true, false, "&Gerar", "Gerar Carga", false, true,
        true, true },
    { "pathfind", 3, "Integração Pedidos Pathfind", true, true, true, "&Gerar", "Gerar Carga", false, true,
        true, true },
    { "ravex", 4, "Integração Pedidos Ravex 2.0", true, true, true, "Enviar", "Enviar", true, false, true,
        false },
    { "roadnet", 5, "Integração Pedidos Roadnet", true, true, true, "&Gerar", "Gerar Carga", false, true,
        true, true },
    { "seis", 6, "Integração Roteirização", false, false, false, "&Gerar", "Gerar Carga", false, true, true,
        true },
};

class JanelaPorLayout : public JanelaConsole, public ::testing::WithParamInterface<CasoJanela>
{
};

} // namespace

TEST_P(JanelaPorLayout, AbreComTituloAbasEBotoesDoRoteirizador)
{
    const CasoJanela& c = GetParam();
    test::empresaConsole(db(), 1, c.layout);
    auto& j = abre(1);

    EXPECT_EQ(j.windowTitle(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(rot::test::elemento<QToolButton>(j, "B_ProcessarRetorno")->isVisible(), c.retorno);
    EXPECT_TRUE(rot::test::elemento<QToolButton>(j, "B_Localizar")->isVisible());
    EXPECT_TRUE(rot::test::elemento<QToolButton>(j, "B_Gerar")->isVisible());
    EXPECT_EQ(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgPedidos"),
                  rot::test::elemento<QWidget>(j, "tabPedidoRoteirizado")),
        c.roteirizados);
    EXPECT_EQ(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgPrincipal"),
                  rot::test::elemento<QWidget>(j, "tbCargaInicial")),
        c.cargaInicial);
    EXPECT_EQ(rot::test::elemento<QToolButton>(j, "B_Gerar")->text(), QString::fromUtf8(c.gerar));
    EXPECT_EQ(
        rot::test::elemento<QPushButton>(j, "btnCargaVeiculos")->text(), QString::fromUtf8(c.cargaVeiculos));
    EXPECT_EQ(rot::test::elemento<GradeConsole>(j, "cxGridDBTableView1")
                  ->colunaVisivel(QStringLiteral("ID_INTEGRACAO_RAVEX")),
        c.idRavex);
    EXPECT_EQ(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"),
                  rot::test::elemento<QWidget>(j, "tbProdutos")),
        c.produtos);
    EXPECT_EQ(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"),
                  rot::test::elemento<QWidget>(j, "tbVeiculos")),
        c.veiculos);
    EXPECT_EQ(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"),
                  rot::test::elemento<QWidget>(j, "tbCargaClientes")),
        c.clientes);

    // the state every show ends in
    EXPECT_EQ(rot::test::elemento<QTabWidget>(j, "pgPrincipal")->currentWidget(),
        rot::test::elemento<QWidget>(j, "tabPedidos"));
    EXPECT_EQ(rot::test::elemento<QTabWidget>(j, "pgPedidos")->currentWidget(),
        rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    EXPECT_FALSE(rot::test::elemento<QWidget>(j, "pnlProgressBar")->isVisible());
    EXPECT_EQ(j.empresaSelecionada(), 1);
    EXPECT_EQ(rot::test::elemento<QComboBox>(j, "cmbEmpresa")->currentText(), " 01 - Empresa 1 Ltda");
    for (const ModeloGrade* lista : { &j.Q_Pedidos(), &j.Q_PedidosInconsistente(), &j.Q_PedidosEnviados(),
             &j.qryProdutos(), &j.qryVeiculos(), &j.Q_CargaIinicialCliente() })
        EXPECT_FALSE(lista->aberto());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "edtDataInicial")->date(), hoje.addDays(-30));
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "edtDataFinal")->date(), hoje);
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "cxDtInicialCargaDados")->date(), hoje.addDays(-360));
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "cxDtFinalCargaDados")->date(), hoje);
}

INSTANTIATE_TEST_SUITE_P(Codigos, JanelaPorLayout, ::testing::ValuesIn(casosJanela),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(JanelaConsole, BotoesEToolbarComLegendasEDicas)
{
    test::empresaConsole(db(), 1, 3);
    auto& j = abre(1);
    struct Caso {
        QAbstractButton* botao;
        const char* nome;
        const char* texto;
        const char* dica;
    } casos[] = {
        { rot::test::elemento<QToolButton>(j, "B_Localizar"), "B_Localizar", "&Localizar",
            "Localizar Pedidos" },
        { rot::test::elemento<QToolButton>(j, "B_Gerar"), "B_Gerar", "&Gerar", "Gerar Arquivo Exportação" },
        { rot::test::elemento<QToolButton>(j, "B_Previa"), "B_Previa", "P&révia",
            "Ver os arquivos que \"Gerar\" gravaria, sem gravar nada" },
        { rot::test::elemento<QToolButton>(j, "B_ProcessarRetorno"), "B_ProcessarRetorno",
            "&Processar Retorno", "Processar Arquivo de Retorno" },
        { rot::test::elemento<QPushButton>(j, "b_SelecionarTodos"), "b_SelecionarTodos", "Selecionar Todos",
            "" },
        { rot::test::elemento<QPushButton>(j, "b_InverterSelecaoEnviados"), "b_InverterSelecaoEnviados",
            "Inverter Seleção", "" },
        { rot::test::elemento<QPushButton>(j, "btnExportaExcel"), "btnExportaExcel",
            "Gerar arquivo de Conferência no Excel", "" },
        { rot::test::elemento<QPushButton>(j, "SpeedButton1"), "SpeedButton1",
            "Gerar arquivo de Conferência no Excel", "" },
        { rot::test::elemento<QPushButton>(j, "SpeedButton3"), "SpeedButton3", "Imprimir", "" },
        { rot::test::elemento<QPushButton>(j, "SpeedButton2"), "SpeedButton2", "Gerar Carga", "" },
        { rot::test::elemento<QPushButton>(j, "btnDesmarcarTodosVeiculos"), "btnDesmarcarTodosVeiculos",
            "Desmarcar Todos", "" },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.botao->objectName(), c.nome);
        EXPECT_EQ(c.botao->text(), QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_EQ(c.botao->toolTip(), QString::fromUtf8(c.dica)) << c.nome;
    }
    // toolbar order after B_Sair
    QStringList ordem;
    for (QAction* a : j.ToolBar1->actions())
        if (auto* w = j.ToolBar1->widgetForAction(a))
            ordem << w->objectName();
    EXPECT_EQ(ordem, (QStringList { "B_Sair", "B_Localizar", "B_Gerar", "B_Previa", "B_ProcessarRetorno" }));

    QStringList titulos;
    for (int c = 0; c < rot::test::elemento<GradeConsole>(j, "cxGridPendentes")->model()->columnCount(); ++c)
        if (!rot::test::elemento<GradeConsole>(j, "cxGridPendentes")->isColumnHidden(c))
            titulos << rot::test::elemento<GradeConsole>(j, "cxGridPendentes")
                           ->model()
                           ->headerData(c, Qt::Horizontal)
                           .toString();
    EXPECT_EQ(titulos,
        (QStringList { "", "Pedido", "Romaneio", "Razão Social", "Nome Fantasia", "Bairro", "Cidade",
            "Vendedor", "Emissão", "Entrega", "Peso", "Volumes", "Região Venda" }));
}

// --- pages ---

TEST_F(JanelaConsole, RoadnetAoEntrarNaCargaInicialTrocaAsAbasEAbreOsProdutos)
{
    test::empresaConsole(db(), 5, 5);
    auto& j = abre(5);
    // the show switched pages from code: nothing of the user's change ran
    EXPECT_TRUE(abaVisivel(
        rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), rot::test::elemento<QWidget>(j, "tbVeiculos")));
    EXPECT_FALSE(j.qryProdutos().aberto());

    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    EXPECT_TRUE(abaVisivel(
        rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), rot::test::elemento<QWidget>(j, "tbProdutos")));
    EXPECT_FALSE(abaVisivel(
        rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), rot::test::elemento<QWidget>(j, "tbVeiculos")));
    EXPECT_TRUE(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"),
        rot::test::elemento<QWidget>(j, "tbCargaClientes")));
    EXPECT_EQ(rot::test::elemento<QTabWidget>(j, "pgCargaInicial")->currentWidget(),
        rot::test::elemento<QWidget>(j, "tbProdutos"));
    EXPECT_EQ(numeros(j.qryProdutos(), "CODIGO_GRUPO"), (QList<qlonglong> { 10, 20 }));
    EXPECT_FALSE(j.qryVeiculos().aberto());

    // back on "Pedidos" the pending tab is active again
    rot::test::elemento<QTabWidget>(j, "pgPedidos")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tabPedidoEnviado"));
    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tabPedidos"));
    EXPECT_EQ(rot::test::elemento<QTabWidget>(j, "pgPedidos")->currentWidget(),
        rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
}

TEST_F(JanelaConsole, PathFindMantemAsTresAbasEAbreCadaListaAoMostrarSuaAba)
{
    test::empresaConsole(db(), 3, 3);
    test::veiculo(db(), 7, QStringLiteral("ABC1D23"));
    test::veiculo(db(), 8, QStringLiteral("XYZ9K87"), false);
    auto& j = abre(3);
    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    for (QWidget* aba :
        { rot::test::elemento<QWidget>(j, "tbProdutos"), rot::test::elemento<QWidget>(j, "tbVeiculos"),
            rot::test::elemento<QWidget>(j, "tbCargaClientes") })
        EXPECT_TRUE(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), aba));
    rot::test::elemento<QTabWidget>(j, "pgCargaInicial")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbVeiculos"));
    EXPECT_EQ(numeros(j.qryVeiculos(), "CODIGO"), (QList<qlonglong> { 7 })); // the inactive one is left out
    EXPECT_FALSE(rot::test::elemento<GradeConsole>(j, "cxGridDBTableView1")
                     ->colunaVisivel(QStringLiteral("ID_INTEGRACAO_RAVEX")));
}

TEST_F(JanelaConsole, RavexDepoisPathFindMantemEnviarESoVeiculosMasCarregaPeloNovoLayout)
{
    test::empresaConsole(db(), 4, 4);
    test::empresaConsole(db(), 3, 3);
    test::empresaConsole(db(), 1, 1);
    test::veiculo(db(), 7, QStringLiteral("ABC1D23"), true, QStringLiteral("R-77"));
    auto& j = abre(4);
    EXPECT_EQ(j.decisaoGerar(), AcaoGerar::EnviaPedidoMonitoramento);
    EXPECT_EQ(j.layoutRoteirizador().cargaVeiculos(), CargaInicial::EnvioMonitoramento);

    escolheEmpresa(3);
    EXPECT_EQ(j.empresaSelecionada(), 3);
    EXPECT_EQ(j.layoutRoteirizador().codigo(), 3);
    EXPECT_EQ(j.windowTitle(), "Integração Pedidos Ravex 2.0");
    EXPECT_EQ(rot::test::elemento<QToolButton>(j, "B_Gerar")->text(), "Enviar");
    EXPECT_EQ(j.decisaoGerar(), AcaoGerar::EnviaPedidoMonitoramento);
    EXPECT_TRUE(rot::test::elemento<QToolButton>(j, "B_ProcessarRetorno")->isVisible());
    EXPECT_TRUE(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgPrincipal"),
        rot::test::elemento<QWidget>(j, "tbCargaInicial")));
    EXPECT_FALSE(abaVisivel(
        rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), rot::test::elemento<QWidget>(j, "tbProdutos")));
    EXPECT_TRUE(abaVisivel(
        rot::test::elemento<QTabWidget>(j, "pgCargaInicial"), rot::test::elemento<QWidget>(j, "tbVeiculos")));
    EXPECT_FALSE(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgCargaInicial"),
        rot::test::elemento<QWidget>(j, "tbCargaClientes")));
    EXPECT_EQ(rot::test::elemento<QPushButton>(j, "btnCargaVeiculos")->text(), "Enviar");
    EXPECT_EQ(j.layoutRoteirizador().cargaVeiculos(), CargaInicial::RemessaPadrao);

    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    EXPECT_EQ(rot::test::elemento<QTabWidget>(j, "pgCargaInicial")->currentWidget(),
        rot::test::elemento<QWidget>(j, "tbVeiculos"));
    ASSERT_TRUE(j.qryVeiculos().aberto());
    EXPECT_TRUE(rot::test::elemento<GradeConsole>(j, "cxGridDBTableView1")
                    ->colunaVisivel(QStringLiteral("ID_INTEGRACAO_RAVEX")));
    EXPECT_EQ(j.qryVeiculos().valor(0, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString(), "R-77");

    // a company the user picks later re-evaluates only the three visibility rules
    escolheEmpresa(1);
    EXPECT_FALSE(rot::test::elemento<QToolButton>(j, "B_ProcessarRetorno")->isVisible());
    EXPECT_FALSE(abaVisivel(rot::test::elemento<QTabWidget>(j, "pgPedidos"),
        rot::test::elemento<QWidget>(j, "tabPedidoRoteirizado")));
}

// --- searches ---

TEST_F(JanelaConsole, LocalizarAbreAListaDaAbaAtivaComAEmpresaEOPeriodo)
{
    test::empresaConsole(db(), 1, 3);
    test::empresaConsole(db(), 2, 3);
    test::pedido(db(), { .numero = 101 });
    test::pedido(db(), { .numero = 102, .diasAtras = 40 }); // before the period
    test::pedido(db(), { .numero = 103, .sintegra = QStringLiteral("B") });
    test::pedido(db(), { .numero = 104 });
    test::enviado(db(), 104, QStringLiteral("REMESSA_PEDIDO-01.txt"));
    test::pedido(db(), { .numero = 501, .empresa = 2 });
    auto& j = abre(1);

    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 101 }));
    EXPECT_FALSE(j.Q_PedidosEnviados().aberto());
    localiza(rot::test::elemento<QWidget>(j, "tabPedidosInconsistente"));
    EXPECT_EQ(numeros(j.Q_PedidosInconsistente(), "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 103 }));
    EXPECT_EQ(j.Q_PedidosInconsistente().valor(0, QStringLiteral("SITUACAO_SINTEGRA")).toString(),
        "Bloqueado na SEFAZ");
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoEnviado"));
    EXPECT_EQ(numeros(j.Q_PedidosEnviados(), "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 104 }));

    // a wider period on the next search
    rot::test::elemento<QDateEdit>(j, "edtDataInicial")->setDate(QDate::currentDate().addDays(-45));
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 101, 102 }));

    // another company: every list of the one before closes, ticks with it, until the
    // next search lists the new company's
    j.Q_Pedidos().defineMarca(0, true);
    escolheEmpresa(2);
    for (const ModeloGrade* lista : { &j.Q_Pedidos(), &j.Q_PedidosInconsistente(), &j.Q_PedidosEnviados() }) {
        EXPECT_FALSE(lista->aberto());
        EXPECT_EQ(lista->totalLinhas(), 0);
    }
    rot::test::elemento<QToolButton>(j, "B_Localizar")->click();
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 501 }));
    EXPECT_FALSE(j.Q_Pedidos().marcado(0));
    EXPECT_FALSE(j.Q_PedidosEnviados().aberto());
    EXPECT_TRUE(interacao.mensagens().isEmpty());
}

TEST_F(JanelaConsole, LocalizarNosRoteirizadosENaCargaInicialNaoAbreListaDePedidos)
{
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 101, .cliente = 11 });
    auto& j = abre(1);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoRoteirizado"));
    EXPECT_FALSE(j.Q_Pedidos().aberto());

    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    rot::test::elemento<QTabWidget>(j, "pgCargaInicial")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaClientes"));
    rot::test::elemento<QToolButton>(j, "B_Localizar")->click();
    EXPECT_FALSE(j.Q_Pedidos().aberto());
    EXPECT_EQ(numeros(j.Q_CargaIinicialCliente(), "CODIGO_CLIENTE"), (QList<qlonglong> { 11, 11 }));
}

// The session's company is not one the user may see: the box stays empty, and the window
// says why instead of opening without a word.
TEST_F(JanelaConsole, EmpresaDaSessaoSemAcessoDizPorQue)
{
    test::empresaConsole(db(), 1, 3);
    test::empresaConsole(db(), 2, 3);
    db().exec("DELETE FROM NORAX.USUARIO_EMPRESA");
    db().exec("INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (current_user, 1)");

    auto& semAcesso = abre(2);
    EXPECT_EQ(semAcesso.empresaSelecionada(), 0);
    EXPECT_EQ(rot::test::elemento<QComboBox>(semAcesso, "cmbEmpresa")->count(), 1);
    ASSERT_EQ(interacao.mensagens().size(), 1);
    EXPECT_EQ(interacao.mensagens()[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(interacao.mensagens()[0].texto,
        "O usuário não tem acesso à empresa 2. Escolha outra empresa ou peça"
        " acesso ao administrador.");

    // a company the user may see opens without a word
    janela.reset();
    auto& comAcesso = abre(1);
    EXPECT_EQ(comAcesso.empresaSelecionada(), 1);
    EXPECT_EQ(interacao.mensagens().size(), 1);
}

// --- ticks ---

TEST_F(JanelaConsole, SelecionarTodosRespeitaOFiltroEAsChavesSaoAsLinhasMarcadasExibidas)
{
    test::empresaConsole(db(), 1, 3);
    for (qlonglong n : { 101, 102, 201, 202 })
        test::pedido(db(), { .numero = n });
    auto& j = abre(1);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    GradeConsole& grade = *rot::test::elemento<GradeConsole>(j, "cxGridPendentes");
    ASSERT_EQ(grade.filtro().rowCount(), 4);

    clicaMarca(grade, 202, "SEQUENCIAL_PEDIDO");
    clicaMarca(grade, 201, "SEQUENCIAL_PEDIDO");
    clicaMarca(grade, 202, "SEQUENCIAL_PEDIDO"); // a second click unticks
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO", true), (QList<qlonglong> { 201 }));
    grade.cabecalho()
        .editor(grade.modelo().coluna(QStringLiteral("SEQUENCIAL_PEDIDO")))
        ->setText(QStringLiteral("10"));
    ASSERT_EQ(grade.filtro().rowCount(), 2);

    rot::test::elemento<QPushButton>(j, "b_SelecionarTodos")->click();
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO", true), (QList<qlonglong> { 101, 102, 201 }));
    // an operation works on the ticked rows the grid shows: 201 is ticked but filtered out
    const LinhasGrade linhas = j.linhasSelecionadas(grade);
    EXPECT_EQ(chavesDe(linhas, "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 101, 102 }));
    EXPECT_EQ(GravaPedidosSelecionados(db(), linhas), 2);
    EXPECT_EQ(chave(1), (QList<qlonglong> { 101, 102 }));

    rot::test::elemento<QPushButton>(j, "b_InverterSelecao")->click();
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO", true), (QList<qlonglong> { 201 }));
    rot::test::elemento<QPushButton>(j, "b_DesmarcarTodos")->click();
    EXPECT_EQ(numeros(j.Q_Pedidos(), "SEQUENCIAL_PEDIDO", true), (QList<qlonglong> { 201 }));

    // a new search clears every tick; the filter stays
    rot::test::elemento<QToolButton>(j, "B_Localizar")->click();
    EXPECT_TRUE(j.Q_Pedidos().linhasMarcadas().isEmpty());
    EXPECT_EQ(grade.filtro().rowCount(), 2);
    EXPECT_EQ(GravaPedidosSelecionados(db(), j.linhasSelecionadas(grade)), 0);
    EXPECT_TRUE(chave(1).isEmpty());
    EXPECT_TRUE(interacao.mensagens().isEmpty());
}

TEST_F(JanelaConsole, GradesDaCargaInicialMarcamComProgressoEGravamAsChaves)
{
    test::empresaConsole(db(), 3, 3);
    test::veiculo(db(), 7, QStringLiteral("ABC1D23"));
    test::veiculo(db(), 9, QStringLiteral("DEF4G56"));
    auto& j = abre(3);
    rot::test::elemento<QTabWidget>(j, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbCargaInicial"));
    rot::test::elemento<QTabWidget>(j, "pgCargaInicial")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbProdutos"));
    GradeConsole& produtos = *rot::test::elemento<GradeConsole>(j, "cxGridDBTableView2");
    produtos.cabecalho()
        .editor(produtos.modelo().coluna(QStringLiteral("GRUPO")))
        ->setText(QStringLiteral("suco"));

    rot::test::elemento<QPushButton>(j, "btnSelecionarTodosProdutos")->click();
    EXPECT_EQ(numeros(j.qryProdutos(), "CODIGO_GRUPO", true), (QList<qlonglong> { 20 }));
    EXPECT_EQ(interacao.progresso().value(0), "inicia 1 Selecionando registros..."); // one row shown
    EXPECT_EQ(interacao.progresso().constLast(), "termina");
    EXPECT_FALSE(rot::test::elemento<QWidget>(j, "pnlProgressBar")->isVisible());
    EXPECT_EQ(GravaProdutosSelecionados(db(), j.linhasSelecionadas(produtos)), 1);
    EXPECT_EQ(chave(3), (QList<qlonglong> { 2 }));
    EXPECT_EQ(chave(4), (QList<qlonglong> { 20 }));

    rot::test::elemento<QTabWidget>(j, "pgCargaInicial")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tbVeiculos"));
    rot::test::elemento<QPushButton>(j, "btnInverterSelecaoVeiculos")->click();
    EXPECT_EQ(interacao.progresso().filter(QStringLiteral("inicia")).constLast(),
        "inicia 2 Invertendo seleção de registros...");
    EXPECT_EQ(GravaVeiculosSelecionados(
                  db(), j.linhasSelecionadas(*rot::test::elemento<GradeConsole>(j, "cxGridDBTableView1"))),
        2);
    EXPECT_EQ(chave(2), (QList<qlonglong> { 7, 9 }));
    rot::test::elemento<QPushButton>(j, "btnDesmarcarTodosVeiculos")->click();
    EXPECT_EQ(GravaVeiculosSelecionados(
                  db(), j.linhasSelecionadas(*rot::test::elemento<GradeConsole>(j, "cxGridDBTableView1"))),
        0);
    EXPECT_TRUE(chave(2).isEmpty());
}

// --- colours ---

TEST_F(JanelaConsole, EnviadosCanceladosEReprovadosEmVermelhoEFormatosBrasileiros)
{
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 301, .quantidade = 1500 });
    test::pedido(db(), { .numero = 302, .situacao = QStringLiteral("C") });
    test::pedido(db(), { .numero = 303, .situacao = QStringLiteral("R") });
    for (qlonglong n : { 301, 302, 303 })
        test::enviado(db(), n, QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(n));
    auto& j = abre(1);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoEnviado"));
    const QAbstractItemModel* m = rot::test::elemento<GradeConsole>(j, "cxGridEnviados")->model();
    ASSERT_EQ(m->rowCount(), 3);
    const int pedido = j.Q_PedidosEnviados().coluna(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const auto cor = [&](int linha, int role) { return m->index(linha, pedido).data(role).value<QColor>(); };
    EXPECT_EQ(cor(0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(cor(1, Qt::ForegroundRole), QColor(Qt::red));
    EXPECT_EQ(cor(2, Qt::ForegroundRole), QColor(Qt::red));
    EXPECT_EQ(cor(0, Qt::BackgroundRole), QColor(Qt::white));
    EXPECT_EQ(cor(1, Qt::BackgroundRole), QColor(0xF1, 0xF0, 0xED));
    // a red row says why in its tooltip; a black one has none
    const auto dica = [&](int linha) { return m->index(linha, pedido).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(dica(0), "");
    EXPECT_EQ(dica(1), "Pedido cancelado.");
    EXPECT_EQ(dica(2), "Pedido reprovado.");

    const auto texto = [&](const char* campo) {
        return m->index(0, j.Q_PedidosEnviados().coluna(QString::fromLatin1(campo))).data().toString();
    };
    EXPECT_EQ(texto("TOTAL_PESO"), "750,00");
    EXPECT_EQ(texto("TOTAL_QTDE"), "1.500");
    EXPECT_EQ(texto("NOME_ARQUIVO"), "REMESSA_PEDIDO-301.txt");

    // the grid keeps the navy selection with white text, focused or not
    const QPalette p = rot::test::elemento<GradeConsole>(j, "cxGridEnviados")->palette();
    for (const auto grupo : { QPalette::Active, QPalette::Inactive }) {
        EXPECT_EQ(p.color(grupo, QPalette::Highlight), QColor(0x0A, 0x24, 0x6A));
        EXPECT_EQ(p.color(grupo, QPalette::HighlightedText), QColor(Qt::white));
    }
    EXPECT_EQ(rot::test::elemento<GradeConsole>(j, "cxGridEnviados")->font().family(), "Verdana");
    EXPECT_EQ(rot::test::elemento<GradeConsole>(j, "cxGridEnviados")->font().pointSize(), 8);
}

// "Arquivo" shows the file, not its folder; every red of a grid is told in a legend
// under it (and in the row's tooltip).
TEST_F(JanelaConsole, EnviadosArquivoPeloNomeELegendaDeCadaCor)
{
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 301 });
    test::pedido(db(), { .numero = 302, .situacao = QStringLiteral("C") });
    test::pedido(db(), { .numero = 303, .situacao = QStringLiteral("R") });
    test::enviado(
        db(), 301, QStringLiteral("/srv/roteirizador/exporta/empresa1/REMESSA_PEDIDO_20261218_101500.txt"));
    test::enviado(db(), 302, QStringLiteral("C:\\Roteirizador\\Saida\\Pedidos_20261217.xls"));
    test::enviado(db(), 303, QStringLiteral("API"));
    auto& j = abre(1);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoEnviado"));
    const QAbstractItemModel* m = rot::test::elemento<GradeConsole>(j, "cxGridEnviados")->model();
    ASSERT_EQ(m->rowCount(), 3);
    const int arquivo = j.Q_PedidosEnviados().coluna(QStringLiteral("NOME_ARQUIVO"));
    const auto celula = [&](int linha, int papel) { return m->index(linha, arquivo).data(papel).toString(); };
    EXPECT_EQ(celula(0, Qt::DisplayRole), "REMESSA_PEDIDO_20261218_101500.txt");
    EXPECT_EQ(
        celula(0, Qt::ToolTipRole), "/srv/roteirizador/exporta/empresa1/REMESSA_PEDIDO_20261218_101500.txt");
    EXPECT_EQ(celula(1, Qt::DisplayRole), "Pedidos_20261217.xls");
    EXPECT_TRUE(celula(1, Qt::ToolTipRole).startsWith("C:\\Roteirizador\\Saida\\Pedidos_20261217.xls"));
    EXPECT_EQ(celula(2, Qt::DisplayRole), "API");

    // Each colour the rows use other than black has its words in the tab's legend.
    struct Caso {
        const char* grade;
        const char* legenda;
        QStringList motivos;
    };
    const Caso casos[] = {
        { "cxGridEnviados", "lblLegendaEnviados", { "cancelado", "reprovado" } },
        { "cxGridPendentes", "lblLegendaPendentes", { "cancelado" } },
    };
    for (const Caso& c : casos) {
        const auto* legenda = rot::test::elemento<QLabel>(j, c.legenda);
        for (const QString& motivo : c.motivos)
            EXPECT_TRUE(legenda->text().contains(motivo))
                << c.legenda << ": " << legenda->text().toStdString();
        const QAbstractItemModel* grade = rot::test::elemento<GradeConsole>(j, c.grade)->model();
        for (int i = 0; i < grade->rowCount(); ++i) {
            const QColor cor = grade->index(i, 1).data(Qt::ForegroundRole).value<QColor>();
            if (cor != QColor(Qt::black)) {
                EXPECT_TRUE(legenda->text().contains(QStringLiteral("color: %1;").arg(cor.name())))
                    << c.legenda << " lacks " << cor.name().toStdString();
            }
        }
    }
}

// Columns as wide as their content; the wide text columns take the spare width, and give
// it up first in a narrow window (their texts then end in "…").
TEST_F(JanelaConsole, ColunasPeloConteudoEAsLargasFicamComASobra)
{
    test::empresaConsole(db(), 1, 3);
    db().exec("UPDATE norax_fin.cliente SET razao_social = 'Mercearia e Padaria São José dos Campos do"
              " Interior Paulista Ltda' WHERE codigo_cliente = 10");
    test::pedido(db(), { .numero = 301 });
    test::pedido(db(), { .numero = 302, .cliente = 11 });
    auto& j = abre(1);
    auto* grade = rot::test::elemento<GradeConsole>(j, "cxGridPendentes");
    j.setWindowState(Qt::WindowNoState);
    j.resize(2600, 700);
    QCoreApplication::processEvents();
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    QCoreApplication::processEvents();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    const ModeloGrade& m = grade->modelo();
    const auto largura
        = [&](const char* campo) { return grade->columnWidth(m.coluna(QString::fromLatin1(campo))); };
    const QFontMetrics fm(grade->font());
    const int nomeLongo = fm.horizontalAdvance(
        QStringLiteral("Mercearia e Padaria São José dos Campos do Interior Paulista Ltda"));

    int total = 0;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!grade->isColumnHidden(c))
            total += grade->columnWidth(c);
    EXPECT_EQ(total, grade->viewport()->width()); // no spare width left, none lacking
    EXPECT_GT(largura("RAZAO_SOCIAL"), nomeLongo);
    // "Região Venda" no wider than its caption or its texts need
    const int regiao = m.coluna(QStringLiteral("NOME"));
    const auto conteudo = [&](int c) {
        return qMax(grade->horizontalHeader()->sectionSizeHint(c),
            static_cast<const QAbstractItemView*>(grade)->sizeHintForColumn(c));
    };
    EXPECT_EQ(largura("NOME"), conteudo(regiao));

    // A narrow window: the name gives up width, "Região Venda" keeps what it needs.
    j.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_LT(largura("RAZAO_SOCIAL"), nomeLongo);
    EXPECT_EQ(largura("NOME"), conteudo(regiao));
    EXPECT_EQ(grade->textElideMode(), Qt::ElideRight);
}

// The current row is navy, but its tick's cell keeps the row's white: an empty box on
// navy would read as ticked.
TEST_F(JanelaConsole, LinhaAtualNaoPintaACelulaDaMarca)
{
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 301 });
    test::pedido(db(), { .numero = 302 });
    auto& j = abre(1);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    QCoreApplication::processEvents();
    auto* grade = rot::test::elemento<GradeConsole>(j, "cxGridPendentes");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    ASSERT_TRUE(grade->selectionModel()->isRowSelected(0, {}));
    const QImage foto = grade->viewport()->grab().toImage();
    const auto cor = [&](int coluna) {
        const QRect celula = grade->visualRect(grade->model()->index(0, coluna));
        return QColor(foto.pixel(celula.left() + 2, celula.top() + 2));
    };
    const int marca = grade->modelo().colunaMarcacao();
    EXPECT_EQ(cor(marca + 1), QColor(0x0A, 0x24, 0x6A)); // the current row
    EXPECT_EQ(cor(marca), QColor(Qt::white));
}

// A company's name the window has no room for ends in "…"; the tooltip gives it whole.
TEST(CaixaEmpresa, NomeSemEspacoTerminaEmReticencias)
{
    ui::CaixaEmpresa caixa;
    const QString nome = QStringLiteral("05 - Laticínios e Distribuidora Nordeste Ltda");
    caixa.addItem(nome, 5);
    caixa.resize(1000, caixa.sizeHint().height());
    EXPECT_EQ(caixa.textoExibido(), nome);
    caixa.resize(160, caixa.sizeHint().height());
    EXPECT_TRUE(caixa.textoExibido().endsWith(u'…')) << caixa.textoExibido().toStdString();
    EXPECT_TRUE(nome.startsWith(caixa.textoExibido().chopped(1)));
    EXPECT_EQ(caixa.toolTip(), nome);
}

// --- spreadsheet and print ---

TEST_F(JanelaConsole, ConferenciaNoExcelSoComAListaPreenchida)
{
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 101 });
    auto& j = abre(1);
    rot::test::elemento<QPushButton>(j, "btnExportaExcel")->click(); // the list was never searched
    EXPECT_TRUE(interacao.ultimoSeletor().isEmpty());

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("conferencia.xlsx"));
    interacao.enfileiraArquivo(arquivo);
    localiza(rot::test::elemento<QWidget>(j, "tabPedidoPendente"));
    rot::test::elemento<QPushButton>(j, "btnExportaExcel")->click();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "PK");
    EXPECT_EQ(interacao.textos(), (QStringList { "Exportação do grid concluída." }));
}

TEST_F(JanelaConsole, ImprimirSemInconsistentesAvisaEComInconsistentesAbreAVisualizacao)
{
    test::empresaConsole(db(), 1, 3);
    auto& j = abre(1);
    rot::test::elemento<QPushButton>(j, "SpeedButton3")->click();
    EXPECT_EQ(interacao.textos(),
        (QStringList { "ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão" }));
    EXPECT_EQ(j.findChild<QPrintPreviewDialog*>(), nullptr);

    test::pedido(db(), { .numero = 103, .sintegra = QStringLiteral("B") });
    localiza(rot::test::elemento<QWidget>(j, "tabPedidosInconsistente"));
    rot::test::elemento<QPushButton>(j, "SpeedButton3")->click();
    auto* preview = j.findChild<QPrintPreviewDialog*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
    auto* previa = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(previa, nullptr);
    EXPECT_EQ(previa->zoomMode(), QPrintPreviewWidget::FitToWidth);
    const QPageLayout pagina = preview->printer()->pageLayout();
    EXPECT_EQ(pagina.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(pagina.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(interacao.textos().size(), 1);
    preview->close();
}

TEST(ImpressaoGrade, ColunasAjustadasALarguraDaPagina)
{
    struct Caso {
        QList<double> naturais;
        double pagina;
        QList<double> esperado;
    } casos[] = {
        { { 100, 300, 0, 100 }, 1000, { 200, 600, 0, 200 } }, // room left: stretched in proportion
        { { 50, 400, 300 }, 600, { 50, 275, 275 } }, // too wide: the widest share what is left
        { { 80, 80, 500 }, 300, { 80, 80, 140 } },
        { { 0, 0 }, 100, { 50, 50 } },
    };
    for (const Caso& c : casos) {
        const QList<double> l = ui::ajustaLarguras(c.naturais, c.pagina);
        ASSERT_EQ(l.size(), c.esperado.size());
        for (qsizetype i = 0; i < l.size(); ++i)
            EXPECT_DOUBLE_EQ(l[i], c.esperado[i]) << i;
    }
}

// --- operations of later subsystems ---

TEST_F(JanelaConsole, OperacoesAindaSemRotinaAvisamQueNaoEstaoDisponiveis)
{
    test::empresaConsole(db(), 1, 1);
    auto& j = abre(1);
    const QString aviso = QStringLiteral("Operação ainda não disponível nesta versão.");

    rot::test::elemento<QToolButton>(j, "B_Gerar")->click();
    EXPECT_EQ(interacao.textos(), (QStringList { aviso }));
    rot::test::elemento<QTabWidget>(j, "pgPedidos")
        ->setCurrentWidget(rot::test::elemento<QWidget>(j, "tabPedidosInconsistente"));
    rot::test::elemento<QToolButton>(j, "B_Gerar")->click(); // no export from this tab
    EXPECT_EQ(interacao.textos().size(), 1);
    j.B_ProcessarRetornoClick(); // a planner without a return does nothing
    EXPECT_EQ(interacao.textos().size(), 1);
    rot::test::elemento<QPushButton>(j, "SpeedButton2")->click();
    EXPECT_EQ(interacao.textos().size(), 2);
    EXPECT_EQ(interacao.mensagens().constLast().tipo, TipoMensagem::Informacao);
}

// --- one language ---

// While the console is open, Qt's own dialogs speak Portuguese; closing it gives the
// host its texts back.
TEST_F(JanelaConsole, DialogosDoQtEmPortuguesEnquantoAJanelaExiste)
{
    const auto textoBotao = [](QMessageBox::StandardButton qual) {
        QMessageBox caixa(QMessageBox::Question, "t", "?", QMessageBox::Yes | QMessageBox::No);
        return caixa.button(qual)->text().remove(u'&');
    };
    const auto botoesDoSeletor = [] {
        QFileDialog seletor;
        seletor.setOption(QFileDialog::DontUseNativeDialog);
        seletor.setAcceptMode(QFileDialog::AcceptSave);
        QStringList textos;
        for (QAbstractButton* b : seletor.findChild<QDialogButtonBox*>()->buttons())
            textos << b->text().remove(u'&');
        textos.sort();
        return textos;
    };
    test::empresaConsole(db(), 1, 3);
    ASSERT_EQ(textoBotao(QMessageBox::Yes), "Yes");
    abre(1);
    EXPECT_EQ(textoBotao(QMessageBox::Yes), "Sim");
    EXPECT_EQ(textoBotao(QMessageBox::No), "Não");
    EXPECT_EQ(botoesDoSeletor(), (QStringList { "Cancelar", "Salvar" }));
    janela.reset();
    EXPECT_EQ(textoBotao(QMessageBox::Yes), "Yes");
}

// The period boxes tell by which date of the order the chosen company filters.
TEST_F(JanelaConsole, PeriodoDizPorQualDataFiltra)
{
    test::empresaConsole(db(), 1, 3); // filters by issue date
    test::empresaConsole(db(), 2, 3);
    db().exec("UPDATE norax_ven.parametros SET roteirizar_pedidos_filtro = 'F' WHERE codigo_empresa = 2");
    auto& j = abre(1);
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip(),
        "O período filtra os pedidos pela data de emissão.");
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "edtDataFinal")->toolTip(),
        rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip());
    EXPECT_EQ(rot::test::elemento<QStatusBar>(j, "StatusBar1")->currentMessage(),
        rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip());

    // A company change also says that the lists were closed.
    escolheEmpresa(2);
    EXPECT_EQ(rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip(),
        "O período filtra os pedidos pela data de faturamento.");
    EXPECT_EQ(rot::test::elemento<QStatusBar>(j, "StatusBar1")->currentMessage(),
        "Empresa alterada para 02 - Empresa 2 Ltda: as listas foram fechadas e as marcações desfeitas. "
        "Clique em \"Localizar\". O período filtra os pedidos pela data de faturamento.");

    db().exec("UPDATE norax_ven.parametros SET roteirizar_pedidos_filtro = NULL WHERE codigo_empresa = 1");
    escolheEmpresa(1);
    EXPECT_TRUE(
        rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip().contains("nenhum pedido será listado"))
        << rot::test::elemento<QDateEdit>(j, "edtDataInicial")->toolTip().toStdString();
}
