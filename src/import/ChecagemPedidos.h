#pragma once
// The checks every order of a route goes through before it joins the route's romaneio,
// in this order; the first that rejects it gives the inconsistency's message.
#include <optional>
#include <QString>

namespace rot::retorno
{

// An order as the run sees it: read (and locked) from the database, then changed by the
// orders the run itself accepted.
struct EstadoPedido {
    bool daEmpresa = false; // a row of this number and of the run's company exists
    QString situacao;
    qlonglong romaneio = 0; // the romaneio it is in, when that romaneio exists
    qlonglong localEntrega = 0;
};

// "O pedido não é da empresa selecionada." (an order number that does not exist too).
std::optional<QString> pedidoNaoEhEmpresaCorrente(const EstadoPedido& pedido);
// "O pedido já está vinculado ao romaneio N."
std::optional<QString> pedidoTemRomaneio(const EstadoPedido& pedido);
// "O pedido está cancelado ou reprovado." (SITUACAO "C" or "R").
std::optional<QString> pedidoCancelado(const EstadoPedido& pedido);

// The three in order: the first rejection, or nothing when the order may be accepted.
std::optional<QString> rejeicaoPedido(const EstadoPedido& pedido);

} // namespace rot::retorno
