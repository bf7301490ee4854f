#pragma once
// Named parameters for statements written with `:name` placeholders.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace rot
{

class Params
{
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values)
    {
        for (const auto& [name, value] : values)
            bind(name, value);
    }

    // Sets (or replaces) a value; names match without regard to case.
    Params& bind(const QString& name, const QVariant& value);
    // The value bound to a name; `found` tells whether it was bound at all.
    QVariant value(const QString& name, bool* found = nullptr) const;
    bool empty() const { return values_.empty(); }

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

// A statement with its `:name` placeholders turned into `$n` positions.
struct ParsedStatement {
    QString sql; // text sent to the server
    std::vector<QString> names; // names in `$n` order (each name once)
};

// Replaces `:name` placeholders outside quotes, comments and `::` casts.
ParsedStatement parseNamedParameters(const QString& sql);

// PostgreSQL array literals, so that a list of any size binds as one parameter
// (`CAST(:ids AS bigint[])`, `unnest(CAST(:textos AS text[]))`). Texts are quoted.
QString arrayLiteral(const QList<qlonglong>& numeros);
QString arrayLiteral(const QStringList& textos);

} // namespace rot
