#pragma once
// "Integração Monitoramento de Viagens": the face of the trip-monitoring engine. A
// header with the manifest (pnlRomaneio), the coloured progress log (memoRetorno) and the
// operation buttons (pnlOperacoes: Envia, Resolve and Cancela shown; Envia Carga, Envia
// Pedidos and Processa Retorno hidden, for the order window to click).
//
// Callers fill the engine's fields (motor()), may hide the two panels, show the window
// (which runs FormShow), call a click handler, then show it modally so the user reads
// the log.
#include "common/ui/TF_Single_Form5.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace rot
{
class Database;
class Interacao;
} // namespace rot

namespace rot::ui
{

class ExecutorOperacao;
class InteracaoQt;

class TF_IntegracaoMonitoramentoViagens : public TF_Single_Form5, public monitoring::SaidaLog
{
    Q_OBJECT
public:
    // `interacao`: the seam the engine talks through (null: real dialogs of this window).
    explicit TF_IntegracaoMonitoramentoViagens(
        Database& db, QWidget* parent = nullptr, Interacao* interacao = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

    monitoring::MonitoramentoViagens& motor() { return *motor_; }

    QGroupBox* pnlRomaneio = nullptr;
    QLabel* lblRomaneio = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblPlaca = nullptr;
    QLabel* lblMotorista = nullptr;
    QLabel* lblTransportadora = nullptr;
    QLabel* lblStatus = nullptr;
    QTextEdit* memoRetorno = nullptr;
    QWidget* pnlOperacoes = nullptr;
    QPushButton* btn_Envia = nullptr;
    QPushButton* btnCorrige = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnEnviaCarga = nullptr;
    QPushButton* btnEnviaPedidos = nullptr;
    QPushButton* btnProcessaRetorno = nullptr;

    // The log as a sink: one line in its colour, bold unless black.
    void linha(const QString& texto, monitoring::CorLog cor) override;

public slots:
    void FormShow();
    void btn_EnviaClick();
    void btnCorrigeClick();
    void btnCancelaClick();
    void btnEnviaCargaClick();
    void btnEnviaPedidosClick();
    void btnProcessaRetornoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void executa(bool (monitoring::MonitoramentoViagens::*handler)());
    void mostraCabecalho();

    std::unique_ptr<InteracaoQt> interacaoQt_;
    Interacao* interacao_ = nullptr;
    std::unique_ptr<monitoring::MonitoramentoViagens> motor_;
    std::unique_ptr<ExecutorOperacao> executor_;
};

} // namespace rot::ui
