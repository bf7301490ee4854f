#pragma once
// What the Ravex route return asks of the database itself: whether a route was imported
// already, and the lock that keeps a second run off a route until the first ends. The
// orders' checks and the rows of a route are the import wing's (console/ImportacaoRota.h).
#include <QString>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// Whether a manifest of the company already carries the route's id.
bool rotaImportada(Database& db, qlonglong empresa, const QString& idRota);
// Makes another run importing the same route wait until this transaction ends.
void travaRota(Database& db, qlonglong empresa, const QString& idRota);

} // namespace rot::monitoring
