#pragma once
// The integration console: the one window a logistics user works in. A company and a
// period; the pending, blocked and sent orders of that company; the ticks that say which
// orders, product groups and vehicles the next operation works on; and the buttons that
// start the export, the return import and the initial loads of the company's planner.
// The window only shows and dispatches: lists, walks and layout decisions live in
// src/console.
#include "common/db/Result.h"
#include "common/LinhasGrade.h"
#include "common/ui/TF_Single_Form5.h"
#include "console/ContextoOperacao.h"
#include "console/ImportacaoRota.h"
#include "console/Layout.h"
#include "console/MarcacaoGrade.h"

#include <functional>
#include <memory>
#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace rot
{
class Database;
class Interacao;
class ModeloGrade;
} // namespace rot

namespace rot::ui
{

class GradeConsole;
class ImpressaoGrade;
class ExecutorOperacao;
class TraducaoQt;
class InteracaoQt;

class TF_IntegracaoPedidosRoteirizacao : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(Database& db, QWidget* parent = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    // The "Roteirizados" page, where the import wing puts its tab.
    QWidget* paginaRoteirizados() const { return tabPedidoRoteirizado; }

private:
    // The window's widgets: operations never read them (they take the context of the
    // click); the host's session script and the tests find them by objectName.
    // Toolbar, after B_Sair.
    QToolButton* B_Localizar = nullptr;
    QToolButton* B_Gerar = nullptr;
    QToolButton* B_Previa = nullptr; // what "Gerar" would write, with nothing written
    QToolButton* B_ProcessarRetorno = nullptr;

    // Main pages.
    QTabWidget* pgPrincipal = nullptr;
    QWidget* tabPedidos = nullptr;
    QWidget* tbCargaInicial = nullptr;

    // "Pedidos": company, period and the order tabs.
    QComboBox* cmbEmpresa = nullptr;
    QDateEdit* edtDataInicial = nullptr;
    QDateEdit* edtDataFinal = nullptr;
    QTabWidget* pgPedidos = nullptr;
    QWidget* tabPedidoPendente = nullptr;
    QWidget* tabPedidosInconsistente = nullptr;
    QWidget* tabPedidoEnviado = nullptr;
    QWidget* tabPedidoRoteirizado = nullptr;
    GradeConsole* cxGridPendentes = nullptr; // Q_Pedidos
    GradeConsole* cxGridInconsistentes = nullptr; // Q_PedidosInconsistente
    GradeConsole* cxGridEnviados = nullptr; // Q_PedidosEnviados
    QPushButton* b_SelecionarTodos = nullptr;
    QPushButton* b_DesmarcarTodos = nullptr;
    QPushButton* b_InverterSelecao = nullptr;
    QPushButton* btnExportaExcel = nullptr;
    QPushButton* btnImprimeInconsistentes = nullptr; // print of the blocked grid
    QPushButton* b_SelecionarTodosEnviados = nullptr;
    QPushButton* b_DesmarcarTodosEnviados = nullptr;
    QPushButton* b_InverterSelecaoEnviados = nullptr;
    QPushButton* btnConferenciaEnviados = nullptr; // conference spreadsheet of the sent grid
    ImpressaoGrade* PrintGridInconsistentes = nullptr;

    // "Carga Inicial".
    QTabWidget* pgCargaInicial = nullptr;
    QWidget* tbProdutos = nullptr;
    QWidget* tbVeiculos = nullptr;
    QWidget* tbCargaClientes = nullptr;
    QPushButton* btnCargaProdutos = nullptr;
    QPushButton* btnCargaVeiculos = nullptr;
    QPushButton* btnGeraCargaClientes = nullptr; // customers' "Gerar Carga"
    QDateEdit* cxDtInicialCargaDados = nullptr;
    QDateEdit* cxDtFinalCargaDados = nullptr;
    GradeConsole* gradeProdutos = nullptr; // qryProdutos
    GradeConsole* gradeVeiculos = nullptr; // qryVeiculos
    GradeConsole* gradeCargaClientes = nullptr; // Q_CargaIinicialCliente
    QPushButton* btnSelecionarTodosProdutos = nullptr;
    QPushButton* btnDesmarcarTodosProdutos = nullptr;
    QPushButton* btnInverterSelecaoProdutos = nullptr;
    QPushButton* btnSelecionarTodosVeiculos = nullptr;
    QPushButton* btnDesmarcarTodosVeiculos = nullptr;
    QPushButton* btnInverterSelecaoVeiculos = nullptr;

    // The status line: what the period filters by for the chosen company.
    QStatusBar* StatusBar1 = nullptr;

    // The progress panel the long operations write to (through interacao()).
    QWidget* pnlProgressBar = nullptr;
    QProgressBar* cxProgressBar = nullptr;
    QLabel* cxLblProgressBar = nullptr;

public:
    // The lists.
    ModeloGrade& Q_Pedidos() const;
    ModeloGrade& Q_PedidosInconsistente() const;
    ModeloGrade& Q_PedidosEnviados() const;
    ModeloGrade& qryProdutos() const;
    ModeloGrade& qryVeiculos() const;
    ModeloGrade& Q_CargaIinicialCliente() const;
    const Result& Q_Empresa() const { return Q_Empresa_; }
    const Result& Q_Parametros() const { return Q_Parametros_; }

    // The key of the company box; 0 when none is chosen.
    qlonglong empresaSelecionada() const;
    // The company's planner as its parameters read now.
    Layout layoutRoteirizador() const;
    AbaPedidos abaPedidosAtiva() const;
    // What "Gerar" would start now (by its caption and the active tab).
    AcaoGerar decisaoGerar() const;
    Database& database() const { return db_; }

    // The seam to the user: the window's dialogs and progress panel, unless another
    // one was given (tests, the batch tool). Null gives the window's own back.
    Interacao& interacao() const;
    void usaInteracao(Interacao* interacao);

    // The operations of the wings above the console, put in by whoever composes the
    // window (the plug-in frame); one left out says it is not available. Each runs
    // through the window's operation runner with the context the window took when the
    // user clicked; the window refreshes its lists afterwards, once.
    struct Operacoes {
        // "Gerar" and "Prévia" of the pending or the sent list (acao says which).
        std::function<void(const ContextoOperacao&, AcaoGerar acao)> gerar;
        std::function<void(const ContextoOperacao&, AcaoGerar acao)> previa;
        std::function<void(const ContextoOperacao&)> cargaProdutos;
        std::function<void(const ContextoOperacao&)> cargaVeiculos;
        // The customers of the load list's period (the context's period is that list's).
        std::function<void(const ContextoOperacao&)> cargaClientes;
    };
    void defineOperacoes(Operacoes operacoes) { operacoes_ = std::move(operacoes); }
    // The trip-monitoring engine's paths of a planner that sends through it (the buttons
    // read "Enviar"), put in by whoever composes the window with the monitoring wing;
    // without them those paths say they are not available.
    struct OperacoesMonitoramento {
        std::function<void(const ContextoOperacao&, qlonglong pedido)> enviaPedido; // one order
        std::function<void(const ContextoOperacao&)> enviaVeiculos; // each ticked vehicle row in turn
        // "Processar Retorno" of Ravex 2.0: the company's routes fetched by the engine and
        // handed, route by route, to the import wing's checker and writer (`importacao`).
        std::function<void(const ContextoOperacao&, retorno::ImportacaoRota& importacao)> processaRetorno;
    };
    void defineMonitoramento(OperacoesMonitoramento operacoes) { monitoramento_ = std::move(operacoes); }
    const OperacoesMonitoramento& operacoesMonitoramento() const { return monitoramento_; }
    // The company's export folder (CAMINHO_GRAVACAO_ARQUIVO_EXP); empty when not set.
    QString pastaExportacao() const;

    // What an operation started now works on: the company, its planner and parameters,
    // the period of the boxes, the folder, and the ticked rows `grade` shows (none when
    // null) with the company of its list.
    ContextoOperacao contexto(const GradeConsole* grade = nullptr) const;
    // The rows an operation works on: the ticked rows a grid shows, in its order.
    LinhasGrade linhasSelecionadas(const GradeConsole& grade) const;
    // Puts the focus on the company box (when the user must choose one).
    void focaEmpresa();
    // The search behind "Localizar" (the active tab's list, or the initial-load customers),
    // for operations that end with it; it runs inside the caller's operation.
    void Localiza();
    // Reopens the initial-load customer list for the company and the load period.
    void AbreCargaClientes();
    // The initial-load walks with their progress (grid: products or vehicles).
    void MarcaRegistros(GradeConsole& grade, ModoMarcacao modo);

    // What "Processar Retorno" runs (through the window's runner), set by whoever
    // assembles the window with the import wing (the console knows no importer);
    // without one, the planners that have a return say it is not available. The window
    // (owner of the importers' windows) and the context of the click.
    using ProcessadorRetorno
        = std::function<void(TF_IntegracaoPedidosRoteirizacao&, const ContextoOperacao&)>;
    void defineProcessadorRetorno(ProcessadorRetorno processador)
    {
        processadorRetorno_ = std::move(processador);
    }
    // The imported-routes list of "Roteirizados" (qryRetorno), set by whoever puts the
    // import wing's tab into the window: reopened for the context's company and period by
    // every search, after a return import and after a company change; closed with the
    // other lists. Without one the tab stays empty.
    struct ListaRoteirizados {
        std::function<void(const ContextoOperacao&)> reabre;
        std::function<void()> fecha;
    };
    void defineListaRoteirizados(ListaRoteirizados lista) { roteirizados_ = std::move(lista); }
    void reabreRoteirizados();
    // Runs an action of a wing's page (a button the wing put into the window) through
    // the window's one operation runner.
    void executaOperacao(const std::function<void()>& operacao) { executa(operacao); }

public slots:
    // Every list drops its rows (the connection under them is being replaced).
    void fechaListas();
    void FormShow();
    void cmbEmpresaCloseUp();
    void B_LocalizarClick();
    void tabPedidosShow();
    void pgPrincipalChange();
    void pgCargaInicialChange();

    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void b_SelecionarTodosEnviadosClick();
    void b_DesmarcarTodosEnviadosClick();
    void b_InverterSelecaoEnviadosClick();
    void btnSelecionarTodosProdutosClick();
    void btnDesmarcarTodosProdutosClick();
    void btnInverterSelecaoProdutosClick();
    void btnSelecionarTodosVeiculosClick();
    void btnDesmarcarTodosVeiculosClick();
    void btnInverterSelecaoVeiculosClick();

    void btnExportaExcelClick();
    void conferenciaEnviadosClick();
    void imprimeInconsistentesClick();

    // Operations whose routines arrive with the export, return and load subsystems.
    void B_GerarClick();
    void B_PreviaClick();
    void B_ProcessarRetornoClick();
    void btnCargaProdutosClick();
    void btnCargaVeiculosClick();
    void geraCargaClientesClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Page builders (PaginasConsole.cpp).
    void montaBarra();
    void montaPaginaPedidos();
    void montaPaginaCargaInicial();
    void montaPainelProgresso();
    void conecta();

    void abreParametros();
    void Q_ParametrosAfterOpen();
    void aplicaAjustesExibicao(const AjustesExibicao& ajustes);
    void exibeAbasCarga(const AbasCargaInicial& abas);
    void abreListaCargaSeFechada();
    void selecionaEmpresa(const QVariant& codigo);
    void marcaPedidos(GradeConsole& grade, ModoMarcacao modo);
    void exportaConferencia(GradeConsole& grade);
    void operacaoIndisponivel();
    // "Enviar": the current pending order handed to the monitoring engine.
    void enviaPedidoAtual();
    // Runs a toolbar action through the window's one runner.
    void executa(const std::function<void()>& operacao);
    void exibeBotao(QToolButton* botao, bool visivel);
    // Page switches made by the window itself are not the user's: they run no
    // pgPrincipalChange or pgCargaInicialChange.
    template <typename F> void trocaPorCodigo(F&& troca);

    Database& db_;
    Result Q_Empresa_;
    Result Q_Parametros_;
    std::unique_ptr<InteracaoQt> interacaoQt_;
    std::unique_ptr<ExecutorOperacao> executor_;
    std::unique_ptr<TraducaoQt> traducaoQt_; // Qt's own dialogs in Portuguese while the window lives
    Interacao* interacao_ = nullptr;
    bool trocandoPorCodigo_ = false;
    Operacoes operacoes_;
    OperacoesMonitoramento monitoramento_;
    QDate inicioCargaClientes_;
    QDate fimCargaClientes_;
    ProcessadorRetorno processadorRetorno_;
    ListaRoteirizados roteirizados_;
};

} // namespace rot::ui
