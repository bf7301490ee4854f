#pragma once
// The rows of one executed statement. Owns the libpq result and frees it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct pg_result;

namespace rot {

class Result {
public:
    Result() = default;
    explicit Result(pg_result* res);

    int rowCount() const;
    int columnCount() const;
    // Rows changed by INSERT/UPDATE/DELETE.
    qlonglong affectedRows() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    // Column position by name, without regard to case; -1 when absent.
    int columnIndex(const QString& name) const;

    // Values keep their database type (numbers, dates, text, bytes); null stays null.
    QVariant value(int row, int column) const;
    // Throws rot::Error when the column does not exist.
    QVariant value(int row, const QString& column) const;
    bool isNull(int row, int column) const;

    bool empty() const { return rowCount() == 0; }

private:
    struct Free {
        void operator()(pg_result* r) const;
    };
    std::shared_ptr<pg_result> res_;
};

} // namespace rot
