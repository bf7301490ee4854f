#pragma once
// Rows of a result as CSV for other programs (the tables for people: SaidaGrade.h).
// Values through textoValorPrograma: numbers with "." and every digit, no grouping;
// dates yyyy-mm-dd; NULL is empty.
#include "common/db/Result.h"

#include <QString>

namespace rot::cli
{

// RFC 4180 quoting; one header line with the column names in upper case.
QString textoCsv(const Result& r);

} // namespace rot::cli
