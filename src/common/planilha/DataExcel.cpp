#include "common/planilha/DataExcel.h"

#include "common/Error.h"

namespace rot
{

double serialExcel(const QDate& data)
{
    if (!data.isValid() || data < QDate(1900, 1, 1) || data > QDate(9999, 12, 31))
        throw Error(QStringLiteral("Data fora do intervalo aceito pela planilha: %1")
                        .arg(data.isValid() ? data.toString(Qt::ISODate) : QStringLiteral("inválida")),
            QStringLiteral("planilha"));
    // Before March 1900 the count has no phantom leap day yet.
    const QDate base = data < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return static_cast<double>(base.daysTo(data));
}

double serialExcel(const QDateTime& dataHora)
{
    const double dia = serialExcel(dataHora.date());
    return dia + dataHora.time().msecsSinceStartOfDay() / 86'400'000.0;
}

} // namespace rot
