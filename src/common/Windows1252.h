#pragma once
// The code page the route planners write and read: Windows-1252, one byte per character.
// Five bytes of its 0x80-0x9F row (81, 8D, 8F, 90, 9D) stand for no character: read, they
// are U+FFFD; no character is written as them.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace rot
{

// One byte per UTF-16 unit, so a line keeps the width it was built with; a unit the
// code page has no byte for (including each half of a surrogate pair) becomes "?".
QByteArray ParaWindows1252(QStringView texto);
// The text of such bytes, one character per byte.
QString DeWindows1252(const char* bytes, qsizetype tamanho);
inline QString DeWindows1252(const QByteArray& bytes)
{
    return DeWindows1252(bytes.constData(), bytes.size());
}

} // namespace rot
