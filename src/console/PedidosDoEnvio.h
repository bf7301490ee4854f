#pragma once
// Two users sending the same orders, or one sending what an import is linking: the run
// that records its orders first wins, and the other learns before it publishes anything.
#include "common/db/Database.h"
#include "common/LinhasGrade.h"
#include "console/RegistroIntegracao.h"

#include <QList>

namespace rot
{

// Locks the orders a run is about to record as sent, in key order as an import and an
// undo lock them, so concurrent runs wait for each other instead of deadlocking. From
// "Pendentes" (`pendentes`) it then refuses the run, throwing rot::Error with every such
// order named in Portuguese, when since the list was read another export sent one of
// them or an import linked one to a romaneio the ticked rows (`marcadas`, with their
// SEQUENCIAL_ROMANEIO as the list showed it) did not show. Must run inside the run's
// transaction, before its files are published: the locks last until it ends.
void travaPedidosDoEnvio(
    Database& db, const QList<PedidoIntegrado>& pedidos, const LinhasGrade& marcadas, bool pendentes);

} // namespace rot
