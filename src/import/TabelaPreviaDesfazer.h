#pragma once
// What an undo will do, as a table: each romaneio of the run with, under it, the orders
// taken out of it, its travel expenses with their items and the documents let go, and
// the counts above. The window's preview and the batch tool's listing read the same rows.
#include "common/ModeloGrade.h"
#include "import/RotasImportadas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rot::retorno
{

// The fields of a row: ROMANEIO, PLACA (the romaneio's row only), TIPO ("Romaneio",
// "Pedido", "Despesa de viagem", "Item de despesa", "Nota fiscal", "Conhecimento de
// transporte"), NUMERO (its key, or the document's number and series), DESCRICAO (what
// happens to it) and VALOR (an expense item's, exact).
QStringList camposPrevia();
// Romaneio by romaneio, each one's own row first, in the ERP's order. Empty when the
// undo would do nothing, would be refused or could not be computed (textoPrevia says why).
QList<QVector<QVariant>> linhasPrevia(const PreviaDesfazer& previa);
QList<ColunaLista> colunasPrevia();

// "Este desfazer alcança 1 romaneio, 2 pedidos, 1 despesa de viagem e 1 documento.":
// how much the undo takes back, above its rows.
QString contagemPrevia(const PreviaDesfazer& previa);

// The names people read for the ERP's words in the effects.
QString nomeColuna(const QString& coluna); // a cleared column of an order
QString destinoPedido(const QString& lista); // the list an order goes back to

} // namespace rot::retorno
