// `viagem`: the trip of a company's manifest at its monitoring service (the company's
// layout: PathFind, Trafegus or Ravex) sent, resolved or cancelled through the same
// engine as the window, its progress log printed on standard output.
#include "cli/ComumVerbos.h"
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"

#include <QTextStream>

namespace rot::cli
{

int verboViagem(const QStringList& argumentos)
{
    QTextStream err(stderr);
    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Envia, resolve ou cancela a viagem de um romaneio no sistema de monitoramento da "
                       "empresa (PathFind, Trafegus ou Ravex), como os botões Envia, Resolve e Cancela."),
        { opcaoEmpresa(),
            { .nome = "romaneio", .valor = "N", .descricao = "O romaneio da viagem.", .obrigatoria = true },
            { .nome = "envia", .descricao = "Envia a viagem (botão Envia)." },
            { .nome = "resolve", .descricao = "Dá sequência à viagem enviada (botão Resolve)." },
            { .nome = "cancela", .descricao = "Cancela a viagem (botão Cancela; pede --sim)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação do cancelamento." }, opcaoDsn() });
    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&](const QString& motivo) { return recusaArgumentos(argumentos.value(0), motivo); };
    if (int(opcoes.tem("envia")) + int(opcoes.tem("resolve")) + int(opcoes.tem("cancela")) != 1)
        return recusa(QStringLiteral("escolha uma operação: --envia, --resolve ou --cancela"));
    bool ok = false;
    const qlonglong empresa = opcoes.valor("empresa").toLongLong(&ok);
    if (!ok || empresa <= 0)
        return recusa(
            QStringLiteral("--empresa deve ser um código de empresa: %1").arg(opcoes.valor("empresa")));
    const qlonglong romaneio = opcoes.valor("romaneio").toLongLong(&ok);
    if (!ok || romaneio <= 0)
        return recusa(
            QStringLiteral("--romaneio deve ser um número de romaneio: %1").arg(opcoes.valor("romaneio")));

    std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), empresa);
    InteracaoRoteirizada ui;
    configuraInteracao(ui, opcoes.tem("sim"));
    monitoring::SaidaTerminal saida(stdout);
    monitoring::MonitoramentoViagens motor(*db, saida, ui);
    motor.vCodigoEmpresa = empresa;
    motor.vSequencialRomaneio = double(romaneio);
    motor.vForm = QStringLiteral("Faturamento");
    motor.FormShow();
    if (!motor.romaneio().encontrado) {
        err << "Erro: o romaneio " << romaneio << " não existe na empresa " << empresa << ".\n";
        return SaidaFalha;
    }
    bool concluida = false;
    if (opcoes.tem("envia"))
        concluida = motor.btn_EnviaClick();
    else if (opcoes.tem("resolve"))
        concluida = motor.btnCorrigeClick();
    else
        concluida = motor.btnCancelaClick();
    std::fflush(stdout);
    // A refusal of the service or of the manifest's status is a failure of the run too.
    if (!concluida || motor.vErro) {
        err << "Erro: a operação não foi concluída; veja as mensagens acima e o log de integração.\n";
        return SaidaFalha;
    }
    return SaidaOk;
}

} // namespace rot::cli
