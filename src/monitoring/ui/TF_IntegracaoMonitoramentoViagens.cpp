/*
 * Runs the trip-monitoring operations from a window that shows a manifest's header and a coloured
 * log. A button's handler hands the engine method of the same name to executa, which runs it
 * through the executor, rereads the manifest and refreshes the header. Log lines are appended by
 * linha. The first show runs FormShow, so values the engine needs for it, such as the company
 * code, must be set before the window is shown. The handlers can also be called directly, with the
 * header and buttons hidden.
 */
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"

#include "common/ui/ExecutorOperacao.h"
#include "common/ui/InteracaoQt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rot::ui
{

using monitoring::CorLog;

namespace
{

// The parent is given at construction, so setVisible(true) does not open the button as a window of
// its own. A button hidden here stays hidden when its panel is shown, but its click handler can
// still be called from code.
QPushButton* botao(QWidget* pai, QHBoxLayout* linha, const char* nome, const QString& texto, bool visivel)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setVisible(visivel);
    linha->addWidget(b);
    return b;
}

// Adds an empty value label beside its caption; mostraCabecalho fills it later. The text can be
// selected with the mouse for copying.
QLabel* campo(QFormLayout* form, QWidget* pai, const char* nome, const QString& rotulo)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(rotulo, l);
    return l;
}

} // namespace

// Builds the widgets first, then the dialog helper, the engine and the executor, as each of these
// uses what came before. A null interacao is allowed.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(
    Database& db, QWidget* parent, Interacao* interacao)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_IntegracaoMonitoramentoViagens"));
    setWindowTitle(QStringLiteral("Integração Monitoramento de Viagens"));
    resize(760, 520);

    pnlRomaneio = new QGroupBox(QStringLiteral("Romaneio"), this);
    pnlRomaneio->setObjectName(QStringLiteral("pnlRomaneio"));
    auto* form = new QFormLayout(pnlRomaneio);
    lblRomaneio = campo(form, pnlRomaneio, "lblRomaneio", QStringLiteral("Romaneio:"));
    lblData = campo(form, pnlRomaneio, "lblData", QStringLiteral("Data Saída:"));
    lblPlaca = campo(form, pnlRomaneio, "lblPlaca", QStringLiteral("Placa:"));
    lblMotorista = campo(form, pnlRomaneio, "lblMotorista", QStringLiteral("Motorista:"));
    lblTransportadora = campo(form, pnlRomaneio, "lblTransportadora", QStringLiteral("Transportadora:"));
    lblStatus = campo(form, pnlRomaneio, "lblStatus", QStringLiteral("Situação Monitoramento:"));
    conteudo()->addWidget(pnlRomaneio);

    memoRetorno = new QTextEdit(this);
    memoRetorno->setObjectName(QStringLiteral("memoRetorno"));
    memoRetorno->setReadOnly(true);
    memoRetorno->setFocusPolicy(Qt::StrongFocus);
    conteudo()->addWidget(memoRetorno, 1);

    pnlOperacoes = new QWidget(this);
    pnlOperacoes->setObjectName(QStringLiteral("pnlOperacoes"));
    auto* linha = new QHBoxLayout(pnlOperacoes);
    linha->addStretch(1);
    btn_Envia = botao(pnlOperacoes, linha, "btn_Envia", QStringLiteral("Envia"), true);
    btnCorrige = botao(pnlOperacoes, linha, "btnCorrige", QStringLiteral("Resolve"), true);
    btnCancela = botao(pnlOperacoes, linha, "btnCancela", QStringLiteral("Cancela"), true);
    // This button and the two after it start hidden; their operations are reached by calling the
    // click handlers.
    btnEnviaCarga = botao(pnlOperacoes, linha, "btnEnviaCarga", QStringLiteral("Envia Carga"), false);
    btnEnviaPedidos = botao(pnlOperacoes, linha, "btnEnviaPedidos", QStringLiteral("Envia Pedidos"), false);
    btnProcessaRetorno
        = botao(pnlOperacoes, linha, "btnProcessaRetorno", QStringLiteral("Processa Retorno"), false);
    conteudo()->addWidget(pnlOperacoes);

    // An interacao passed in is only borrowed and must outlive the window. Without one the window
    // creates its own and keeps it in interacaoQt_, while interacao_ points to whichever is in
    // use.
    if (interacao) {
        interacao_ = interacao;
    } else {
        interacaoQt_ = std::make_unique<InteracaoQt>(this);
        interacao_ = interacaoQt_.get();
    }
    // Dereferences interacao_, so it must come after the choice above. The window passes itself
    // while still under construction, with the log and header widgets already in place.
    motor_ = std::make_unique<monitoring::MonitoramentoViagens>(db, *this, *interacao_);
    executor_
        = std::make_unique<ExecutorOperacao>(pnlOperacoes, [this]() -> Interacao& { return *interacao_; });

    connect(btn_Envia, &QPushButton::clicked, this, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick);
    connect(btnCorrige, &QPushButton::clicked, this, &TF_IntegracaoMonitoramentoViagens::btnCorrigeClick);
    connect(btnCancela, &QPushButton::clicked, this, &TF_IntegracaoMonitoramentoViagens::btnCancelaClick);
    connect(
        btnEnviaCarga, &QPushButton::clicked, this, &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick);
    connect(btnEnviaPedidos, &QPushButton::clicked, this,
        &TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick);
    connect(btnProcessaRetorno, &QPushButton::clicked, this,
        &TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick);
}

// Defined here, where the types owned through the unique_ptr members are complete, as their
// deletion requires.
TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() = default;

void TF_IntegracaoMonitoramentoViagens::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // Shown again modally after its operation: the state stays as the operation left it.
    if (!event->spontaneous() && !property("mostrado").toBool()) {
        // Set before the executor runs, so another show event during FormShow does not enter it a
        // second time.
        setProperty("mostrado", true);
        executor_->executa(this, [this] { FormShow(); });
    }
}

// The engine goes first because the header is drawn from the manifest it holds.
void TF_IntegracaoMonitoramentoViagens::FormShow()
{
    motor_->FormShow();
    mostraCabecalho();
}

void TF_IntegracaoMonitoramentoViagens::mostraCabecalho()
{
    const monitoring::CabecalhoRomaneio& r = motor_->romaneio();
    // Clears the six labels so that data of an earlier manifest does not stay on screen.
    if (!r.encontrado) {
        for (QLabel* l : { lblRomaneio, lblData, lblPlaca, lblMotorista, lblTransportadora, lblStatus })
            l->clear();
        return;
    }
    lblRomaneio->setText(QString::number(r.romaneio));
    // The departure is shown with its time when it is known; otherwise the manifest's own date is
    // shown without one.
    lblData->setText(r.dataSaida.isValid() ? r.dataSaida.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                           : r.data.toString(QStringLiteral("dd/MM/yyyy")));
    lblPlaca->setText(r.placa);
    // A null code leaves the field empty instead of showing a lone " - "; code 15 gives "15 - "
    // followed by the name.
    const QString motorista = r.codigoMotorista.isNull()
        ? QString()
        : r.codigoMotorista.toString() + QStringLiteral(" - ") + r.nomeMotorista;
    lblMotorista->setText(motorista);
    // PathFind trips are released per driver: the carrier fields show the driver.
    lblTransportadora->setText(motor_->layout() == u"P" ? motorista : r.transportadora);
    lblStatus->setText(QString::number(r.status));
}

// Appends one line at the end of the log, with a format of its own so that the colour does not
// depend on the line before.
void TF_IntegracaoMonitoramentoViagens::linha(const QString& texto, CorLog cor)
{
    QTextCharFormat formato;
    switch (cor) {
    case CorLog::Preto:
        // Plain and highlighted lines take their colours from the palette and follow the desktop's
        // theme; green and red are fixed.
        formato.setForeground(palette().color(QPalette::Text));
        break;
    case CorLog::Verde:
        formato.setForeground(QColor(Qt::darkGreen));
        break;
    case CorLog::Vermelho:
        formato.setForeground(QColor(Qt::red));
        break;
    case CorLog::Destaque:
        formato.setForeground(palette().color(QPalette::Highlight));
        break;
    }
    formato.setFontWeight(cor == CorLog::Preto ? QFont::Normal : QFont::Bold);
    // A separate cursor does the writing, so the one the user sees and any selection made with it
    // are not moved to the end.
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is opened only when there is text already, which keeps the log from starting
    // with a blank line.
    if (!memoRetorno->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(texto, formato);
    // Set after the insertion, when the maximum takes in the new line, so the latest text is in
    // view.
    memoRetorno->verticalScrollBar()->setValue(memoRetorno->verticalScrollBar()->maximum());
    if (memoRetorno->isVisible() && memoRetorno->isEnabled())
        memoRetorno->setFocus();
}

// Common path of the six handlers. The bool returned by the engine method is not used; if the
// method throws, the lines after it do not run and the header keeps its former values.
void TF_IntegracaoMonitoramentoViagens::executa(bool (monitoring::MonitoramentoViagens::*handler)())
{
    executor_->executa(this, [this, handler] {
        (motor_.get()->*handler)();
        // The manifest's status may have moved.
        motor_->releRomaneio();
        mostraCabecalho();
    });
}

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick()
{
    executa(&monitoring::MonitoramentoViagens::btn_EnviaClick);
}
void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick()
{
    executa(&monitoring::MonitoramentoViagens::btnCorrigeClick);
}
void TF_IntegracaoMonitoramentoViagens::btnCancelaClick()
{
    executa(&monitoring::MonitoramentoViagens::btnCancelaClick);
}
// Takes the vehicle from the engine's vCodigoVeiculo, which the caller sets before each call;
// several vehicles can be sent in turn through one window, their lines adding up in the same log.
void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick()
{
    executa(&monitoring::MonitoramentoViagens::btnEnviaCargaClick);
}
// Works on the order in the engine's vSequencialPedido, to be set beforehand.
void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick()
{
    executa(&monitoring::MonitoramentoViagens::btnEnviaPedidosClick);
}
// The caller points the engine's importacaoRetorno at its import object beforehand, and that
// object must stay alive while the operation runs.
void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick()
{
    executa(&monitoring::MonitoramentoViagens::btnProcessaRetornoClick);
}

} // namespace rot::ui
