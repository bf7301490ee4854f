#pragma once
// The code page the route planners read: Windows-1252, one byte per character.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace rot {

// One byte per UTF-16 unit, so a line keeps the width it was built with; a unit the
// code page has no byte for (including each half of a surrogate pair) becomes "?".
QByteArray ParaWindows1252(QStringView texto);
// The text of such bytes (an undefined byte reads as U+FFFD).
QString DeWindows1252(const QByteArray& bytes);

} // namespace rot
