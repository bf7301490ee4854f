#pragma once
// Visilog's reply read before anything touches the database: a JSON array of routes
// {ROT_PLACA, ROT_CODROTA, ROT_LISTPED: [{PED_DOC, PED_ROTA_SEQ, PED_ROTA}]}.
#include "console/RetornoLido.h"

#include <QString>

namespace rot::retorno
{

// The routes in the read form of every return (tipo Visilog), in array order: a route's
// plate is ROT_PLACA (null reads as empty) and also each stop's; its code ROT_CODROTA as
// text (read only for a route without plate, which gets no stops); each stop, in
// delivery sequence, is the order PED_DOC with the loading order "stops of the route -
// PED_ROTA_SEQ + 1" (exact) and PED_ROTA as its Visilog route code; no distance. Throws
// rot::Error for a reply that is not that: not JSON, not an array of objects, a member
// missing or of the wrong kind, an order number or route code that is not whole (301.0
// reads as 301, 301.7 is refused naming the member).
RetornoLido leRespostaVisilog(const QString& arquivoJSon);

// The reply says there is no route in the period: an empty array ("[]").
bool semRotasVisilog(const QString& arquivoJSon);

// What the user reads then.
QString mensagemSemRotasVisilog();

} // namespace rot::retorno
