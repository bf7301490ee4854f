// The console's controls: toolbar, pages, grids and the progress panel.
#include "console/ColunasConsole.h"
#include "console/ui/CaixaEmpresa.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/ImpressaoGrade.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica = {})
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false); // Enter walks the fields; it never presses a button
    b->setMinimumWidth(qMax(110, b->sizeHint().width() + 16));
    return b;
}

QDateEdit* caixaData(QWidget* pai, const QString& nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(112);
    return d;
}

QWidget* pagina(QTabWidget* abas, const QString& nome, const QString& titulo)
{
    auto* p = new QWidget(abas);
    p->setObjectName(nome);
    abas->addTab(p, titulo);
    return p;
}

QVBoxLayout* colunaPagina(QWidget* p)
{
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    return v;
}

QHBoxLayout* barraBotoes(QVBoxLayout* destino)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    destino->addLayout(h);
    return h;
}

// What the grid's red rows are, on a line of its own under the grid (beside the buttons
// a narrow window would cut it): a colour is never left to be guessed.
QLabel* legenda(QWidget* pai, const QString& nome, const ModeloGrade& modelo)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<span style=\"color: %1;\">&#9632;</span> %2")
                   .arg(ModeloGrade::corDestaque().name(), modelo.legendaDestaque().toHtmlEscaped()));
    l->setToolTip(QStringLiteral("Passe o mouse sobre uma linha vermelha para ver o motivo."));
    return l;
}

QLabel* rotulo(QWidget* pai, const QString& texto, QWidget* parceiro = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (parceiro)
        l->setBuddy(parceiro);
    return l;
}

} // namespace

void TF_IntegracaoPedidosRoteirizacao::montaBarra()
{
    const auto icone = [this](const char* tema, QStyle::StandardPixmap padrao) {
        return QIcon::fromTheme(QString::fromLatin1(tema), style()->standardIcon(padrao));
    };
    B_Localizar = adicionaBotao(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
        QStringLiteral("Localizar Pedidos"), icone("edit-find", QStyle::SP_FileDialogContentsView));
    B_Gerar = adicionaBotao(QStringLiteral("B_Gerar"), legendaGerar(),
        QStringLiteral("Gerar Arquivo Exportação"), icone("document-export", QStyle::SP_DialogSaveButton));
    B_Previa = adicionaBotao(QStringLiteral("B_Previa"), QStringLiteral("P&révia"),
        QStringLiteral("Ver os arquivos que \"Gerar\" gravaria, sem gravar nada"),
        icone("document-preview", QStyle::SP_FileDialogInfoView));
    B_ProcessarRetorno = adicionaBotao(QStringLiteral("B_ProcessarRetorno"),
        QStringLiteral("&Processar Retorno"), QStringLiteral("Processar Arquivo de Retorno"),
        icone("document-import", QStyle::SP_BrowserReload));
}

void TF_IntegracaoPedidosRoteirizacao::montaPaginaPedidos()
{
    tabPedidos = pagina(pgPrincipal, QStringLiteral("tabPedidos"), QStringLiteral("Pedidos"));
    auto* corpo = colunaPagina(tabPedidos);

    // Company and period.
    auto* topo = new QFrame(tabPedidos);
    topo->setObjectName(QStringLiteral("pnlFiltros"));
    auto* linha = new QHBoxLayout(topo);
    linha->setContentsMargins(2, 2, 2, 6);
    linha->setSpacing(6);
    cmbEmpresa = new CaixaEmpresa(topo);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbEmpresa->setMinimumContentsLength(44);
    cmbEmpresa->setMinimumWidth(260); // narrower windows shorten the name, never the period
    cmbEmpresa->setMaxVisibleItems(20);
    edtDataInicial = caixaData(topo, QStringLiteral("edtDataInicial"));
    edtDataFinal = caixaData(topo, QStringLiteral("edtDataFinal"));
    linha->addWidget(rotulo(topo, QStringLiteral("&Empresa"), cmbEmpresa));
    linha->addWidget(cmbEmpresa, 1);
    linha->addSpacing(24);
    linha->addWidget(rotulo(topo, QStringLiteral("Perío&do"), edtDataInicial));
    linha->addWidget(edtDataInicial);
    linha->addWidget(rotulo(topo, QStringLiteral("a")));
    linha->addWidget(edtDataFinal);
    linha->addStretch(2);
    corpo->addWidget(topo);

    pgPedidos = new QTabWidget(tabPedidos);
    pgPedidos->setObjectName(QStringLiteral("pgPedidos"));
    pgPedidos->setDocumentMode(false);
    corpo->addWidget(pgPedidos, 1);

    // Pending orders.
    tabPedidoPendente = pagina(pgPedidos, QStringLiteral("tabPedidoPendente"), QStringLiteral("Pendentes"));
    {
        auto* v = colunaPagina(tabPedidoPendente);
        cxGridPendentes
            = new GradeConsole(QStringLiteral("cxGridPendentes"), colunasPendentes(), tabPedidoPendente);
        cxGridPendentes->modelo().setSituacoesDestacadas({ QStringLiteral("C") });
        v->addWidget(cxGridPendentes, 1);
        v->addWidget(
            legenda(tabPedidoPendente, QStringLiteral("lblLegendaPendentes"), cxGridPendentes->modelo()));
        auto* b = barraBotoes(v);
        b_SelecionarTodos = botao(
            tabPedidoPendente, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
        b_DesmarcarTodos
            = botao(tabPedidoPendente, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
        b_InverterSelecao = botao(
            tabPedidoPendente, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
        btnExportaExcel = botao(tabPedidoPendente, QStringLiteral("btnExportaExcel"),
            QStringLiteral("Gerar arquivo de Conferência no Excel"));
        b->addWidget(b_SelecionarTodos);
        b->addWidget(b_DesmarcarTodos);
        b->addWidget(b_InverterSelecao);
        b->addStretch(1);
        b->addWidget(btnExportaExcel);
    }

    // Orders blocked at SEFAZ.
    tabPedidosInconsistente
        = pagina(pgPedidos, QStringLiteral("tabPedidosInconsistente"), QStringLiteral("Inconsistentes"));
    {
        auto* v = colunaPagina(tabPedidosInconsistente);
        cxGridInconsistentes = new GradeConsole(
            QStringLiteral("cxGridInconsistentes"), colunasInconsistentes(), tabPedidosInconsistente);
        v->addWidget(cxGridInconsistentes, 1);
        auto* b = barraBotoes(v);
        btnImprimeInconsistentes
            = botao(tabPedidosInconsistente, QStringLiteral("SpeedButton3"), QStringLiteral("Imprimir"));
        btnImprimeInconsistentes->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
        b->addStretch(1);
        b->addWidget(btnImprimeInconsistentes);
        PrintGridInconsistentes = new ImpressaoGrade(*cxGridInconsistentes, this);
        PrintGridInconsistentes->setObjectName(QStringLiteral("PrintGridInconsistentes"));
    }

    // Orders already sent.
    tabPedidoEnviado = pagina(pgPedidos, QStringLiteral("tabPedidoEnviado"), QStringLiteral("Enviados"));
    {
        auto* v = colunaPagina(tabPedidoEnviado);
        cxGridEnviados
            = new GradeConsole(QStringLiteral("cxGridEnviados"), colunasEnviados(), tabPedidoEnviado);
        cxGridEnviados->modelo().setSituacoesDestacadas({ QStringLiteral("C"), QStringLiteral("R") });
        v->addWidget(cxGridEnviados, 1);
        v->addWidget(
            legenda(tabPedidoEnviado, QStringLiteral("lblLegendaEnviados"), cxGridEnviados->modelo()));
        auto* b = barraBotoes(v);
        b_SelecionarTodosEnviados = botao(tabPedidoEnviado, QStringLiteral("b_SelecionarTodosEnviados"),
            QStringLiteral("Selecionar Todos"));
        b_DesmarcarTodosEnviados = botao(
            tabPedidoEnviado, QStringLiteral("b_DesmarcarTodosEnviados"), QStringLiteral("Desmarcar Todos"));
        b_InverterSelecaoEnviados = botao(tabPedidoEnviado, QStringLiteral("b_InverterSelecaoEnviados"),
            QStringLiteral("Inverter Seleção"));
        btnConferenciaEnviados = botao(tabPedidoEnviado, QStringLiteral("SpeedButton1"),
            QStringLiteral("Gerar arquivo de Conferência no Excel"));
        b->addWidget(b_SelecionarTodosEnviados);
        b->addWidget(b_DesmarcarTodosEnviados);
        b->addWidget(b_InverterSelecaoEnviados);
        b->addStretch(1);
        b->addWidget(btnConferenciaEnviados);
    }

    // Imported runs: filled by the return subsystem.
    tabPedidoRoteirizado
        = pagina(pgPedidos, QStringLiteral("tabPedidoRoteirizado"), QStringLiteral("Roteirizados"));
    colunaPagina(tabPedidoRoteirizado);
}

void TF_IntegracaoPedidosRoteirizacao::montaPaginaCargaInicial()
{
    tbCargaInicial = pagina(pgPrincipal, QStringLiteral("tbCargaInicial"), QStringLiteral("Carga Inicial"));
    auto* corpo = colunaPagina(tbCargaInicial);
    pgCargaInicial = new QTabWidget(tbCargaInicial);
    pgCargaInicial->setObjectName(QStringLiteral("pgCargaInicial"));
    corpo->addWidget(pgCargaInicial, 1);
    const QIcon iconeCarga = style()->standardIcon(QStyle::SP_DialogSaveButton);

    const auto selecao = [this](QWidget* pai, QVBoxLayout* v, const QString& sufixo, QPushButton*& todos,
                             QPushButton*& nenhum, QPushButton*& inverte) {
        auto* b = barraBotoes(v);
        todos = botao(pai, QStringLiteral("btnSelecionarTodos") + sufixo, QStringLiteral("Selecionar Todos"));
        nenhum = botao(pai, QStringLiteral("btnDesmarcarTodos") + sufixo, QStringLiteral("Desmarcar Todos"));
        inverte
            = botao(pai, QStringLiteral("btnInverterSelecao") + sufixo, QStringLiteral("Inverter Seleção"));
        b->addWidget(todos);
        b->addWidget(nenhum);
        b->addWidget(inverte);
        b->addStretch(1);
    };
    const auto topoCarga = [&](QWidget* pai, QVBoxLayout* v, const QString& nome) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        v->addLayout(h);
        QPushButton* b = botao(pai, nome, legendaGerarCarga());
        b->setIcon(iconeCarga);
        h->addWidget(b);
        return std::pair { b, h };
    };

    tbProdutos = pagina(pgCargaInicial, QStringLiteral("tbProdutos"), QStringLiteral("Produtos"));
    {
        auto* v = colunaPagina(tbProdutos);
        auto [b, h] = topoCarga(tbProdutos, v, QStringLiteral("btnCargaProdutos"));
        btnCargaProdutos = b;
        h->addStretch(1);
        gradeProdutos = new GradeConsole(QStringLiteral("cxGridDBTableView2"), colunasProdutos(), tbProdutos);
        v->addWidget(gradeProdutos, 1);
        selecao(tbProdutos, v, QStringLiteral("Produtos"), btnSelecionarTodosProdutos,
            btnDesmarcarTodosProdutos, btnInverterSelecaoProdutos);
    }

    tbVeiculos = pagina(pgCargaInicial, QStringLiteral("tbVeiculos"), QStringLiteral("Veículos"));
    {
        auto* v = colunaPagina(tbVeiculos);
        auto [b, h] = topoCarga(tbVeiculos, v, QStringLiteral("btnCargaVeiculos"));
        btnCargaVeiculos = b;
        h->addStretch(1);
        gradeVeiculos = new GradeConsole(QStringLiteral("cxGridDBTableView1"), colunasVeiculos(), tbVeiculos);
        v->addWidget(gradeVeiculos, 1);
        selecao(tbVeiculos, v, QStringLiteral("Veiculos"), btnSelecionarTodosVeiculos,
            btnDesmarcarTodosVeiculos, btnInverterSelecaoVeiculos);
    }

    tbCargaClientes = pagina(pgCargaInicial, QStringLiteral("tbCargaClientes"), QStringLiteral("Clientes"));
    {
        auto* v = colunaPagina(tbCargaClientes);
        auto [b, h] = topoCarga(tbCargaClientes, v, QStringLiteral("SpeedButton2"));
        btnGeraCargaClientes = b;
        cxDtInicialCargaDados = caixaData(tbCargaClientes, QStringLiteral("cxDtInicialCargaDados"));
        cxDtFinalCargaDados = caixaData(tbCargaClientes, QStringLiteral("cxDtFinalCargaDados"));
        h->addSpacing(18);
        h->addWidget(
            rotulo(tbCargaClientes, QStringLiteral("Clientes com Fatramento entre"), cxDtInicialCargaDados));
        h->addWidget(cxDtInicialCargaDados);
        h->addWidget(rotulo(tbCargaClientes, QStringLiteral("e"), cxDtFinalCargaDados));
        h->addWidget(cxDtFinalCargaDados);
        h->addStretch(1);
        gradeCargaClientes
            = new GradeConsole(QStringLiteral("cxGridDBTableView3"), colunasCargaClientes(), tbCargaClientes);
        v->addWidget(gradeCargaClientes, 1);
    }
}

void TF_IntegracaoPedidosRoteirizacao::montaPainelProgresso()
{
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlProgressBar"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(8, 4, 8, 6);
    v->setSpacing(3);
    cxLblProgressBar = new QLabel(painel);
    cxLblProgressBar->setObjectName(QStringLiteral("cxLblProgressBar"));
    cxLblProgressBar->setAlignment(Qt::AlignCenter);
    cxLblProgressBar->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    cxProgressBar = new QProgressBar(painel);
    cxProgressBar->setObjectName(QStringLiteral("cxProgressBar"));
    cxProgressBar->setTextVisible(false);
    cxProgressBar->setFixedHeight(16);
    v->addWidget(cxLblProgressBar);
    v->addWidget(cxProgressBar);
    pnlProgressBar = painel;
    pnlProgressBar->hide();
}

} // namespace rot::ui
