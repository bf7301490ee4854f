#pragma once
// Exporting a grid to a workbook file the user chooses (.xlsx or the legacy .xls).
#include <QString>

class QTableView;

namespace rot
{
class Interacao;
}

namespace rot::ui
{

// Asks where to save. Empty text when the user cancels the chooser, or when the file
// exists and the user does not want it replaced.
QString EscolheArquivoExcel(Interacao& interacao);

// Asks for the file and writes the grid into it as the user sees it (GradePlanilha.h),
// then says so. A cancelled choice does nothing. A name not ending in ".xls" or ".xlsx"
// (any case) throws rot::Error "Extensão de arquivo não suportada!" and writes nothing;
// a failed write throws rot::Error and leaves any earlier file as it was.
void ExportaGridExcel(const QTableView& grade, Interacao& interacao);

} // namespace rot::ui
