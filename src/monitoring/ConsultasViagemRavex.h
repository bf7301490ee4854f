#pragma once
// What the Ravex invoiced trip reads and writes: the manifest as a trip, its deliveries
// (one per order), its invoices with their freight documents and the invoices' items,
// and the Ravex ids stored back on each of them. Column names are the body keys in
// lower case; a company of 0 means any company.
#include <QString>
#include <QVariant>

namespace rot
{
class Database;
class Result;
} // namespace rot

namespace rot::monitoring
{

// Q_ViagemFaturada: one row for a manifest that is not cancelled, not a transshipment and
// has no returned invoice, with its invoices' totals, the vehicle's and owner's Ravex ids
// and ID_MONITORAMENTO (the stored trip id, "0" when none). No row otherwise.
Result viagemFaturadaRavex(Database& db, qlonglong empresa, qlonglong romaneio);
// Q_Entregas: one row per order of the manifest, SEQUENCIA numbering them by loading order
// descending, with the delivery place's (or customer's) coordinates, city/state and
// district, the weights of the order's active invoices and the stored delivery id.
Result entregasRavex(Database& db, qlonglong empresa, qlonglong romaneio);
// Q_NotasFiscais: one row per active invoice of the manifest, with its active freight
// document (the latest) when one exists, the delivery and trip ids its address needs and
// its own stored id (ID_MONITORAMENTO_NOTA).
Result notasFiscaisRavex(Database& db, qlonglong empresa, qlonglong romaneio);
// Q_ItensNotasFiscais: the invoice's items; PESOLIQUIDO is the quantity for the unit "KG",
// else the quantity times the product's gross weight (exact).
Result itensNotaFiscalRavex(Database& db, qlonglong notaFiscal);

// The manifest's stored Ravex trip id (null when none or no such manifest).
QVariant idViagemFaturadaRavex(Database& db, qlonglong empresa, qlonglong romaneio);

// The ids Ravex gave, stored on their rows.
void gravaIdViagemFaturada(Database& db, qlonglong romaneio, const QString& id);
void gravaIdEntregaRavex(Database& db, qlonglong pedido, const QString& id);
void gravaIdNotaFiscalRavex(Database& db, qlonglong notaFiscal, const QString& id);
void gravaIdItemNotaRavex(Database& db, qlonglong itemNota, const QString& id);
// A cancelled trip: the manifest's, its orders', its invoices' and their items' ids
// cleared together.
void limpaIdsViagemFaturada(Database& db, qlonglong romaneio);

} // namespace rot::monitoring
