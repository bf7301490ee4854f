#pragma once
// The one checker of a return's orders, for every source (files, Visilog's reply, the
// Ravex routes): the orders locked and read as they are, then the checks every order of
// a route goes through before it joins the route's romaneio, in this order; the first
// that rejects it gives the inconsistency's message.
#include "common/db/Database.h"
#include "console/ImportacaoRota.h"

#include <optional>
#include <QHash>
#include <QList>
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
std::optional<Rejeicao> pedidoNaoEhEmpresaCorrente(const EstadoPedido& pedido);
// "O pedido já está vinculado ao romaneio N."
std::optional<Rejeicao> pedidoTemRomaneio(const EstadoPedido& pedido);
// "O pedido está cancelado ou reprovado." (SITUACAO "C" or "R").
std::optional<Rejeicao> pedidoCancelado(const EstadoPedido& pedido);

// The three in order: the first rejection, or nothing when the order may be accepted.
std::optional<Rejeicao> rejeicaoPedido(const EstadoPedido& pedido);

// The orders of an answer as the checks see them, locked until the transaction ends.
// First every order of the company among :pedidos is locked, in key order and in a
// statement of its own, so that two runs (or a run and an undo) over the same orders
// never wait for each other crosswise; then the next statement reads them with the
// romaneio they are in. Never both in one statement: under READ COMMITTED a statement
// that waited for a lock sees the locked row as the other run left it but the romaneio
// table as it was when the statement began, so it would see that run's order beside no
// romaneio and link the order a second time.
// The two statements (parameters :empresa and :pedidos, a bigint[]), for a caller's
// pipeline, to be run in this order inside one transaction; the states from the rows of
// the second. An order of another company, or that does not exist, has no state.
QString sqlTravaPedidos();
QString sqlEstadoPedidos();
QHash<qlonglong, EstadoPedido> estadosDosPedidos(const Result& estados);
// Both, in one round trip.
QHash<qlonglong, EstadoPedido> travaELePedidos(
    Database& db, qlonglong empresa, const QList<qlonglong>& pedidos);

} // namespace rot::retorno
