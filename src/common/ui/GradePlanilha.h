#pragma once
// A grid copied, as the user sees it, into a worksheet.
class QTableView;

namespace rot
{
class Planilha;
}

namespace rot::ui
{

// Into the workbook's current sheet: row 0 holds the captions of the shown columns in
// the header's visual order (hidden columns are left out); then every row of the view's
// model follows, with the view's filter and sort applied and rows beyond the screen or
// not fetched yet included. Values keep their types: numbers (in the column's display
// format, PapeisGrade.h), dates ("dd/mm/yyyy"), texts; a tick becomes "Sim" or "Não".
// Column widths follow the view's.
void copiaGradeParaPlanilha(const QTableView& grade, Planilha& planilha);

} // namespace rot::ui
