#pragma once
// The one regional format of what a peer reads: the numbers and dates written into planner
// files, workbook texts and request bodies. It is the installation's setting "locale"
// (ROT_LOCALE), Brazilian Portuguese when unset, and never the machine's locale: a
// workstation set to C or en_US writes the same bytes as a Brazilian one.
#include <QLocale>
#include <QString>
#include <QVariant>

namespace rot
{

// The installation's regional settings: setting "locale", else pt_BR.
QLocale LocaleRegional();

// A number in a pattern such as "000000000.000000", "0.00" or ",0.000": at least
// `inteiros` integer digits (zero-filled), exactly `casas` decimals rounded half away
// from zero, thousands grouped when `milhar`, with the locale's separators. The value is
// read as textoValor reads numbers (common/TextoValor.h), a text by its digits; null or
// not a number reads as 0. A minus sign is kept only when a non-zero digit remains.
QString FormataDecimal(const QVariant& valor, int inteiros, int casas, bool milhar, const QLocale& locale);

} // namespace rot
