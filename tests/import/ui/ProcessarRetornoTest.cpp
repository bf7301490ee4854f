// "Processar Retorno" of the console, offscreen over a test database: the confirmation,
// the company check, each planner's answer, the importer window shown when a run found
// inconsistencies and released on every path, the dry run, and the file question.
#include "import/ui/ProcessarRetorno.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ModeloGrade.h"
#include "console/DadosConsole.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "import/CenarioRetorno.h"
#include "import/LeitorPathFind.h"
#include "import/ui/JanelaImportacaoRotas.h"
#include "import/ui/TF_ImportacaoRoadnetRotas.h"
#include "monitoring/RotasRavex.h"
#include "monitoring/ui/OperacoesMonitoramento.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"
#include "support/ElementoJanela.h"
#include "support/planilha/LeituraPlanilha.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace rot::test
{
namespace
{

using ui::TF_IntegracaoPedidosRoteirizacao;

// What a modal window showed before the test closed it.
struct JanelaVista {
    QString objectName;
    QString titulo;
    QStringList linhas;
};

class ProcessarRetorno : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
        empresaConsole(db(), 2, 2);
        empresaConsole(db(), 4, 4);
        empresaConsole(db(), 1, 1);
    }
    void TearDown() override
    {
        janela.reset();
        DatabaseTest::TearDown();
    }

    TF_IntegracaoPedidosRoteirizacao& abre(int empresa)
    {
        empresaCorrente(db(), empresa);
        janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(db());
        janela->usaInteracao(&ui);
        ui::ligaProcessarRetorno(*janela, [this](TF_IntegracaoPedidosRoteirizacao&) {
            ++perguntasArquivo;
            return escolha;
        });
        // Ravex 2.0's return runs through the monitoring engine, as the plug-in composes it.
        ui::ligaMonitoramento(*janela);
        janela->show();
        QCoreApplication::processEvents();
        return *janela;
    }

    // Clicks the button; a modal window that opens meanwhile is read and closed.
    void clica()
    {
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* motor
                = qobject_cast<ui::TF_IntegracaoMonitoramentoViagens*>(QApplication::activeModalWidget())) {
                // The engine's log, shown without its manifest header and buttons.
                vistas.append({ motor->objectName(), motor->windowTitle(),
                    motor->memoRetorno->toPlainText().split(u'\n') });
                paineisDoMotorVisiveis = motor->pnlRomaneio->isVisible() || motor->pnlOperacoes->isVisible();
                motor->reject();
                return;
            }
            auto* modal = qobject_cast<ui::JanelaImportacaoRotas*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            JanelaVista v { modal->objectName(), modal->windowTitle(), {} };
            const ModeloGrade& m = modal->qryInconsistencias();
            for (int i = 0; i < m.rowCount(); ++i)
                v.linhas << QStringLiteral("%1|%2|%3").arg(m.texto(i, 0), m.texto(i, 1), m.texto(i, 2));
            vistas.append(v);
            modal->reject();
        });
        vigia.start();
        rot::test::elemento<QToolButton>(*janela, "B_ProcessarRetorno")->click();
        vigia.stop();
    }

    int importadoresVivos() const { return int(janela->findChildren<ui::JanelaImportacaoRotas*>().size()); }

    QString arquivo(const QString& nome, const QByteArray& bytes)
    {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    InteracaoRoteirizada ui;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> janela;
    std::optional<ui::ArquivoRetornoEscolhido> escolha;
    int perguntasArquivo = 0;
    QList<JanelaVista> vistas;
    bool paineisDoMotorVisiveis = true;
    QTemporaryDir dir;
};

const QString kConfirmacao = QStringLiteral("Deseja Confirmar o Processo de Retorno?");

TEST_F(ProcessarRetorno, NaoNaConfirmacaoNadaMais)
{
    abre(kEmpresaRoadnet);
    rot::test::elemento<QComboBox>(*janela, "cmbEmpresa")
        ->setCurrentIndex(-1); // not even the company check runs
    ui.enfileiraResposta(Resposta::Nao);
    clica();
    EXPECT_EQ(ui.textos(), QStringList({ kConfirmacao }));
    EXPECT_EQ(perguntasArquivo, 0);
}

// Each planner with a return file gets the file question and its own reader: the clean
// file of one planner does not read as the other's; a planner without a return gets
// nothing after the confirmation.
TEST_F(ProcessarRetorno, CadaPlanejadorResponde)
{
    struct Caso {
        int empresa;
        const char* arquivo; // offered at the file question
        int perguntas;
        QStringList mensagens;
        int execucoes; // runs recorded
    };
    for (const Caso& c :
        {
            Caso { 1, "roadnet_limpo.txt", 0, { kConfirmacao }, 0 },
            Caso { kEmpresaRoadnet, "roadnet_limpo.txt", 1, { kConfirmacao, retorno::mensagemSucesso() }, 1 },
            Caso { kEmpresaPathFind, "roadnet_limpo.txt", 1,
                { kConfirmacao, retorno::mensagemCabecalhoTamanho() }, 0 },
            Caso {
                kEmpresaPathFind, "pathfind_limpo.txt", 1, { kConfirmacao, retorno::mensagemSucesso() }, 1 },
            Caso { kEmpresaRoadnet, "pathfind_limpo.txt", 1,
                { kConfirmacao,
                    retorno::mensagemFalha(
                        "Linha 1: a linha tem 1 campo(s) separados por \";\"; são necessários 6.") },
                0 },
        }) {
        TestDatabase banco;
        cenarioRetorno(banco.db());
        empresaConsole(banco.db(), 1, 1);
        empresaCorrente(banco.db(), c.empresa);
        TF_IntegracaoPedidosRoteirizacao console(banco.db());
        InteracaoRoteirizada roteiro;
        roteiro.setRespostaPadrao(Resposta::Sim);
        console.usaInteracao(&roteiro);
        const QString caminho
            = arquivo(QStringLiteral("retorno.txt"), arquivoFixo(QString::fromLatin1(c.arquivo)));
        int perguntas = 0;
        ui::ligaProcessarRetorno(console, [&](TF_IntegracaoPedidosRoteirizacao&) {
            ++perguntas;
            return std::optional(ui::ArquivoRetornoEscolhido { caminho, false });
        });
        console.show();
        console.B_ProcessarRetornoClick(); // the handler: the generic planner hides the button

        const QString caso = QStringLiteral("%1 %2").arg(c.empresa).arg(QLatin1String(c.arquivo));
        EXPECT_EQ(perguntas, c.perguntas) << caso.toStdString();
        EXPECT_EQ(roteiro.textos(), c.mensagens) << caso.toStdString();
        EXPECT_EQ(
            banco.db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), c.execucoes)
            << caso.toStdString();
    }
}

TEST_F(ProcessarRetorno, SemEmpresaAvisa)
{
    abre(kEmpresaRoadnet);
    rot::test::elemento<QComboBox>(*janela, "cmbEmpresa")->setCurrentIndex(-1);
    ui.setRespostaPadrao(Resposta::Sim);
    clica();
    EXPECT_EQ(ui.textos(),
        QStringList({ kConfirmacao, "Atenção! Selecione a empresa que deseja fazer a importação." }));
    EXPECT_EQ(perguntasArquivo, 0);
}

TEST_F(ProcessarRetorno, RoadnetLimpoSemJanela)
{
    abre(kEmpresaRoadnet);
    ui.setRespostaPadrao(Resposta::Sim);
    escolha = ui::ArquivoRetornoEscolhido { arquivo("rotas.txt", arquivoFixo("roadnet_limpo.txt")), false };
    clica();
    EXPECT_EQ(ui.textos(), QStringList({ kConfirmacao, retorno::mensagemSucesso() }));
    EXPECT_TRUE(vistas.isEmpty());
    EXPECT_EQ(importadoresVivos(), 0);
    EXPECT_EQ(db().scalar("SELECT nome_arquivo FROM norax_ven.retorno_roteirizador").toString(), "rotas.txt");
    EXPECT_TRUE(janela->ToolBar1->isEnabled());
}

TEST_F(ProcessarRetorno, InconsistenciasNaJanelaDoImportador)
{
    db().exec("UPDATE norax_ven.parametros SET id_tipo_despesa_pedagio = NULL WHERE codigo_empresa = 3");
    abre(kEmpresaPathFind);
    ui.setRespostaPadrao(Resposta::Sim);
    escolha = ui::ArquivoRetornoEscolhido {
        arquivo("r.txt",
            arquivoDe({ linhaCabecalho("ZZZ-0001", 2, "10", "0"), linhaParada("ZZZ-0001", 1, 10, 301),
                linhaParada("ZZZ-0001", 2, 10, 501) })),
        false
    };
    clica();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].objectName, "F_ImportacaoPathFindRotas");
    EXPECT_EQ(vistas[0].titulo, QString::fromUtf8("Importação Pathfind Inconsistências"));
    EXPECT_EQ(vistas[0].linhas,
        QStringList({ QString::fromUtf8("0|ZZZ-0001|Veículo não cadastrado."),
            QString::fromUtf8("501|ZZZ-0001|O pedido não é da empresa selecionada.") }));
    EXPECT_EQ(ui.textos(), QStringList({ kConfirmacao, retorno::mensagemInconsistencias() }));
    EXPECT_EQ(importadoresVivos(), 0); // released after it was shown
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), 0);
}

TEST_F(ProcessarRetorno, MonitoramentoEscolheADisposicao)
{
    // Trip monitoring with PathFind reads the monitoring layout; with another API family
    // the standard one (here the monitoring file then fails to read).
    for (const auto& [familia, importa] : QList<std::pair<QString, bool>> { { "P", true }, { "X", false } }) {
        TestDatabase banco;
        cenarioRetorno(banco.db());
        banco.db().exec(
            "UPDATE norax_ven.parametros SET utiliza_monitoramento_viagem = 1, layout_integracao = :f"
            " WHERE codigo_empresa = 3",
            { { "f", familia } });
        empresaCorrente(banco.db(), kEmpresaPathFind);
        TF_IntegracaoPedidosRoteirizacao console(banco.db());
        InteracaoRoteirizada roteiro;
        roteiro.setRespostaPadrao(Resposta::Sim);
        console.usaInteracao(&roteiro);
        const QString caminho = arquivo("m.txt", arquivoFixo("pathfind_monitoramento.txt"));
        ui::ligaProcessarRetorno(console, [&](TF_IntegracaoPedidosRoteirizacao&) {
            return std::optional(ui::ArquivoRetornoEscolhido { caminho, false });
        });
        console.show();
        rot::test::elemento<QToolButton>(console, "B_ProcessarRetorno")->click();
        EXPECT_EQ(
            banco.db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), importa ? 1 : 0)
            << familia.toStdString() << ": " << roteiro.textos().join('\n').toStdString();
    }
}

TEST_F(ProcessarRetorno, SimularNaoGravaNada)
{
    abre(kEmpresaRoadnet);
    ui.setRespostaPadrao(Resposta::Sim);
    const QString antes = estadoDoBanco(db());
    escolha = ui::ArquivoRetornoEscolhido { arquivo("rotas.txt", arquivoFixo("roadnet_limpo.txt")), true };
    clica();
    ASSERT_EQ(ui.textos().size(), 2);
    EXPECT_TRUE(ui.textos()[1].startsWith(QString::fromUtf8("Simulação concluída")))
        << ui.textos()[1].toStdString();
    EXPECT_EQ(estadoDoBanco(db()), antes);

    // With inconsistencies the window shows them, and still nothing stays.
    escolha
        = ui::ArquivoRetornoEscolhido { arquivo("rotas2.txt", "ABC-1234;1;1;2026-03-10;301;1\r\n"), true };
    clica();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].objectName, "F_ImportacaoRoadnetRotas");
    EXPECT_EQ(vistas[0].linhas.size(), 1);
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(ProcessarRetorno, ExportarDaJanelaDoImportador)
{
    InteracaoRoteirizada roteiro;
    ui::TF_ImportacaoRoadnetRotas importador(db(), roteiro);
    EXPECT_EQ(
        importador.processaRetorno(arquivo("r.txt", "ABC-1234;1;1;2026-03-10;301;1\r\n"), kEmpresaRoadnet),
        0);
    ASSERT_EQ(importador.qryInconsistencias().totalLinhas(), 1);
    EXPECT_EQ(importador.btnExportarExcel->toolTip(), "Exportar");
    const QString planilha = dir.filePath("inconsistencias.xlsx");
    roteiro.enfileiraArquivo(planilha);
    importador.btnExportarExcel->click();
    const teste::PlanilhaLida lida = teste::leXlsx(planilha);
    ASSERT_EQ(lida.abas.size(), 1u);
    EXPECT_EQ(lida.abas[0].celula(0, 2).texto, "Mensagem");
    EXPECT_EQ(lida.abas[0].celula(1, 1).texto, "ABC-1234");
    EXPECT_EQ(lida.abas[0].celula(1, 2).texto, QString::fromUtf8("O pedido não é da empresa selecionada."));
}

// Acts on the next modal dialog as soon as it is shown.
void quandoModal(const std::function<void(QWidget*)>& acao)
{
    auto* vigia = new QTimer;
    vigia->setInterval(20);
    QObject::connect(vigia, &QTimer::timeout, [vigia, acao] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            vigia->stop();
            vigia->deleteLater();
            acao(modal);
        }
    });
    vigia->start();
}

TEST(SeletorArquivoRetorno, ArquivoEEscolhaDeSimular)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("retorno.txt");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const bool simular : { true, false }) {
        QStringList filtros;
        quandoModal([&](QWidget* modal) {
            auto* dialogo = qobject_cast<QFileDialog*>(modal);
            if (!dialogo) {
                modal->close();
                return;
            }
            filtros = dialogo->nameFilters();
            if (auto* caixa = dialogo->findChild<QCheckBox*>("chkSimular"))
                caixa->setChecked(simular);
            dialogo->selectFile(caminho);
            dialogo->findChild<QLineEdit*>("fileNameEdit")->setText(caminho);
            QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
        });
        const auto escolhido = ui::escolheArquivoRetorno(nullptr);
        EXPECT_EQ(filtros, QStringList({ "Arquivos de Texto (*.txt *.TXT)" }));
        ASSERT_TRUE(escolhido.has_value());
        EXPECT_EQ(escolhido->caminho, caminho);
        EXPECT_EQ(escolhido->simular, simular);
    }
    quandoModal([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(ui::escolheArquivoRetorno(nullptr).has_value());
}

// Visilog: the routes of the period the boxes show, asked of the route service; accepted
// orders stay beside the rejected ones, which the importer's window lists; no route, a
// warning and no window.
TEST_F(ProcessarRetorno, VisilogPedeAsRotasDoPeriodoAoServico)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    const QByteArray endereco = (simulador.base(QStringLiteral("visilog"))
        + QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx"))
                                    .toUtf8();
    qputenv("ROT_VISILOG_URL", endereco);
    simulador.defineCredenciaisVisilog(QStringLiteral("transp"), QStringLiteral("segredo"));
    db().exec("UPDATE norax_ven.parametros SET usuario_ws_visilog = 'transp', senha_ws_visilog = 'segredo' "
              "WHERE codigo_empresa = 2");
    for (qlonglong n : { 201, 202 })
        pedido(db(), { .numero = n, .empresa = 2 });
    simulador.defineRotasVisilog("T[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":["
                                 "{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9},{\"PED_DOC\":202,\"PED_"
                                 "ROTA_SEQ\":2,\"PED_ROTA\":9},"
                                 "{\"PED_DOC\":301,\"PED_ROTA_SEQ\":3,\"PED_ROTA\":9}]}]");

    abre(2);
    ui.setRespostaPadrao(Resposta::Sim);
    clica();
    qunsetenv("ROT_VISILOG_URL");

    const auto reqs = simulador.requisicoes(QStringLiteral("visilog"));
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_TRUE(reqs[0].corpo.contains(
        "<dateI>" + rot::test::elemento<QDateEdit>(*janela, "edtDataInicial")->text().toUtf8() + "</dateI>"));
    EXPECT_TRUE(reqs[0].corpo.contains(
        "<dateF>" + rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->text().toUtf8() + "</dateF>"));
    ASSERT_EQ(vistas.size(), 1) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(vistas[0].objectName, "F_ImportacaoVisilogRotas");
    EXPECT_EQ(vistas[0].titulo, QString::fromUtf8("Importação de Rotas Visilog"));
    ASSERT_EQ(vistas[0].linhas.size(), 1);
    EXPECT_TRUE(vistas[0].linhas[0].startsWith("301|")) << vistas[0].linhas[0].toStdString();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido IN (201, 202) "
                          "AND sequencial_romaneio IS NOT NULL")
                  .toInt(),
        2);
    EXPECT_EQ(importadoresVivos(), 0);

    // No route in the period: the warning, no window.
    simulador.defineRotasVisilog("T[]");
    qputenv("ROT_VISILOG_URL", endereco);
    clica();
    qunsetenv("ROT_VISILOG_URL");
    EXPECT_EQ(ui.textos().last(), QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!"));
    EXPECT_EQ(vistas.size(), 1);
}

// Ravex 2.0: the monitoring engine fetches the company's routes and imports them; its
// window shows the log modally, without the manifest header and the buttons, and is
// released; the imported runs and the search are refreshed.
TEST_F(ProcessarRetorno, RavexPeloMotorDeMonitoramento)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    simulador.defineCredenciaisRavex(QStringLiteral("integracao@empresa4.com.br"), QStringLiteral("Conta-4"));
    qputenv("ROT_RAVEX_USUARIO", "integracao@empresa4.com.br");
    qputenv("ROT_RAVEX_SENHA", "Conta-4");
    apiRavexDaEmpresa(db(), 1, simulador, 4);
    for (qlonglong n : { 401, 402 })
        pedido(db(), { .numero = n, .empresa = 4 });
    defineRotas(simulador, { { "R1", "ABC 1234", 12500, { { 401, 1 }, { 402, QVariant() } } } });

    abre(4);
    int reaberturas = 0;
    janela->defineListaRoteirizados(
        { .reabre = [&](const ContextoOperacao&) { ++reaberturas; }, .fecha = {} });
    ui.setRespostaPadrao(Resposta::Sim);
    clica();
    qunsetenv("ROT_RAVEX_USUARIO");
    qunsetenv("ROT_RAVEX_SENHA");

    EXPECT_EQ(ui.textos(), QStringList { kConfirmacao });
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].objectName, "F_IntegracaoMonitoramentoViagens");
    EXPECT_TRUE(vistas[0].linhas.contains("Roteirização id: R1 concluída..."))
        << vistas[0].linhas.join('\n').toStdString();
    EXPECT_FALSE(paineisDoMotorVisiveis);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.pedido p JOIN norax_ven.romaneio r"
                          " ON r.sequencial_romaneio = p.sequencial_romaneio"
                          " WHERE r.id_integracao_ravex = 'R1' AND r.km_final = 12.5")
                  .toInt(),
        2);
    EXPECT_GE(reaberturas, 1);
    EXPECT_TRUE(janela->findChildren<ui::TF_IntegracaoMonitoramentoViagens*>().isEmpty());
}

} // namespace
} // namespace rot::test
