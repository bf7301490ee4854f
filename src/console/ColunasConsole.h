#pragma once
// The columns each grid of the console shows, with their captions and formats. The
// other fields of a list stay in its rows, for the export routines.
#include "common/ModeloGrade.h"

namespace rot
{

QList<ColunaLista> colunasPendentes();
QList<ColunaLista> colunasInconsistentes();
QList<ColunaLista> colunasEnviados();
QList<ColunaLista> colunasProdutos();
QList<ColunaLista> colunasVeiculos(); // "ID Ravex" present but hidden
QList<ColunaLista> colunasCargaClientes();

} // namespace rot
