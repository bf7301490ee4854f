#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"

#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/Sessao.h"
#include "common/ui/Excecoes.h"
#include "common/ui/ExecutorOperacao.h"
#include "common/ui/ExportaGridExcel.h"
#include "common/ui/InteracaoQt.h"
#include "common/ui/TraducaoQt.h"
#include "console/FiltroGrade.h"
#include "console/LinhasDaGrade.h"
#include "console/ListasCargaInicial.h"
#include "console/ListasChaves.h"
#include "console/ListasPedidos.h"
#include "console/PesquisaPedidos.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/ImpressaoGrade.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rot::ui
{

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(Database& db, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
    , traducaoQt_(std::make_unique<TraducaoQt>())
{
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(tituloPadraoConsole());

    montaBarra();
    pgPrincipal = new QTabWidget(this);
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    conteudo()->setContentsMargins(6, 6, 6, 6);
    conteudo()->addWidget(pgPrincipal, 1);
    montaPaginaPedidos();
    montaPaginaCargaInicial();
    montaPainelProgresso();
    conteudo()->addWidget(pnlProgressBar);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    conteudo()->addWidget(StatusBar1);

    interacaoQt_ = std::make_unique<InteracaoQt>(this, pnlProgressBar, cxProgressBar, cxLblProgressBar);
    executor_ = std::make_unique<ExecutorOperacao>(
        ToolBar1, [this]() -> Interacao& { return interacao(); }, pnlProgressBar);
    conecta();

    // FormCreate: "Pendentes" is the order page the window starts on.
    pgPedidos->setCurrentWidget(tabPedidoPendente);

    // Opened maximised; the size is for window managers that ignore the request.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        resize(tela->availableGeometry().size());
    else
        resize(1280, 800);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() = default;

void TF_IntegracaoPedidosRoteirizacao::conecta()
{
    const auto liga = [this](QAbstractButton* b, void (TF_IntegracaoPedidosRoteirizacao::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, slot);
    };
    liga(B_Localizar, &TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick);
    liga(B_Gerar, &TF_IntegracaoPedidosRoteirizacao::B_GerarClick);
    liga(B_Previa, &TF_IntegracaoPedidosRoteirizacao::B_PreviaClick);
    liga(B_ProcessarRetorno, &TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick);
    liga(b_SelecionarTodos, &TF_IntegracaoPedidosRoteirizacao::b_SelecionarTodosClick);
    liga(b_DesmarcarTodos, &TF_IntegracaoPedidosRoteirizacao::b_DesmarcarTodosClick);
    liga(b_InverterSelecao, &TF_IntegracaoPedidosRoteirizacao::b_InverterSelecaoClick);
    liga(b_SelecionarTodosEnviados, &TF_IntegracaoPedidosRoteirizacao::b_SelecionarTodosEnviadosClick);
    liga(b_DesmarcarTodosEnviados, &TF_IntegracaoPedidosRoteirizacao::b_DesmarcarTodosEnviadosClick);
    liga(b_InverterSelecaoEnviados, &TF_IntegracaoPedidosRoteirizacao::b_InverterSelecaoEnviadosClick);
    liga(btnSelecionarTodosProdutos, &TF_IntegracaoPedidosRoteirizacao::btnSelecionarTodosProdutosClick);
    liga(btnDesmarcarTodosProdutos, &TF_IntegracaoPedidosRoteirizacao::btnDesmarcarTodosProdutosClick);
    liga(btnInverterSelecaoProdutos, &TF_IntegracaoPedidosRoteirizacao::btnInverterSelecaoProdutosClick);
    liga(btnSelecionarTodosVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnSelecionarTodosVeiculosClick);
    liga(btnDesmarcarTodosVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnDesmarcarTodosVeiculosClick);
    liga(btnInverterSelecaoVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnInverterSelecaoVeiculosClick);
    liga(btnExportaExcel, &TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick);
    liga(btnConferenciaEnviados, &TF_IntegracaoPedidosRoteirizacao::conferenciaEnviadosClick);
    liga(btnImprimeInconsistentes, &TF_IntegracaoPedidosRoteirizacao::imprimeInconsistentesClick);
    liga(btnCargaProdutos, &TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick);
    liga(btnCargaVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick);
    liga(btnGeraCargaClientes, &TF_IntegracaoPedidosRoteirizacao::geraCargaClientesClick);

    connect(cmbEmpresa, &QComboBox::activated, this, &TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp);
    connect(pgPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgPrincipal->currentWidget() == tabPedidos)
            tabPedidosShow();
        if (!trocandoPorCodigo_)
            pgPrincipalChange();
    });
    connect(pgCargaInicial, &QTabWidget::currentChanged, this, [this] {
        if (!trocandoPorCodigo_)
            pgCargaInicialChange();
    });
}

template <typename F> void TF_IntegracaoPedidosRoteirizacao::trocaPorCodigo(F&& troca)
{
    const bool antes = trocandoPorCodigo_;
    trocandoPorCodigo_ = true;
    try {
        troca();
    } catch (...) {
        trocandoPorCodigo_ = antes;
        throw;
    }
    trocandoPorCodigo_ = antes;
}

// --- lists and state ---

ModeloGrade& TF_IntegracaoPedidosRoteirizacao::Q_Pedidos() const
{
    return cxGridPendentes->modelo();
}
ModeloGrade& TF_IntegracaoPedidosRoteirizacao::Q_PedidosInconsistente() const
{
    return cxGridInconsistentes->modelo();
}
ModeloGrade& TF_IntegracaoPedidosRoteirizacao::Q_PedidosEnviados() const
{
    return cxGridEnviados->modelo();
}
ModeloGrade& TF_IntegracaoPedidosRoteirizacao::qryProdutos() const
{
    return gradeProdutos->modelo();
}
ModeloGrade& TF_IntegracaoPedidosRoteirizacao::qryVeiculos() const
{
    return gradeVeiculos->modelo();
}
ModeloGrade& TF_IntegracaoPedidosRoteirizacao::Q_CargaIinicialCliente() const
{
    return gradeCargaClientes->modelo();
}

qlonglong TF_IntegracaoPedidosRoteirizacao::empresaSelecionada() const
{
    return cmbEmpresa->currentIndex() < 0 ? 0 : cmbEmpresa->currentData().toLongLong();
}

Layout TF_IntegracaoPedidosRoteirizacao::layoutRoteirizador() const
{
    return Layout(layoutExportacao(Q_Parametros_));
}

AbaPedidos TF_IntegracaoPedidosRoteirizacao::abaPedidosAtiva() const
{
    const QWidget* aba = pgPedidos->currentWidget();
    if (aba == tabPedidosInconsistente)
        return AbaPedidos::Inconsistentes;
    if (aba == tabPedidoEnviado)
        return AbaPedidos::Enviados;
    if (aba == tabPedidoRoteirizado)
        return AbaPedidos::Roteirizados;
    return AbaPedidos::Pendentes;
}

AcaoGerar TF_IntegracaoPedidosRoteirizacao::decisaoGerar() const
{
    return acaoGerar(B_Gerar->text(), abaPedidosAtiva());
}

Interacao& TF_IntegracaoPedidosRoteirizacao::interacao() const
{
    return interacao_ ? *interacao_ : static_cast<Interacao&>(*interacaoQt_);
}

void TF_IntegracaoPedidosRoteirizacao::usaInteracao(Interacao* interacao)
{
    interacao_ = interacao;
}

void TF_IntegracaoPedidosRoteirizacao::fechaListas()
{
    for (GradeConsole* g : { cxGridPendentes, cxGridInconsistentes, cxGridEnviados, gradeVeiculos,
             gradeProdutos, gradeCargaClientes })
        g->fecha();
    inicioCargaClientes_ = fimCargaClientes_ = QDate();
    if (roteirizados_.fecha)
        roteirizados_.fecha();
}

void TF_IntegracaoPedidosRoteirizacao::selecionaEmpresa(const QVariant& codigo)
{
    int indice = -1;
    if (!codigo.isNull())
        for (int i = 0; i < cmbEmpresa->count(); ++i)
            if (cmbEmpresa->itemData(i).toLongLong() == codigo.toLongLong())
                indice = i;
    cmbEmpresa->setCurrentIndex(indice);
}

void TF_IntegracaoPedidosRoteirizacao::exibeBotao(QToolButton* botao, bool visivel)
{
    // A toolbar shows or hides its widgets through their actions.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            a->setVisible(visivel);
}

// --- window life ---

void TF_IntegracaoPedidosRoteirizacao::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TF_IntegracaoPedidosRoteirizacao::FormShow()
{
    protege(this, [this] {
        Q_Empresa_ = abreEmpresas(db_);
        cmbEmpresa->clear();
        for (int i = 0; i < Q_Empresa_.rowCount(); ++i)
            cmbEmpresa->addItem(
                Q_Empresa_.value(i, "RAZAO_SOCIAL").toString(), Q_Empresa_.value(i, "CODIGO_EMPRESA"));
        const QVariant corrente = EmpresaCorrente(db_);
        selecionaEmpresa(corrente);

        abreParametros();

        const QDate hoje = DataHoraServidor(db_).date();
        edtDataInicial->setDate(hoje.addDays(-30));
        edtDataFinal->setDate(hoje);
        cxDtInicialCargaDados->setDate(hoje.addDays(-360));
        cxDtFinalCargaDados->setDate(hoje);

        aplicaAjustesExibicao(layoutRoteirizador().ajustesExibicao());

        // Both main pages are shown once, ending on "Pedidos" with "Pendentes".
        trocaPorCodigo([this] {
            pgPrincipal->setCurrentWidget(tabPedidos);
            pgPedidos->setCurrentWidget(tabPedidoPendente);
            pnlProgressBar->hide();
            pgPrincipal->setCurrentWidget(tbCargaInicial);
            pgPrincipal->setCurrentWidget(tabPedidos);
        });
        // The host's company is not one the user may see: the window stays empty, say why.
        if (!corrente.isNull() && empresaSelecionada() == 0)
            interacao().avisa(textoSemAcessoEmpresa(corrente.toLongLong()));
    });
}

void TF_IntegracaoPedidosRoteirizacao::abreParametros()
{
    Q_Parametros_ = Result();
    Q_Parametros_ = rot::abreParametros(db_, empresaSelecionada());
    Q_ParametrosAfterOpen();
}

void TF_IntegracaoPedidosRoteirizacao::Q_ParametrosAfterOpen()
{
    // The period boxes say which date of the order they filter by, for this company.
    const int linhaParametros = Q_Parametros_.rowCount() > 0 ? 0 : -1;
    const int colunaFiltro = Q_Parametros_.columnIndex(QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"));
    const QString periodo = descricaoDataDoFiltro(linhaParametros < 0 || colunaFiltro < 0
            ? QVariant()
            : Q_Parametros_.value(linhaParametros, colunaFiltro));
    edtDataInicial->setToolTip(periodo);
    edtDataFinal->setToolTip(periodo);
    StatusBar1->showMessage(periodo);

    const Layout l = layoutRoteirizador();
    exibeBotao(B_ProcessarRetorno, l.exibeProcessarRetorno());
    pgPedidos->setTabVisible(pgPedidos->indexOf(tabPedidoRoteirizado), l.exibeRoteirizados());
    trocaPorCodigo(
        [&] { pgPrincipal->setTabVisible(pgPrincipal->indexOf(tbCargaInicial), l.exibeCargaInicial()); });
}

void TF_IntegracaoPedidosRoteirizacao::aplicaAjustesExibicao(const AjustesExibicao& ajustes)
{
    setWindowTitle(ajustes.titulo);
    if (ajustes.somenteVeiculos)
        exibeAbasCarga({ .produtos = false, .veiculos = true, .clientes = false });
    if (ajustes.exibeIdRavex)
        gradeVeiculos->setColunaVisivel(QStringLiteral("ID_INTEGRACAO_RAVEX"), true);
    if (ajustes.legendaEnviar) {
        B_Gerar->setText(legendaEnviar());
        btnCargaVeiculos->setText(legendaEnviar());
        exibeBotao(B_Previa, false); // a send to the monitoring engine writes no file to preview
    }
    if (ajustes.exibeCargaInicial)
        trocaPorCodigo([this] { pgPrincipal->setTabVisible(pgPrincipal->indexOf(tbCargaInicial), true); });
}

void TF_IntegracaoPedidosRoteirizacao::exibeAbasCarga(const AbasCargaInicial& abas)
{
    trocaPorCodigo([&] {
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbProdutos), abas.produtos);
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbVeiculos), abas.veiculos);
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbCargaClientes), abas.clientes);
        // The active tab is always one the user can see.
        if (!pgCargaInicial->isTabVisible(pgCargaInicial->currentIndex()))
            for (int i = 0; i < pgCargaInicial->count(); ++i)
                if (pgCargaInicial->isTabVisible(i)) {
                    pgCargaInicial->setCurrentIndex(i);
                    break;
                }
    });
}

void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp()
{
    protege(this, [this] {
        // No list, tick or imported run of the company before stays on screen: an
        // operation could otherwise act on them under the new company.
        fechaListas();
        abreParametros();
        if (empresaSelecionada() != 0)
            StatusBar1->showMessage(
                QStringLiteral("Empresa alterada para %1: as listas foram fechadas e as "
                               "marcações desfeitas. Clique em \"Localizar\". %2")
                    .arg(cmbEmpresa->currentText().trimmed(), StatusBar1->currentMessage()));
    });
}

void TF_IntegracaoPedidosRoteirizacao::tabPedidosShow()
{
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange()
{
    protege(this, [this] {
        if (pgPrincipal->currentWidget() != tbCargaInicial)
            return;
        const Layout l = layoutRoteirizador();
        if (l.ajustaAbasAoEntrarCargaInicial())
            exibeAbasCarga(l.abasAoEntrarCargaInicial());
        abreListaCargaSeFechada();
    });
}

void TF_IntegracaoPedidosRoteirizacao::pgCargaInicialChange()
{
    protege(this, [this] { abreListaCargaSeFechada(); });
}

void TF_IntegracaoPedidosRoteirizacao::abreListaCargaSeFechada()
{
    if (pgPrincipal->currentWidget() != tbCargaInicial)
        return; // a list opens when the user sees its tab
    const QWidget* aba = pgCargaInicial->currentWidget();
    // Product groups and vehicles are the installation's, not a company's.
    if (aba == tbProdutos && !qryProdutos().aberto())
        gradeProdutos->carrega(abreProdutos(db_));
    else if (aba == tbVeiculos && !qryVeiculos().aberto())
        gradeVeiculos->carrega(abreVeiculos(db_));
}

// --- search ---

void TF_IntegracaoPedidosRoteirizacao::executa(const std::function<void()>& operacao)
{
    executor_->executa(this, operacao);
}

void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick()
{
    executa([this] { Localiza(); });
}

void TF_IntegracaoPedidosRoteirizacao::Localiza()
{
    if (pgPrincipal->currentWidget() == tbCargaInicial) {
        AbreCargaClientes();
        return;
    }
    if (const auto lista = listaDaAba(abaPedidosAtiva())) {
        GradeConsole* grade = *lista == ListaPedidos::Pendentes ? cxGridPendentes
            : *lista == ListaPedidos::Enviados                  ? cxGridEnviados
                                                                : cxGridInconsistentes;
        const FiltroPedidos filtro { .empresa = empresaSelecionada(),
            .dataInicial = edtDataInicial->date(),
            .dataFinal = edtDataFinal->date() };
        try {
            grade->carrega(abreListaPedidos(db_, *lista, filtro), filtro.empresa);
        } catch (...) {
            grade->fecha(); // a list whose statement failed stays closed
            throw;
        }
    }
    reabreRoteirizados();
    interacao().processaEventos();
}

void TF_IntegracaoPedidosRoteirizacao::reabreRoteirizados()
{
    if (roteirizados_.reabre)
        roteirizados_.reabre(contexto());
}

void TF_IntegracaoPedidosRoteirizacao::AbreCargaClientes()
{
    try {
        inicioCargaClientes_ = cxDtInicialCargaDados->date();
        fimCargaClientes_ = cxDtFinalCargaDados->date();
        gradeCargaClientes->carrega(
            abreCargaClientes(db_, empresaSelecionada(), inicioCargaClientes_, fimCargaClientes_),
            empresaSelecionada());
    } catch (...) {
        gradeCargaClientes->fecha();
        throw;
    }
}

// --- selection ---

void TF_IntegracaoPedidosRoteirizacao::marcaPedidos(GradeConsole& grade, ModoMarcacao modo)
{
    executa([&] { marcaExibidas(grade.filtro(), modo); });
}

void TF_IntegracaoPedidosRoteirizacao::MarcaRegistros(GradeConsole& grade, ModoMarcacao modo)
{
    executa([&] {
        // No control keeps the focus during the walk: a key press cannot edit a row under it.
        if (QWidget* foco = focusWidget())
            foco->clearFocus();
        rot::MarcaRegistros(grade.filtro(), modo, interacao());
    });
}

void TF_IntegracaoPedidosRoteirizacao::b_SelecionarTodosClick()
{
    marcaPedidos(*cxGridPendentes, ModoMarcacao::Marca);
}
void TF_IntegracaoPedidosRoteirizacao::b_DesmarcarTodosClick()
{
    marcaPedidos(*cxGridPendentes, ModoMarcacao::Desmarca);
}
void TF_IntegracaoPedidosRoteirizacao::b_InverterSelecaoClick()
{
    marcaPedidos(*cxGridPendentes, ModoMarcacao::Inverte);
}
void TF_IntegracaoPedidosRoteirizacao::b_SelecionarTodosEnviadosClick()
{
    marcaPedidos(*cxGridEnviados, ModoMarcacao::Marca);
}
void TF_IntegracaoPedidosRoteirizacao::b_DesmarcarTodosEnviadosClick()
{
    marcaPedidos(*cxGridEnviados, ModoMarcacao::Desmarca);
}
void TF_IntegracaoPedidosRoteirizacao::b_InverterSelecaoEnviadosClick()
{
    marcaPedidos(*cxGridEnviados, ModoMarcacao::Inverte);
}
void TF_IntegracaoPedidosRoteirizacao::btnSelecionarTodosProdutosClick()
{
    MarcaRegistros(*gradeProdutos, ModoMarcacao::Marca);
}
void TF_IntegracaoPedidosRoteirizacao::btnDesmarcarTodosProdutosClick()
{
    MarcaRegistros(*gradeProdutos, ModoMarcacao::Desmarca);
}
void TF_IntegracaoPedidosRoteirizacao::btnInverterSelecaoProdutosClick()
{
    MarcaRegistros(*gradeProdutos, ModoMarcacao::Inverte);
}
void TF_IntegracaoPedidosRoteirizacao::btnSelecionarTodosVeiculosClick()
{
    MarcaRegistros(*gradeVeiculos, ModoMarcacao::Marca);
}
void TF_IntegracaoPedidosRoteirizacao::btnDesmarcarTodosVeiculosClick()
{
    MarcaRegistros(*gradeVeiculos, ModoMarcacao::Desmarca);
}
void TF_IntegracaoPedidosRoteirizacao::btnInverterSelecaoVeiculosClick()
{
    MarcaRegistros(*gradeVeiculos, ModoMarcacao::Inverte);
}

// --- the rows an operation works on ---

LinhasGrade TF_IntegracaoPedidosRoteirizacao::linhasSelecionadas(const GradeConsole& grade) const
{
    return linhasMarcadasExibidas(grade.filtro());
}

ContextoOperacao TF_IntegracaoPedidosRoteirizacao::contexto(const GradeConsole* grade) const
{
    ContextoOperacao c;
    c.empresa = empresaSelecionada();
    c.nomeEmpresa = c.empresa == 0 ? QString() : cmbEmpresa->currentText().trimmed();
    c.inicio = edtDataInicial->date();
    c.fim = edtDataFinal->date();
    c.layout = layoutRoteirizador();
    c.pasta = pastaExportacao();
    c.parametros = Q_Parametros_;
    if (grade) {
        c.linhas = linhasSelecionadas(*grade);
        c.empresaDasLinhas = grade->empresa();
    }
    if (grade == gradeCargaClientes) {
        // The customers load writes the list's customers as the user last saw them.
        c.inicio = inicioCargaClientes_.isValid() ? inicioCargaClientes_ : cxDtInicialCargaDados->date();
        c.fim = fimCargaClientes_.isValid() ? fimCargaClientes_ : cxDtFinalCargaDados->date();
    }
    return c;
}

void TF_IntegracaoPedidosRoteirizacao::focaEmpresa()
{
    if (cmbEmpresa->isVisible() && cmbEmpresa->isEnabled())
        cmbEmpresa->setFocus();
}

// --- conference spreadsheet and print ---

void TF_IntegracaoPedidosRoteirizacao::exportaConferencia(GradeConsole& grade)
{
    executa([&] {
        if (grade.modelo().totalLinhas() > 0)
            ExportaGridExcel(grade, interacao());
    });
}

void TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick()
{
    exportaConferencia(*cxGridPendentes);
}
void TF_IntegracaoPedidosRoteirizacao::conferenciaEnviadosClick()
{
    exportaConferencia(*cxGridEnviados);
}

void TF_IntegracaoPedidosRoteirizacao::imprimeInconsistentesClick()
{
    executa([this] {
        if (Q_PedidosInconsistente().totalLinhas() == 0) {
            interacao().informa(
                QStringLiteral("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));
            return;
        }
        PrintGridInconsistentes->setTitulo(windowTitle() + QStringLiteral(" - Inconsistentes"));
        PrintGridInconsistentes->setSubtitulo(cmbEmpresa->currentText().trimmed());
        PrintGridInconsistentes->visualiza(this);
    });
}

// --- operations of the export, return and load subsystems ---

void TF_IntegracaoPedidosRoteirizacao::operacaoIndisponivel()
{
    interacao().informa(QStringLiteral("Operação ainda não disponível nesta versão."));
}

void TF_IntegracaoPedidosRoteirizacao::enviaPedidoAtual()
{
    if (!monitoramento_.enviaPedido) {
        operacaoIndisponivel();
        return;
    }
    int linha = cxGridPendentes->linhaAtual();
    // As a list that was just opened, the grid stands on its first row.
    const FiltroGrade& filtro = cxGridPendentes->filtro();
    if (linha < 0 && filtro.rowCount() > 0)
        linha = filtro.mapToSource(filtro.index(0, 0)).row();
    if (linha < 0)
        interacao().recusa(QStringLiteral("Selecione na lista de pendentes o pedido a enviar."));
    ContextoOperacao c = contexto();
    c.empresaDasLinhas = cxGridPendentes->empresa();
    // The current row, as the one row the send works on.
    const ModeloGrade& pedidos = Q_Pedidos();
    c.linhas = LinhasGrade(
        1, [&pedidos, linha](int, const QString& campo) { return pedidos.valor(linha, campo); });
    garanteLinhasDaEmpresa(c, interacao());
    monitoramento_.enviaPedido(c, pedidos.valor(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
    Localiza();
}

void TF_IntegracaoPedidosRoteirizacao::B_GerarClick()
{
    executa([this] {
        const AcaoGerar acao = decisaoGerar();
        if (acao == AcaoGerar::Nenhuma)
            return;
        if (acao == AcaoGerar::EnviaPedidoMonitoramento) {
            enviaPedidoAtual();
        } else if (operacoes_.gerar) {
            operacoes_.gerar(
                contexto(acao == AcaoGerar::ExportaEnviados ? cxGridEnviados : cxGridPendentes), acao);
            Localiza();
        } else {
            operacaoIndisponivel();
        }
    });
}

void TF_IntegracaoPedidosRoteirizacao::B_PreviaClick()
{
    executa([this] {
        const AcaoGerar acao = decisaoGerar();
        if (acao == AcaoGerar::Nenhuma)
            return;
        if (operacoes_.previa && acao != AcaoGerar::EnviaPedidoMonitoramento)
            operacoes_.previa(
                contexto(acao == AcaoGerar::ExportaEnviados ? cxGridEnviados : cxGridPendentes), acao);
        else
            operacaoIndisponivel();
    });
}

QString TF_IntegracaoPedidosRoteirizacao::pastaExportacao() const
{
    return Q_Parametros_.rowCount() > 0
        ? Q_Parametros_.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()
        : QString();
}

void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick()
{
    executa([this] {
        if (processadorRetorno_)
            processadorRetorno_(*this, contexto());
        else if (layoutRoteirizador().importacaoRetorno() != ImportacaoRetorno::Nenhuma)
            operacaoIndisponivel();
    });
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick()
{
    executa([this] {
        if (operacoes_.cargaProdutos)
            operacoes_.cargaProdutos(contexto(gradeProdutos));
        else
            operacaoIndisponivel();
    });
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick()
{
    executa([this] {
        if (!operacoes_.cargaVeiculos) {
            operacaoIndisponivel();
            return;
        }
        const ContextoOperacao c = contexto(gradeVeiculos);
        operacoes_.cargaVeiculos(c);
        // Sent through the monitoring engine: reopened, the ids written show and every
        // tick is cleared.
        if (c.layout.cargaVeiculos() == CargaInicial::EnvioMonitoramento)
            gradeVeiculos->carrega(abreVeiculos(db_));
    });
}

void TF_IntegracaoPedidosRoteirizacao::geraCargaClientesClick()
{
    executa([this] {
        if (!operacoes_.cargaClientes) {
            operacaoIndisponivel();
            return;
        }
        operacoes_.cargaClientes(contexto(gradeCargaClientes));
        // The list follows the boxes from now on.
        AbreCargaClientes();
    });
}

} // namespace rot::ui
