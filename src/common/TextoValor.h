#pragma once
// The one place where a value read from the database becomes text: for people (grids,
// reports, the text fields of export records) in the locale the caller names, and for
// programs (the batch tool's CSV) in a fixed form. The locale is always a parameter:
// the library runs inside a host process whose default locale is not ours.
#include "common/Decimal.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace rot
{

enum class FormatoColuna {
    Texto,
    Numero, // a code or key, right-aligned, no grouping
    Inteiro, // "##,##0" in the locale's separators
    Decimal2, // "##,##0.00" in the locale's separators
    Data, // dd/MM/yyyy
    NomeArquivo, // a stored path shown by its file name (the grid's tooltip gives it whole)
};

// The display format of a numeric column in the grids' notation ("##,##0.00", "##,##0"),
// empty for the others: what the grid export gives the spreadsheet's number cells.
QString formatoExibicao(FormatoColuna formato);

// "##,##0.00" (casas 2) and "##,##0" (casas 0) in the locale's separators, rounded half
// away from zero on the exact value; no minus sign on a value that rounds to zero.
QString formataNumero(const Decimal& valor, int casas, const QLocale& locale);

// A number in a QVariant as an exact decimal: integers and Decimals as they are,
// doubles (FLOAT columns) by their shortest text, which is what people read of them.
std::optional<Decimal> decimalDoValor(const QVariant& valor);

// What people read: null is empty; a NomeArquivo value its file name (after the last
// "/" or "\", for paths stored from Windows stations too); Inteiro and Decimal2 numbers
// through formataNumero; dates dd/MM/yyyy (a Data column drops the time, other columns
// show it when it is not midnight); other numbers with every digit, the locale's decimal
// separator and no grouping; anything else its own text.
QString textoValor(const QVariant& valor, FormatoColuna formato, const QLocale& locale);

// What programs read: null is empty, numbers with "." and every digit, no grouping;
// dates yyyy-MM-dd, date-times yyyy-MM-dd HH:mm:ss; anything else its own text.
QString textoValorPrograma(const QVariant& valor);

// Whether the value is a number (integer, Decimal or floating point).
bool valorNumerico(const QVariant& valor);

} // namespace rot
