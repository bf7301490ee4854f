#include "import/ChecagemPedidos.h"

namespace rot::retorno
{

std::optional<QString> pedidoNaoEhEmpresaCorrente(const EstadoPedido& pedido)
{
    if (pedido.daEmpresa)
        return std::nullopt;
    return QStringLiteral("O pedido não é da empresa selecionada.");
}

std::optional<QString> pedidoTemRomaneio(const EstadoPedido& pedido)
{
    if (pedido.romaneio == 0)
        return std::nullopt;
    return QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(pedido.romaneio);
}

std::optional<QString> pedidoCancelado(const EstadoPedido& pedido)
{
    if (pedido.situacao != QLatin1String("C") && pedido.situacao != QLatin1String("R"))
        return std::nullopt;
    return QStringLiteral("O pedido está cancelado ou reprovado.");
}

std::optional<QString> rejeicaoPedido(const EstadoPedido& pedido)
{
    for (auto* checagem : { &pedidoNaoEhEmpresaCorrente, &pedidoTemRomaneio, &pedidoCancelado })
        if (std::optional<QString> motivo = checagem(pedido))
            return motivo;
    return std::nullopt;
}

} // namespace rot::retorno
