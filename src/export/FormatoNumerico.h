#pragma once
// Numbers and cell values turned into text the way the workstation shows them: the
// separators of the regional settings (a setting, defaulting to the system locale).
#include <QLocale>
#include <QString>
#include <QVariant>

namespace rot {

// The regional settings of the workstation: setting "locale" (ROT_LOCALE), else the
// system's.
QLocale LocaleRegional();

// A number in a pattern such as "000000000.000000", "0.00" or ",0.000": at least
// `inteiros` integer digits (zero-filled), exactly `casas` decimals rounded half away
// from zero, thousands grouped when `milhar`, with the locale's separators. A null
// value reads as 0; a minus sign is kept only when a non-zero digit remains.
QString FormataDecimal(const QVariant& valor, int inteiros, int casas, bool milhar, const QLocale& locale);

// A cell's value as text as the grid reads it (textoValor of a text column): null gives
// the empty text, dates dd/MM/yyyy (with the time when it is not midnight), fractions
// with every digit in the locale's decimal separator without grouping.
QString TextoCelula(const QVariant& valor, const QLocale& locale);

} // namespace rot
