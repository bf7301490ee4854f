#include "cli/MonitoramentoCli.h"

#include "cli/ComumVerbos.h"

namespace rot::cli
{

MotorCli::MotorCli(Database& db, qlonglong empresa)
    : saida_(stdout)
    , motor_(db, saida_, ui_)
{
    configuraInteracao(ui_, false);
    motor_.vCodigoEmpresa = empresa;
    motor_.FormShow();
}

bool MotorCli::executa(bool (monitoring::MonitoramentoViagens::*botao)())
{
    // The parameter check and the login say no without an error: their flag tells.
    motor_.vErro = false;
    const bool ok = (motor_.*botao)();
    std::fflush(stdout);
    return ok && !motor_.vErro;
}

} // namespace rot::cli
