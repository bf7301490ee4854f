#pragma once
// Visilog's reply read before anything touches the database: a JSON array of routes
// {ROT_PLACA, ROT_CODROTA, ROT_LISTPED: [{PED_DOC, PED_ROTA_SEQ, PED_ROTA}]}.
#include "common/Decimal.h"

#include <QList>
#include <QString>

namespace rot::retorno
{

struct PedidoVisilog {
    qlonglong pedido = 0; // PED_DOC
    Decimal ordemCarregamento; // stops of the route - PED_ROTA_SEQ + 1, exact
    qlonglong codigoRota = 0; // PED_ROTA
};

struct RotaVisilog {
    QString placa; // ROT_PLACA (null reads as empty)
    QString codigo; // ROT_CODROTA as text, read only for a route without plate
    QList<PedidoVisilog> pedidos; // in delivery sequence; a route without plate has none
};

// The routes, in array order. Throws rot::Error for a reply that is not that: not JSON,
// not an array of objects, a member missing or of the wrong kind, an order number or
// route code that is not whole (301.0 reads as 301, 301.7 is refused naming the member).
QList<RotaVisilog> leRespostaVisilog(const QString& arquivoJSon);

// The reply says there is no route in the period: an empty array ("[]").
bool semRotasVisilog(const QString& arquivoJSon);

// What the user reads then.
QString mensagemSemRotasVisilog();

} // namespace rot::retorno
