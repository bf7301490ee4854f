#pragma once
// Rows of a result as CSV for other programs (the tables for people: SaidaGrade.h).
// Values through textoValorPrograma: numbers with "." and every digit, no grouping;
// dates yyyy-mm-dd; NULL is empty.
#include "common/db/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rot::cli
{

// RFC 4180 quoting; one header line with the column names in upper case.
QString textoCsv(const Result& r);
// The same of rows gathered by name (fields in the header's order).
QString textoCsv(const QStringList& campos, const QList<QVector<QVariant>>& linhas);

} // namespace rot::cli
