#pragma once
// A grid's rows as the neutral row source the operations read: the rows the grid shows,
// in its display order (its sort and filter applied). A ticked row the filter hides is
// not among them. The rows are chosen when the source is made; their values are read
// from the list when asked, so the list must outlive the source.
#include "common/LinhasGrade.h"

#include <QList>

namespace rot
{

class FiltroGrade;

// Every row the grid shows.
LinhasGrade linhasExibidas(const FiltroGrade& grade);
// The ticked rows the grid shows: what an export or a load works on.
LinhasGrade linhasMarcadasExibidas(const FiltroGrade& grade);

// The rows of `linhas` whose SELECIONADO still reads 1 (after a check unticked some).
LinhasGrade linhasAindaMarcadas(const LinhasGrade& linhas);

// The values of one field, row by row, as keys (rows with a NULL are skipped).
QList<qlonglong> chavesDe(const LinhasGrade& linhas, const QString& campo);

} // namespace rot
