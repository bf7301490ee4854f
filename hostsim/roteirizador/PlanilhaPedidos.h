#pragma once
// Visilog's orders workbook (PED<stamp>.xls) as the stand-in planner reads it: the order
// number ("Documento") in the first column of the first sheet, under one heading row.
#include "Planejamento.h"

namespace roteirizador
{

// Throws std::runtime_error when the workbook cannot be read or a number is not one.
QList<PedidoPlanejado> lePedidosPlanilhaVisilog(const QString& caminho);

// The route service's answer for these routes: "T" and the JSON array of routes
// (ROT_PLACA, ROT_CODROTA, ROT_LISTPED of PED_DOC, PED_ROTA_SEQ, PED_ROTA).
QByteArray rotasVisilog(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano);

} // namespace roteirizador
