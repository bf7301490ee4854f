#pragma once
// The rows of an order grid as the user sees them: in display order, after the grid's
// grouping, sort and filter. The console hands them over without widgets; any field of
// the list's query is readable by name (null when the list has no such field).
#include "common/db/Result.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace rot {

struct LinhasGrade {
    int quantidade = 0;
    std::function<QVariant(int linha, const QString& campo)> valor;
};

// The rows of a query result, in the result's order (the batch tool and the tests).
inline LinhasGrade linhasDe(const Result& r)
{
    return { r.rowCount(), [r](int linha, const QString& campo) {
                const int c = r.columnIndex(campo);
                return c < 0 ? QVariant() : r.value(linha, c);
            } };
}

} // namespace rot
