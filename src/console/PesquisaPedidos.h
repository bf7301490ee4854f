#pragma once
// Which order list the console's search reopens on each order tab.
#include "console/Layout.h"
#include "console/ListasPedidos.h"

#include <optional>

namespace rot
{

// None for "Roteirizados": that tab shows the imported runs, not orders.
std::optional<ListaPedidos> listaDaAba(AbaPedidos aba);

} // namespace rot
