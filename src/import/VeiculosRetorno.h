#pragma once
// The vehicle of a route, found by its plate among the active vehicles. Each importer
// compares plates its own way, and both sides of the comparison are treated alike.
#include "common/db/Database.h"
#include "console/RetornoLido.h"

#include <QHash>
#include <QStringList>

namespace rot::retorno
{

// Roadnet and Visilog: trimmed, every "-" and blank removed. PathFind and Ravex: trimmed,
// "-" read as a blank.
QString normalizaPlaca(const QString& placa, TipoRetorno tipo);

// The statement that finds the first active vehicle (lowest code) of each normalised
// plate in :placas (text[]); rows PLACA, CODIGO. A plate empty once normalised matches
// no vehicle, not even one registered without a plate.
QString sqlVeiculosPorPlaca(TipoRetorno tipo);

// Vehicle code by normalised plate, from the rows of sqlVeiculosPorPlaca.
QHash<QString, qlonglong> veiculosDoResultado(const Result& r);

} // namespace rot::retorno
