#pragma once
// How one order item counts towards its order's volumes, weight and value. Each
// function gives an SQL expression over an item `IT` (NORAX_VEN.ITEM_PEDIDO) joined to
// its product `PR` (NORAX_VEN.PRODUTO); the order lists and the export queries sum them
// over the items without a label.
#include <QString>

namespace rot {

// Volumes: shipped quantity, units as they are, weight items divided by the average
// (or net) weight, never less than 1.
QString sqlQuantidadeItem();
// Weight: weighed shipments as weighed, units times their weight, the rest as the quantity.
QString sqlPesoItem();
// Value before rounding: unit price times the quantity the price applies to (NULL
// when the item has no price or no quantity).
QString sqlValorItem();

} // namespace rot
