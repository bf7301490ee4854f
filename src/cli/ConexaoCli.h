#pragma once
// The batch tool's own connection, set up as the library sets up a connection it opens
// itself, and restricted to a company the user may work with.
#include "common/db/Database.h"

#include <memory>

namespace rot::cli
{

// Opens `dsn` (empty: libpq's PG* variables), runs the session set-up with the company
// as "DEFAULT COMPANY" and the installation's role (papelAplicacao), and refuses a
// company the user has no permission for.
std::unique_ptr<Database> abreConexao(const QString& dsn, qlonglong empresa);

} // namespace rot::cli
