#pragma once
// Records which orders and customers were handed to the route planner, so that the
// orders move from the pending list to the sent list and the planner's customer
// register is kept. The records go in batches of a few hundred: a batch of orders (or
// of customers) in which none repeats is written by one statement, any other batch by
// one statement per record sent together in one round trip. The recorders open no transaction of
// their own, and a failure stops at its record with the rows written before it kept
// (committed, when the caller has no transaction open) and nothing written for it or
// the records after it.
#include "common/db/Database.h"
#include "common/Interacao.h"

#include <functional>
#include <QList>
#include <QString>

namespace rot
{

struct PedidoIntegrado {
    QString sequencialPedido; // the order number as text (blanks around it allowed)
    QString situacaoPedido; // the order's SITUACAO when it was sent
    QString situacaoIntegracao; // "E" = sent
};

struct ClienteIntegrado {
    QString codigoCliente;
    QString situacaoIntegracao;
};

// One PEDIDO_INTEGRACAO row per order, updated when it exists, else inserted with a new
// id; an id is drawn for every record either way, in list order. With `ui`, the
// progress panel shows the recording and window messages run after every batch. The
// window refreshes its lists once the whole operation is over, not from here.
void RegistraPedidosIntegrados(
    Database& db, const QList<PedidoIntegrado>& pedidos, const QString& nomeArquivo, Interacao* ui = nullptr);

// One CLIENTE_INTEGRACAO row per customer, the same way.
void RegistraClientesIntegrados(Database& db, const QList<ClienteIntegrado>& clientes,
    const QString& nomeArquivo, Interacao* ui = nullptr);

} // namespace rot
