#pragma once
// Rows of a result as text for the batch tool: CSV for other programs, an aligned table
// for people. Numbers use "." and no grouping, dates are yyyy-mm-dd, NULL is empty.
#include "common/db/Result.h"

#include <QString>

namespace rot::cli {

QString textoValor(const QVariant& valor);
// RFC 4180 quoting; one header line with the column names in upper case.
QString textoCsv(const Result& r);
QString textoTabela(const Result& r);

} // namespace rot::cli
