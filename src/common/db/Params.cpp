#include "common/db/Params.h"

namespace rot
{

Params& Params::bind(const QString& name, const QVariant& value)
{
    for (auto& entry : values_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return *this;
        }
    }
    values_.emplace_back(name, value);
    return *this;
}

QVariant Params::value(const QString& name, bool* found) const
{
    for (const auto& entry : values_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return entry.second;
        }
    }
    if (found)
        *found = false;
    return {};
}

namespace
{
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

ParsedStatement parseNamedParameters(const QString& sql)
{
    ParsedStatement out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // quoted text and identifiers are copied untouched
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.sql += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && sql[i + 1] == u':') { // a cast, not a parameter
                out.sql += QStringLiteral("::");
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                size_t pos = 0;
                while (pos < out.names.size() && out.names[pos].compare(name, Qt::CaseInsensitive) != 0)
                    ++pos;
                if (pos == out.names.size())
                    out.names.push_back(name);
                out.sql += u'$' + QString::number(pos + 1);
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QString arrayLiteral(const QList<qlonglong>& numeros)
{
    QStringList texto;
    texto.reserve(numeros.size());
    for (qlonglong n : numeros)
        texto << QString::number(n);
    return u'{' + texto.join(u',') + u'}';
}

QString arrayLiteral(const QStringList& textos)
{
    QStringList elementos;
    elementos.reserve(textos.size());
    for (QString t : textos)
        elementos << u'"' + t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
                + u'"';
    return u'{' + elementos.join(u',') + u'}';
}

} // namespace rot
