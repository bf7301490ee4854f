#pragma once
// A picture of everything the stand-in ERP's schemas hold, to say whether two databases
// hold the same: per table, its row count and a digest of its rows. Columns of dates and
// times are left out (a run made a second later is the same run), and so are the
// scratch tables of a session. Built from the catalogue, so a table added later is in it.
#include <QMap>
#include <QString>

namespace rot
{
class Database;
}

namespace rot::test
{

// Table ("schema.table") -> "rows:digest".
using RetratoBanco = QMap<QString, QString>;

RetratoBanco retratoDoBanco(Database& db);

// The tables whose pictures differ, for a failure message ("norax_ven.romaneio, …").
QString tabelasDiferentes(const RetratoBanco& a, const RetratoBanco& b);

} // namespace rot::test
