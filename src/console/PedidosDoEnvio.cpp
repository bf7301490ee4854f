#include "console/PedidosDoEnvio.h"

#include "common/db/Batch.h"
#include "common/Error.h"

#include <QHash>
#include <QStringList>

namespace rot
{

namespace
{

// The romaneio each ticked order showed in the list (0: none).
QHash<qlonglong, qlonglong> romaneiosVistos(const LinhasGrade& marcadas)
{
    QHash<qlonglong, qlonglong> vistos;
    for (int i = 0; i < marcadas.quantidade; ++i)
        if (marcadas.valor(i, QStringLiteral("SELECIONADO")).toInt() == 1)
            vistos.insert(marcadas.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong(),
                marcadas.valor(i, QStringLiteral("SEQUENCIAL_ROMANEIO")).toLongLong());
    return vistos;
}

} // namespace

void travaPedidosDoEnvio(
    Database& db, const QList<PedidoIntegrado>& pedidos, const LinhasGrade& marcadas, bool pendentes)
{
    QList<qlonglong> numeros;
    for (const PedidoIntegrado& p : pedidos)
        numeros.append(p.sequencialPedido.trimmed().toLongLong());
    if (numeros.isEmpty())
        return;
    const Params p { { QStringLiteral("pedidos"), arrayLiteral(numeros) } };
    Batch lote(db);
    lote.add(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM NORAX_VEN.PEDIDO P\n"
                            " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                            " ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE OF P"),
        p);
    if (!pendentes) {
        lote.run();
        return;
    }
    // A statement of its own after the locks: it sees what the run waited for committed.
    lote.add(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO,\n"
                            "       EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
                            "                WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS ENVIADO\n"
                            "  FROM NORAX_VEN.PEDIDO P\n"
                            " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                            " ORDER BY P.SEQUENCIAL_PEDIDO"),
        p);
    const Result estados = lote.run()[1];
    const QHash<qlonglong, qlonglong> vistos = romaneiosVistos(marcadas);
    QStringList mudados;
    for (int i = 0; i < estados.rowCount(); ++i) {
        const qlonglong pedido = estados.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        const qlonglong romaneio = estados.value(i, QStringLiteral("SEQUENCIAL_ROMANEIO")).toLongLong();
        if (estados.value(i, QStringLiteral("ENVIADO")).toBool())
            mudados << QStringLiteral("Pedido %1: já foi enviado ao roteirizador por outra exportação.")
                           .arg(pedido);
        else if (romaneio != 0 && romaneio != vistos.value(pedido))
            mudados << QStringLiteral("Pedido %1: foi vinculado ao romaneio %2.").arg(pedido).arg(romaneio);
    }
    if (!mudados.isEmpty())
        throw Error(QStringLiteral("Outra operação mudou pedido(s) desta exportação depois que a lista foi "
                                   "consultada:\n%1\nAtualize a lista e gere novamente.")
                        .arg(mudados.join(u'\n')),
            QStringLiteral("GeraArquivosPendentes"));
}

} // namespace rot
