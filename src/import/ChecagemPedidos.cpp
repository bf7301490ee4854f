#include "import/ChecagemPedidos.h"

#include "common/db/Batch.h"

namespace rot::retorno
{

std::optional<Rejeicao> pedidoNaoEhEmpresaCorrente(const EstadoPedido& pedido)
{
    if (pedido.daEmpresa)
        return std::nullopt;
    return Rejeicao { MotivoRejeicao::NaoEhDaEmpresa,
        QStringLiteral("O pedido não é da empresa selecionada.") };
}

std::optional<Rejeicao> pedidoTemRomaneio(const EstadoPedido& pedido)
{
    if (pedido.romaneio == 0)
        return std::nullopt;
    return Rejeicao { MotivoRejeicao::TemRomaneio,
        QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(pedido.romaneio) };
}

std::optional<Rejeicao> pedidoCancelado(const EstadoPedido& pedido)
{
    if (pedido.situacao != QLatin1String("C") && pedido.situacao != QLatin1String("R"))
        return std::nullopt;
    return Rejeicao { MotivoRejeicao::Cancelado, QStringLiteral("O pedido está cancelado ou reprovado.") };
}

std::optional<Rejeicao> rejeicaoPedido(const EstadoPedido& pedido)
{
    for (auto* checagem : { &pedidoNaoEhEmpresaCorrente, &pedidoTemRomaneio, &pedidoCancelado })
        if (std::optional<Rejeicao> motivo = checagem(pedido))
            return motivo;
    return std::nullopt;
}

QString sqlTravaPedidos()
{
    return QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM NORAX_VEN.PEDIDO P\n"
                          " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                          "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                          " ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE OF P");
}

QString sqlEstadoPedidos()
{
    return QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO, P.SITUACAO, P.SEQUENCIAL_LOCAL_ENTREGA,\n"
        "       R.SEQUENCIAL_ROMANEIO AS ROMANEIO\n"
        "  FROM NORAX_VEN.PEDIDO P\n"
        "  LEFT JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
        "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)");
}

QHash<qlonglong, EstadoPedido> estadosDosPedidos(const Result& estados)
{
    QHash<qlonglong, EstadoPedido> out;
    for (int i = 0; i < estados.rowCount(); ++i)
        out.insert(estados.value(i, "SEQUENCIAL_PEDIDO").toLongLong(),
            EstadoPedido { .daEmpresa = true,
                .situacao = estados.value(i, "SITUACAO").toString(),
                .romaneio = estados.value(i, "ROMANEIO").toLongLong(),
                .localEntrega = estados.value(i, "SEQUENCIAL_LOCAL_ENTREGA").toLongLong() });
    return out;
}

QHash<qlonglong, EstadoPedido> travaELePedidos(
    Database& db, qlonglong empresa, const QList<qlonglong>& pedidos)
{
    if (pedidos.isEmpty())
        return {};
    const Params p { { QStringLiteral("empresa"), empresa },
        { QStringLiteral("pedidos"), arrayLiteral(pedidos) } };
    Batch lote(db);
    lote.add(sqlTravaPedidos(), p);
    lote.add(sqlEstadoPedidos(), p);
    return estadosDosPedidos(lote.run()[1]);
}

} // namespace rot::retorno
