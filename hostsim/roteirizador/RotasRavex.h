#pragma once
// The Ravex side of the stand-in planner: the orders the integration sent to Ravex, read
// from the simulated service's request log, and the planned routes handed back to it as
// the answers of its route resources.
#include "Planejamento.h"

#include <QJsonObject>

namespace roteirizador
{

// The orders POSTed to Ravex's order resource (".../pedidos"), in the order they were
// sent, each once; throws std::runtime_error when the log is not a JSON array.
QList<PedidoPlanejado> lePedidosEnviadosRavex(const QByteArray& registroJson);

// The answer of the route list: {"success": true, "data": [{id, distanciaAjustadaemMetros,
// veiculo: {Placa}}]}, route ids `prefixo` + "-1", "-2", ...
QJsonObject rotasRavex(
    const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano, const QString& prefixo);
// The answer of one route's orders, loading order counted down from the last delivery.
QJsonObject itensRotaRavex(const QList<PedidoPlanejado>& rota);

} // namespace roteirizador
