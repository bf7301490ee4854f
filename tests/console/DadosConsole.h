#pragma once
// The smallest host data the console needs: companies with their planner, one
// customer in a state with a representative, products in two families, orders dated
// today, vehicles. Every row is inserted through the project's database layer.
#include "common/db/Database.h"

#include <QString>
#include <QVariant>

namespace rot::test
{

// State SP, representative 1, order category 1, customers 10 ("Mercearia São José") and
// 11 ("Padaria Pão Quente", with two delivery places), units, families 1 and 2 with groups
// 10 and 20 (and inactive group 30), one product per active group; the connection's
// user may work with every company.
void cadastroConsole(Database& db);

// A company with its sales parameters: planner `layout` (NULL allowed), pending state
// "L", period by issue date.
void empresaConsole(Database& db, int codigo, const QVariant& layout);

// The connection's current company (as the host sets it before opening the console).
void empresaCorrente(Database& db, int codigo);

struct Pedido {
    qlonglong numero;
    int empresa = 1;
    QString situacao = QStringLiteral("L");
    QVariant sintegra {}; // "B": blocked at SEFAZ
    int diasAtras = 0; // issue date: today minus this
    double quantidade = 1; // of the unit product
    qlonglong cliente = 10;
};
// A closed order with one unlabelled item; returns its number.
qlonglong pedido(Database& db, const Pedido& p);
// The order's integration row with state "E" (it moves to the sent list).
void enviado(Database& db, qlonglong pedido, const QString& arquivo);

// An active vehicle (or an inactive one) with an optional Ravex id.
void veiculo(
    Database& db, qlonglong codigo, const QString& placa, bool ativo = true, const QVariant& idRavex = {});

} // namespace rot::test
