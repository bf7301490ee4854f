#pragma once
// The columns people read of the imported runs, as the window shows them: the list of the
// tab "Roteirizados", and a run's details as one row per order under its romaneio's
// fields (the details window's captions). The batch tool prints the same.
#include "common/ModeloGrade.h"

#include <QList>

namespace rot::retorno
{

// The tab's list (abreRetornos): code, day of import, inconsistencies; the others hidden.
QList<ColunaLista> colunasRoteirizados();

// A run's details, flat: the romaneio's fields (ROMANEIO, ID_RAVEX_ROMANEIO, DATA_SAIDA,
// HORA_SAIDA, NUMERO_PLACA, MODELO, PROPRIETARIO) then its order's (PEDIDO,
// ID_RAVEX_PEDIDO, DATA_EMISSAO, RAZAO_SOCIAL, VALOR, ORDEM_CARREGAMENTO). The Ravex ids
// only for a Ravex 2.0 company, as the details window shows them.
QList<ColunaLista> colunasDetalhesRetorno(bool ravex);

} // namespace rot::retorno
