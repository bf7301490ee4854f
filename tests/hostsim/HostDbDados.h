#pragma once
// Small data sets for the tests of the stand-in host database: just the rows a test
// needs, inserted through the project's database layer.
#include "common/db/Database.h"

#include <QStringList>

namespace rot::test
{

// Runs each statement in order (the layer sends one statement per call).
void executa(Database& db, const QStringList& comandos);

// Companies 1 and 2 with one customer (code 10) and one active vehicle (code 7).
void cadastroMinimo(Database& db);

// A closed order of the company for customer 10; returns its number.
qlonglong novoPedido(Database& db, qlonglong sequencialPedido, int empresa = 1);

// An import run of the company; returns its id.
qlonglong novaImportacao(Database& db, qlonglong id, int empresa = 1);

// A manifest of the company on vehicle 7, created by the import run `idRetorno` (0: made by
// hand); returns its number.
qlonglong novoRomaneio(Database& db, qlonglong sequencialRomaneio, int empresa = 1, bool expedido = false,
    qlonglong idRetorno = 0);

// Puts the order into the manifest and links it to the run with the given loading order.
void vinculaPedido(Database& db, qlonglong idRetorno, qlonglong sequencialRomaneio,
    qlonglong sequencialPedido, double ordemCarregamento);

} // namespace rot::test
