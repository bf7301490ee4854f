#pragma once
// The Roadnet return file: one stop per ";"-separated line (plate; route distance;
// loading order; date YYYY-MM-DD; order; route number), a route being the run of
// consecutive lines with the same route number. Fields after the sixth are ignored.
#include "console/RetornoLido.h"

#include <QByteArray>

namespace rot::retorno
{

// Throws rot::Error naming the line for a line with fewer than six fields, a field that
// is not a number (a negative distance or loading order included), a date that is not
// a real day, and for an empty file.
RetornoLido leRetornoRoadnet(const QByteArray& bytes);

// The first line alone (its bytes, with or without its end), before the rest of the
// file is read: throws as leRetornoRoadnet would for it.
void conferePrimeiraLinhaRoadnet(const QByteArray& primeira);

} // namespace rot::retorno
