#pragma once
// One field of a fixed-width remessa line.
#include <QString>

namespace rot
{

// Trims the text, then fills it to `largura`: kind 'A' appends blanks, kind 'N'
// prepends zeros; the result keeps its first `largura` characters (a numeric value
// longer than its field loses its end). An empty text becomes all blanks or all zeros.
QString FormataCampo(const QString& texto, char tipo, int largura);

} // namespace rot
