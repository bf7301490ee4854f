#pragma once
// The queries behind the remessa files. The order queries read the orders of key
// list 1 of NORAX.CLAUSULA_IN that belong to the company bound as :CODIGO_EMPRESA;
// the vehicle query reads key list 2. Numbers that end up in the files leave the
// database as text with "." as decimal separator and no leading zeros (12.50, .50).
#include "common/db/Params.h"

#include <QDate>

#include <QString>

namespace rot
{

// A query with the parameters already set on it; a writer adds the company.
struct Consulta {
    QString sql;
    Params parametros;
};

// One row per delivery customer and address of the orders (abroad left out).
Consulta qryRemessaCliente();
// One row per order and distinct active product with the item's quantity and price.
Consulta qryRemessaProduto();
// One row per order that has items, by delivery customer and order number.
Consulta qryRemessaPedido();
// The items of all the orders at once, by order and then product; the writers take
// each order's rows from it.
Consulta qryRemessaItensPedido();
// The initial load of products: the active products of the families of key list 3 and
// the groups of key list 4, by description; no company.
Consulta qryCargaInicialProduto();
// The initial load of customers: the customers of the company's orders of the period
// (the company is bound by the writer).
Consulta qryCargaClientes(const QDate& dataInicial, const QDate& dataFinal);
// The active vehicles of key list 2, by plate.
Consulta qryRemessaVeiculo();

} // namespace rot
