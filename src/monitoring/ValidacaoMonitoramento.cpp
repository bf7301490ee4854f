// The parameter and manifest-status rules checked before every operation.
#include "monitoring/MonitoramentoViagens.h"

#include "common/db/Database.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

// Applies the rules for one integration ("P", "X", "T" or another value) to the pressed button and
// the manifest's current status. Parameter and status rules report through reprova and let the
// later ones run, so one call can report several failures; the order checks at the end stop at the
// first. False means at least one rule failed.
bool MonitoramentoViagens::ValidaParametrizacao(qlonglong /*AIdAPI*/, const QString& AIntegracao)
{
    // Read once, so that every rule below judges the same status.
    const int s = statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const QString& a = actionButton;
    const QString romaneio = textoNumero(vSequencialRomaneio);
    const QString parametrizacao = QStringLiteral("Parametrização");
    const QString apiNaoEncontrada = QStringLiteral("API não encontrada");
    bool ok = true;
    // Once ok is false nothing sets it back to true, so a later rule that passes cannot hide an
    // earlier failure.
    auto reprova = [&](const QString& rotulo, const QString& legenda, const QString& mensagem) {
        regraFalha(rotulo, legenda, mensagem);
        ok = false;
    };

    // For "P" a cancel needs status 3. With no API configured only that is reported, not the
    // status as well.
    if (AIntegracao == u"P") {
        if (parametros().idApiPathfind.isNull())
            reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
        else if (s != 3 && a == u"Cancela")
            reprova(QStringLiteral("Validação Romaneio "), QStringLiteral("Viagem não liberada"),
                QStringLiteral("Atenção viagem não liberada!"));
    }
    // The only rule for "X": the status rules below leave it out.
    if (AIntegracao == u"X" && parametros().idApiRavex.isNull())
        reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
    if (AIntegracao == u"T") {
        if (parametros().idApiTrafegus.isNull())
            reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
        else if (parametros().codigoPgrPadrao.isNull())
            reprova(parametrizacao, QStringLiteral("Código PGR Padrão não encontrada"),
                QStringLiteral(
                    "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                    "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento"));
        // These status rules run even when a parameter above is missing: "Envia" at status 1
        // without an API reports both failures.
        const QString rotulo = QStringLiteral("Validação Romaneio Trafegus");
        if (s == 1 && a == u"Envia")
            reprova(rotulo, romaneio, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!"));
        if (s == 3 && a == u"Cancela")
            reprova(rotulo, romaneio, QStringLiteral("Atenção, Viagem Cancelada"));
    }
    // A value other than "P", "T" and "X" meets just the first of these rules, since the other two
    // also require p or t.
    if (AIntegracao != u"X") {
        const bool p = AIntegracao == u"P";
        const bool t = AIntegracao == u"T";
        const QString rotulo = p ? QStringLiteral("Validação Romaneio Pathfind")
            : t                  ? QStringLiteral("Validação Romaneio Trafegus")
                                 : QStringLiteral("Validação Romaneio");
        if (s == 0 && a == u"Resolve")
            reprova(rotulo, romaneio, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"));
        // Status 3 reads differently by integration: released for "P", cancelled for "T".
        // "Cancela" is absent here because each integration's own block has already judged it.
        if (s == 3 && (a == u"Envia" || a == u"Resolve") && (p || t))
            reprova(rotulo, romaneio,
                p ? QStringLiteral("Viagem Liberada") : QStringLiteral("Atenção Viagem Cancelada"));
        // At status 2 only "Envia" is refused; "Resolve" passes.
        if (s == 2 && a == u"Envia" && (p || t))
            reprova(rotulo, romaneio,
                p ? QStringLiteral("Viagem em Liberação, utilize a opção Resolve")
                  : QStringLiteral("Atenção Viagem Enviada!"));
    }
    // The order queries run only for "P" and only once the rules above have passed.
    if (AIntegracao == u"P" && ok) {
        const qlonglong r = qlonglong(vSequencialRomaneio);
        const QList<qlonglong> semId = pedidosSemRotaMonitoramento(db_, r);
        // Only the first order is named: a list of 12 and 15 reports 12, and 15 shows up on the
        // next try if it still lacks the id.
        if (!semId.isEmpty()) {
            regraFalha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem id de monitoramento"),
                QStringLiteral("Atenção, pedido %1 não possui id de monitoramento informado ")
                    .arg(semId.first()));
            return false;
        }
        if (poisMonitoramento(db_, r).isEmpty()) {
            // No single order lacks it: the manifest's first order names the manifest.
            const QVariant pedido = primeiroPedidoRomaneio(db_, r);
            // With no first order to name, the message is still written, with the number left
            // blank.
            regraFalha(QStringLiteral("Validação Romaneio"),
                QStringLiteral("Pedido sem poi de monitoramento"),
                QStringLiteral("Atenção, pedido %1 não possui poi de monitoramento informado ")
                    .arg(pedido.isNull() ? QString() : pedido.toString()));
            return false;
        }
    }
    return ok;
}

} // namespace rot::monitoring
