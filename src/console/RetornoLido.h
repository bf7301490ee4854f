#pragma once
// A planner's answer as read, before anything touches the database: routes in the
// order the answer gives them, each with the stops in the order the vehicle makes
// them. Every source reads into this one form: the Roadnet and PathFind return files
// and Visilog's reply (the import wing's readers) and the Ravex routes (the
// trip-monitoring engine's fetch); the import wing's one checker and one writer turn it
// into romaneios. It lives here, below both wings, so that the engine can hand its
// routes to the import (console/ImportacaoRota.h) without the wings including each other.
#include "common/Decimal.h"

#include <optional>
#include <QList>
#include <QString>

namespace rot::retorno
{

struct ParadaRetorno {
    int linha = 0; // in the file, from 1 (0 for an answer that is not a file)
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
    // Visilog: PED_ROTA, the link's CODIGO_ROTA_VISILOG.
    std::optional<qlonglong> rotaVisilog;
};

struct RotaRetorno {
    int linha = 0; // the line that opened the route
    bool criaRomaneio = true; // false: stops read before any route began (no romaneio)
    QString placa; // vehicle lookup, plate of the route's inconsistencies
    // Visilog: ROT_CODROTA (named when the route has no plate); Ravex: the route's id
    // (ID_INTEGRACAO_RAVEX of its romaneio).
    QString codigo;
    Decimal km; // KM_FINAL
    Decimal pedagio; // VALOR_PEDAGIO (PathFind)
    int entregas = 0; // number of deliveries (PathFind)
    std::optional<QString> polyline; // the latest polyline record of the route
    // The romaneio's number when the source drew it already (Ravex names it in the
    // inconsistency of an unknown vehicle before it fetches the route's orders); 0: the
    // run draws it.
    qlonglong romaneio = 0;
    QList<ParadaRetorno> paradas;
};

// Which source, and so which rules: the vehicle's plate comparison, the romaneio's and
// the order row's columns, what is kept of a rejected order.
enum class TipoRetorno { Roadnet, PathFind, PathFindMonitoramento, Visilog, Ravex };

struct RetornoLido {
    TipoRetorno tipo = TipoRetorno::Roadnet;
    QList<RotaRetorno> rotas;
};

} // namespace rot::retorno
