#pragma once
// The lists of the "Carga Inicial" page: product groups and vehicles to tick, and the
// customers of the company's orders of a period.
#include "common/db/Database.h"

#include <QDate>

namespace rot
{

// qryProdutos: active product groups with their families (CODIGO_GRUPO, GRUPO,
// CODIGO_FAMILIA, FAMILIA, SELECIONADO), by family code, then group code.
Result abreProdutos(Database& db);

// qryVeiculos: active vehicles of every company with their optional model, owner and
// denomination (CODIGO, NUMERO_PLACA, UF_PLACA, MODELO, PROPRIETARIO, DENOMINACAO,
// ID_INTEGRACAO_RAVEX, SELECIONADO), by code.
Result abreVeiculos(Database& db);

// Q_CargaIinicialCliente: the delivery customers of the company's orders dated in the
// period (billing date when the company filters by billing, else issue date), not
// cancelled; one row per delivery place, or one with the customer's own address.
// Columns of the remessa customer file; by RAZAO_SOCIAL.
Result abreCargaClientes(Database& db, qlonglong empresa, const QDate& dataInicial, const QDate& dataFinal);
QString sqlCargaClientes();

} // namespace rot
