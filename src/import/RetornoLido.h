#pragma once
// A planner's answer as read from its file, before anything touches the database:
// routes in file order, each with the stops in the order the vehicle makes them.
#include "common/Decimal.h"

#include <optional>
#include <QList>
#include <QString>

namespace rot::retorno
{

struct ParadaRetorno {
    int linha = 0; // in the file, from 1
    qlonglong pedido = 0; // SEQUENCIAL_PEDIDO
    Decimal ordemCarregamento; // as the planner sent it (decimals allowed)
    QString placa; // of the order link
    // PathFind: coordinates for the delivery place or the customer.
    qlonglong cliente = 0;
    QString latitude;
    QString longitude;
    // PathFind with trip monitoring.
    QString rotaCodigo;
    QString idRoute;
    QString poi;
};

struct RotaRetorno {
    int linha = 0; // the line that opened the route
    bool criaRomaneio = true; // false: stops read before any route began (no romaneio)
    QString placa; // vehicle lookup, plate of the route's inconsistencies
    Decimal km; // KM_FINAL
    Decimal pedagio; // VALOR_PEDAGIO (PathFind)
    int entregas = 0; // number of deliveries (PathFind)
    std::optional<QString> polyline; // the latest polyline record of the route
    QList<ParadaRetorno> paradas;
};

// Which reader and which rules: the vehicle normalisation, the order row's columns.
enum class TipoRetorno { Roadnet, PathFind, PathFindMonitoramento };

struct RetornoLido {
    TipoRetorno tipo = TipoRetorno::Roadnet;
    QList<RotaRetorno> rotas;
};

} // namespace rot::retorno
