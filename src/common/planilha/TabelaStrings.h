#pragma once
// The shared string table of a BIFF8 workbook (SST, its CONTINUE records and EXTSST).
#include "common/planilha/RegistroBiff.h"

#include <QStringList>

namespace rot::biff
{

// Writes SST and EXTSST at the stream's current position. `referencias` is the number
// of LABELSST cells that point into the table.
void escreveTabelaStrings(Fluxo& fluxo, const QStringList& textos, std::uint32_t referencias);

} // namespace rot::biff
