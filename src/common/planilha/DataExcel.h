#pragma once
// Dates as spreadsheet serial numbers (1900 date system, the one workbooks use by default).
#include <QDate>
#include <QDateTime>

namespace rot
{

// Days since 1899-12-30, counting the nonexistent 29 February 1900 that spreadsheet
// programs keep for compatibility: 1900-01-01 is 1, 1900-03-01 is 61. Throws rot::Error
// for an invalid date or one outside 1900-01-01 .. 9999-12-31 (not representable).
double serialExcel(const QDate& data);
// The date's serial plus the time of day as a fraction of a day; no time-zone shift.
double serialExcel(const QDateTime& dataHora);

} // namespace rot
