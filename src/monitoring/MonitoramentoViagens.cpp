// The manifest the operations work on, read when the window opens and after each trip.
#include "monitoring/MonitoramentoViagens.h"

#include "monitoring/ConsultasMonitoramento.h"

namespace rot::monitoring
{

MonitoramentoViagens::MonitoramentoViagens(
    Database& db, SaidaLog& saida, Interacao& interacao, CredenciaisInstalacao credenciais)
    : MotorMonitoramento(db, saida, interacao, std::move(credenciais))
{
}

MonitoramentoViagens::~MonitoramentoViagens() = default;

void MonitoramentoViagens::FormShow()
{
    configura(vCodigoEmpresa);
    const QString l = layout();
    romaneio_ = {};
    if (!(l == u"X" && vForm != u"Faturamento"))
        romaneio_ = leRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
}

void MonitoramentoViagens::releRomaneio()
{
    if (romaneio_.encontrado)
        romaneio_ = leRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
}

} // namespace rot::monitoring
