#pragma once
// The batch tool's output for people, from the same list model the window shows: the
// grid's captions, only the columns the grid shows, values in its formats (Brazilian
// Portuguese); as a table fitted to the terminal, or as the conference spreadsheet.
#include <QString>

namespace rot
{
class ModeloGrade;
}

namespace rot::cli
{

// An aligned table no wider than `largura` characters (0: no limit) when it can be: texts
// that do not fit are cut with "…" (numbers and dates never). Numbers right-aligned. The
// tick column is left out. Under it, in parentheses, `quantos` ("3 pedidos").
QString textoTabelaGrade(const ModeloGrade& modelo, int largura, const QString& quantos);

// The width of the terminal standard output goes to; else $COLUMNS; else 0 (no limit).
int larguraTerminal();

// The conference spreadsheet the window writes (.xlsx or .xls by the name), published
// atomically. Throws rot::Error when it cannot be written.
void gravaPlanilhaGrade(const ModeloGrade& modelo, const QString& caminho);

} // namespace rot::cli
