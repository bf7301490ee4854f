#pragma once
// The rows of a table model copied into a worksheet, with no widget involved: the one
// way the conference spreadsheet is written, by the window (from its grid, as the user
// sees it) and by the batch tool (from the same list model).
#include <QList>

class QAbstractItemModel;

namespace rot
{

class Planilha;

struct ColunaPlanilha {
    int secao = 0; // logical column of the model
    double largura = 10; // in characters of the spreadsheet's digit
};

// Into the workbook's current sheet: row 0 holds the models' captions of the given
// columns, in that order; then every row of the model. Values keep their types: numbers
// (in the column's display format, PapeisGrade.h; an exact decimal becomes a double only
// here, as the file stores it), dates ("dd/mm/yyyy"), texts (always text cells: a text
// beginning with "=" is never a formula); a tick becomes "Sim" or "Não".
void copiaModeloParaPlanilha(
    const QAbstractItemModel& modelo, const QList<ColunaPlanilha>& colunas, Planilha& planilha);

} // namespace rot
