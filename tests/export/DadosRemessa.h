#pragma once
// The small company every remessa test exports: four chosen orders of company 1 (one
// of three items, one to a delivery place without latitude, one to a customer abroad,
// one to a delivery customer other than the billed one), one without items, one order
// not chosen and one of another company, and three vehicles of which two are active.
#include "common/db/Database.h"

namespace rot::test
{

// Inserts the rows and fills key lists 1 (orders) and 2 (vehicles) of the connection.
void carregaDadosRemessa(Database& db);

// Company of the chosen orders.
constexpr int empresaRemessa = 1;

} // namespace rot::test
