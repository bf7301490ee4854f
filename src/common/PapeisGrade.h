#pragma once
// Data roles a grid model may answer beyond Qt's own, read by the grid export.
#include <QtCore/qnamespace.h>

namespace rot::ui
{

// The display format of a numeric column in the grids' notation ("##,##0.00", "##,##0"),
// answered by headerData(section, Qt::Horizontal, role) for the whole column or by
// data(index, role) for one cell. The grid export gives the number that format, so the
// spreadsheet shows the figure as the grid does.
inline constexpr int PapelFormatoExibicao = Qt::UserRole + 0x200;

} // namespace rot::ui
