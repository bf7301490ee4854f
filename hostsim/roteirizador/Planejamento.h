#pragma once
// The stand-in route planner: reads the orders a company sent (the planner's own input
// files) and answers with planned routes in the planner's return format, so a whole day
// (send, plan, import) can run on one machine. The plan is simple and deterministic:
// orders in file order, a fixed number of stops per route, vehicles taken in turn.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace roteirizador
{

// One order to plan: its number, its customer and the customer's coordinates (as the
// customer file gave them; empty when unknown).
struct PedidoPlanejado {
    qlonglong pedido = 0;
    qlonglong cliente = 0;
    QString latitude;
    QString longitude;
};

// Coordinates per customer code.
using Coordenadas = QMap<qlonglong, QPair<QString, QString>>;

// The fixed-width order file (REMESSA_PEDIDO): customer in columns 20–34, order in 44–58.
QList<PedidoPlanejado> lePedidosRemessa(const QByteArray& bytes);
// Roadnet's order file ("order;customer;…" per line).
QList<PedidoPlanejado> lePedidosRoadnet(const QByteArray& bytes);
// The fixed-width customer file (REMESSA_CLIENTE): code in 3–17, latitude in 194–203,
// longitude in 205–214 (a decimal comma turned into a point).
Coordenadas leCoordenadasRemessa(const QByteArray& bytes);
// The fixed-width vehicle file (REMESSA_VEICULO): the plate in columns 1–20.
QStringList lePlacasRemessa(const QByteArray& bytes);

struct Plano {
    int paradasPorRota = 8;
    QStringList placas; // taken in turn, one per route
    QString data; // yyyy-MM-dd of the routes (Roadnet)
};

// Routes of at most `paradasPorRota` orders; throws std::invalid_argument for an empty
// order list, no plate or a plate longer than the return format holds.
QList<QList<PedidoPlanejado>> planeja(const QList<PedidoPlanejado>& pedidos, const Plano& plano);

// PathFind's return file (90-character route headers, fixed-width stops), CR LF ends.
QByteArray retornoPathFind(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano);
// Roadnet's return file ("plate;km;loading order;date;order;route").
QByteArray retornoRoadnet(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano);

} // namespace roteirizador
