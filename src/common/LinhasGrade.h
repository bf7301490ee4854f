#pragma once
// A neutral source of rows: the rows of a grid as the user sees them (display order,
// after its sort and filter) or of a query result. Operations read them without widgets;
// any field is readable by name (null when the source has no such field).
#include "common/db/Result.h"

#include <functional>
#include <QList>
#include <QString>
#include <QVariant>

namespace rot
{

struct LinhasGrade {
    using Leitor = std::function<QVariant(int linha, const QString& campo)>;
    // Always made from a count and its reader (a list of keys never converts to rows).
    LinhasGrade(int quantidade, Leitor valor)
        : quantidade(quantidade)
        , valor(std::move(valor))
    {
    }
    int quantidade = 0;
    Leitor valor;
};

// The rows of a query result, in the result's order (the batch tool and the tests).
inline LinhasGrade linhasDe(const Result& r)
{
    return { r.rowCount(), [r](int linha, const QString& campo) {
                const int c = r.columnIndex(campo);
                return c < 0 ? QVariant() : r.value(linha, c);
            } };
}

// Chosen rows of a query result (by index, in the given order) as a grid hands its ticked
// rows over: SELECIONADO reads 1 (the batch tool, the benchmarks, the tests).
inline LinhasGrade linhasMarcadasDe(const Result& r, QList<int> linhas)
{
    const int quantidade = int(linhas.size());
    return { quantidade, [r, linhas = std::move(linhas)](int linha, const QString& campo) -> QVariant {
                if (campo.compare(QLatin1String("SELECIONADO"), Qt::CaseInsensitive) == 0)
                    return 1;
                const int c = r.columnIndex(campo);
                return c < 0 ? QVariant() : r.value(linhas.at(linha), c);
            } };
}

// Every row of a query result, ticked.
inline LinhasGrade todasMarcadasDe(const Result& r)
{
    QList<int> linhas(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i)
        linhas[i] = i;
    return linhasMarcadasDe(r, std::move(linhas));
}

} // namespace rot
