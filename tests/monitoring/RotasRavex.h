#pragma once
// The Ravex route planner as a test sets it up: the resources that fetch its routes, an
// API row of a company pointing at the simulator, and the routes with their orders as the
// simulator answers them.
#include "common/db/Database.h"
#include "support/servicos/SimuladorServicos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace rot::test
{

inline const QString kCaminhoRotas = QStringLiteral("/ravex/api/roteirizacao/rotas");

// The obterRotas and obterItensRota resources of an API; the route fetch's pointer as given.
void recursosRotasRavex(Database& db, qlonglong api, const QVariant& ponteiro,
    const QString& caminhoRotas = QStringLiteral("/roteirizacao/rotas?"));

// API `api` for Ravex at the simulator, with Authenticate and the route resources, made the
// company's Ravex API (monitoring family "X").
void apiRavexDaEmpresa(Database& db, qlonglong api, const SimuladorServicos& simulador, int empresa);

struct ItemRotaTeste {
    QVariant pedido; // a number, or text as some answers send it
    QVariant ordem; // null: no loading order
};
struct RotaTeste {
    QString id;
    QString placa;
    QVariant metros;
    QList<ItemRotaTeste> itens;
};

// {"success": true, "data": [...]} of the routes, and of one route's orders.
QByteArray corpoRotas(const QList<RotaTeste>& rotas);
QByteArray corpoItens(const RotaTeste& rota);
// The simulator answers the routes at `caminho` and each route's orders at
// "<kCaminhoRotas>/<id>/itens".
void defineRotas(SimuladorServicos& simulador, const QList<RotaTeste>& rotas, const QString& caminho = kCaminhoRotas);

} // namespace rot::test
