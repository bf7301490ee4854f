#pragma once
// Readable failure messages for Qt values in every test program.
#include <ostream>
#include <QString>
#include <QVariant>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "NULL";
    else
        *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}
