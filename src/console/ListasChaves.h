#pragma once
// The ticked keys of the console's lists, handed to the export and load queries through
// the connection's own NORAX.CLAUSULA_IN. Each writer empties its keys first, so a key
// holds exactly the last selection.
#include "common/db/Database.h"
#include "common/LinhasGrade.h"

#include <QList>

namespace rot
{

enum ChaveClausulaIn {
    ChavePedidos = 1, // orders to export
    ChaveVeiculos = 2, // vehicles of the initial load
    ChaveFamilias = 3, // product families of the initial load
    ChaveGrupos = 4, // product groups of the initial load
};

// A ticked row of the product list: a group with its family.
struct ProdutoSelecionado {
    qlonglong codigoFamilia = 0;
    qlonglong codigoGrupo = 0;
};

// The ticked orders (SEQUENCIAL_PEDIDO) under key 1; returns how many were written.
int GravaPedidosSelecionados(Database& db, const QList<qlonglong>& pedidos);
// The ticked vehicles (CODIGO) under key 2; returns how many were written.
int GravaVeiculosSelecionados(Database& db, const QList<qlonglong>& veiculos);
// Families under key 3 and groups under key 4, one of each per ticked row (a family
// ticked with two groups appears twice); returns the number of rows.
int GravaProdutosSelecionados(Database& db, const QList<ProdutoSelecionado>& produtos);

// The same from the rows an operation works on (the order, vehicle or product grid's
// rows: SEQUENCIAL_PEDIDO, CODIGO, CODIGO_FAMILIA with CODIGO_GRUPO).
int GravaPedidosSelecionados(Database& db, const LinhasGrade& pedidos);
int GravaVeiculosSelecionados(Database& db, const LinhasGrade& veiculos);
int GravaProdutosSelecionados(Database& db, const LinhasGrade& produtos);

} // namespace rot
