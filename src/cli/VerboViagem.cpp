// `viagem`: the trip of a company's manifest at its monitoring service (the company's
// layout: PathFind, Trafegus or Ravex) sent, resolved or cancelled through the same
// engine as the window, its progress log printed on standard output.
#include "cli/ComumVerbos.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"

#include <cstdio>

namespace rot::cli
{

Recusa confereAntesViagem(const Opcoes& opcoes)
{
    if (int(opcoes.tem("envia")) + int(opcoes.tem("resolve")) + int(opcoes.tem("cancela")) != 1)
        return QStringLiteral("escolha uma operação: --envia, --resolve ou --cancela");
    return std::nullopt;
}

Recusa confereViagem(const Opcoes& opcoes)
{
    bool ok = false;
    const qlonglong romaneio = opcoes.valor("romaneio").toLongLong(&ok);
    if (!ok || romaneio <= 0)
        return QStringLiteral("--romaneio deve ser um número de romaneio: %1").arg(opcoes.valor("romaneio"));
    return std::nullopt;
}

int verboViagem(const ContextoVerbo& c)
{
    const qlonglong romaneio = c.opcoes.valor("romaneio").toLongLong();
    InteracaoRoteirizada ui;
    configuraInteracao(ui, c.opcoes.tem("sim"));
    monitoring::SaidaTerminal saida(stdout);
    monitoring::MonitoramentoViagens motor(c.db, saida, ui);
    motor.vCodigoEmpresa = c.empresa;
    motor.vSequencialRomaneio = double(romaneio);
    motor.vForm = QStringLiteral("Faturamento");
    motor.FormShow();
    if (!motor.romaneio().encontrado) {
        c.erros << "Erro: o romaneio " << romaneio << " não existe na empresa " << c.empresa << ".\n";
        return SaidaFalha;
    }
    const int antes = motor.romaneio().status;
    bool concluida = false;
    if (c.opcoes.tem("envia"))
        concluida = motor.btn_EnviaClick();
    else if (c.opcoes.tem("resolve"))
        concluida = motor.btnCorrigeClick();
    else
        concluida = motor.btnCancelaClick();
    std::fflush(stdout);
    // A refusal of the service or of the manifest's status is a failure of the run too.
    if (!concluida || motor.vErro) {
        c.erros << "Erro: a operação não foi concluída; veja as mensagens acima e o log de integração.\n";
        return SaidaFalha;
    }
    // What the run did, also when the engine had nothing to log (a status that stays).
    motor.releRomaneio();
    const QString operacao = c.opcoes.tem("envia") ? QStringLiteral("envia")
        : c.opcoes.tem("resolve")                  ? QStringLiteral("resolve")
                                                   : QStringLiteral("cancela");
    return escreveSaida(
        QStringLiteral("Viagem do romaneio %1 (--%2) concluída; situação do monitoramento %3 → %4.\n")
            .arg(romaneio)
            .arg(operacao)
            .arg(antes)
            .arg(motor.romaneio().status));
}

} // namespace rot::cli
