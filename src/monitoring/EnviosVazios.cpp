// Sends that would reach a service empty are refused before anything is asked of it: a red
// line and vErro, no request, no token, no log row and no id stored.
#include "common/db/Database.h"
#include "monitoring/ConsultasRavex.h"
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/ConsultasViagemRavex.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

bool MonitoramentoViagens::recusaViagemVazia(const QString& AIntegracao)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const QString numero = textoNumero(vSequencialRomaneio);
    if (AIntegracao == u"X") {
        if (viagemFaturadaRavex(db_, vCodigoEmpresa, romaneio).empty())
            return false; // the send tells the manifest is not to be sent
        // A trip whose manifest has no order or no invoice would be registered without its
        // deliveries or invoices.
        if (entregasRavex(db_, vCodigoEmpresa, romaneio).empty()
            || notasFiscaisRavex(db_, vCodigoEmpresa, romaneio).empty()) {
            regraFalha(QStringLiteral("enviarViagemFaturada"), numero,
                QStringLiteral("Atenção! Romaneio %1 sem pedidos ou notas fiscais: viagem não enviada")
                    .arg(numero));
            return true;
        }
    } else if (AIntegracao == u"T") {
        for (const LocalTrafegus& l : locaisEntregaTrafegus(db_, vCodigoEmpresa, romaneio))
            if (l.uf.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) != 0)
                return false;
        regraFalha(QStringLiteral("InserirViagem"), numero,
            QStringLiteral("Atenção! Romaneio %1 sem locais de entrega: viagem não enviada").arg(numero));
        return true;
    }
    return false;
}

bool MonitoramentoViagens::recusaPedido()
{
    const qlonglong pedido = qlonglong(vSequencialPedido);
    const Result r = db_.exec(
        QStringLiteral(
            "SELECT P.SITUACAO, R.SEQUENCIAL_ROMANEIO AS ROMANEIO, PA.LAYOUT_EXPORTACAO_DADOS AS LAYOUT,\n"
            "       EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
            "                WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "                  AND PI.SITUACAO_INTEGRACAO = 'E') AS ENVIADO\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  LEFT JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
            "  LEFT JOIN NORAX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
            " WHERE P.CODIGO_EMPRESA = :empresa AND P.SEQUENCIAL_PEDIDO = :pedido"),
        { { "empresa", vCodigoEmpresa }, { "pedido", pedido } });
    if (r.empty())
        return false; // the send tells the order is not found
    QString motivo;
    const QString situacao = r.value(0, "SITUACAO").toString().trimmed();
    if (r.value(0, "LAYOUT").toInt() != 4)
        motivo = QStringLiteral("a empresa %1 não roteiriza pelo Ravex 2.0").arg(vCodigoEmpresa);
    else if (situacao == u"C" || situacao == u"R")
        motivo = QStringLiteral("está cancelado");
    else if (!r.value(0, "ROMANEIO").isNull())
        motivo = QStringLiteral("já está no romaneio %1").arg(r.value(0, "ROMANEIO").toLongLong());
    else if (r.value(0, "ENVIADO").toBool())
        motivo = QStringLiteral("já foi enviado");
    // Items with a label are never sent: an order of labelled items only has nothing to send.
    else if (consultaItensPedido(db_, vCodigoEmpresa, pedido).isEmpty())
        motivo = QStringLiteral("não tem itens a enviar");
    if (motivo.isEmpty())
        return false;
    regraFalha(QStringLiteral("enviarPedido"), textoNumero(vSequencialPedido),
        QStringLiteral("Atenção! Pedido %1 %2: pedido não enviado").arg(pedido).arg(motivo));
    return true;
}

} // namespace rot::monitoring
