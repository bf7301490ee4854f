#pragma once
// The trip-monitoring engine as the batch tool drives it: its lines printed on standard
// output (coloured on a terminal), its messages through the batch seam, one instance
// for a company's whole run.
#include "common/InteracaoRoteirizada.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"

namespace rot::cli
{

class MotorCli
{
public:
    // FormShow already run for the company.
    MotorCli(Database& db, qlonglong empresa);

    monitoring::MonitoramentoViagens& motor() { return motor_; }
    // A button of the engine run for one record: true when it ended without an error and
    // without a refused check or login.
    bool executa(bool (monitoring::MonitoramentoViagens::*botao)());

private:
    monitoring::SaidaTerminal saida_;
    InteracaoRoteirizada ui_;
    monitoring::MonitoramentoViagens motor_;
};

} // namespace rot::cli
