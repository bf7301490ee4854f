#pragma once
// The selection walks of the console's grids: tick, untick or invert the rows a grid
// shows, first to last. Rows its filter hides are never touched. The grid's current
// row stays where it was (the same record on the same line), as after any button that
// acts on the whole grid: the walk changes ticks, not the user's place.
#include <QList>

namespace rot
{

class FiltroGrade;
class Interacao;
class ModeloGrade;

enum class ModoMarcacao { Desmarca = 0, Marca = 1, Inverte = 2 };

// The value a row's tick takes in the walk.
bool novaMarca(ModoMarcacao modo, bool atual);

// The order grids: the walk without progress and without questions.
void marcaExibidas(const FiltroGrade& grade, ModoMarcacao modo);

// The initial-load grids (MarcaRegistros): the same walk with the progress panel and
// its texts, letting the window repaint after each row; the bar counts the rows done
// and ends full. An ordinary error ends the walk
// with "Ocorreu o seguinte erro: " and the error's text; the panel is hidden on every path.
void MarcaRegistros(const FiltroGrade& grade, ModoMarcacao modo, Interacao& interacao);

} // namespace rot
