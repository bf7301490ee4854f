#include "import/VeiculosRetorno.h"

namespace rot::retorno
{

namespace
{

// Roadnet and Visilog take every "-" and blank out; PathFind and Ravex read "-" as a blank.
bool semSeparadores(TipoRetorno tipo)
{
    return tipo == TipoRetorno::Roadnet || tipo == TipoRetorno::Visilog;
}

} // namespace

QString normalizaPlaca(const QString& placa, TipoRetorno tipo)
{
    QString p = placa.trimmed();
    if (semSeparadores(tipo))
        return p.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return p.replace(QLatin1Char('-'), QLatin1Char(' '));
}

QString sqlVeiculosPorPlaca(TipoRetorno tipo)
{
    const QString normalizada = semSeparadores(tipo)
        ? QStringLiteral("replace(replace(trim(E.NUMERO_PLACA), '-', ''), ' ', '')")
        : QStringLiteral("replace(trim(E.NUMERO_PLACA), '-', ' ')");
    // The asset and model joins are the register's own; they never filter a vehicle out.
    // The ERP's database reads an empty text as null: an empty plate matches nothing.
    return QStringLiteral("SELECT DISTINCT ON (%1) %1 AS PLACA, E.CODIGO_EQUIPAMENTO AS CODIGO\n"
                          "  FROM NORAX_FRO.EQUIPAMENTO E\n"
                          "  LEFT JOIN NORAX_FIS.BEM B ON B.ID_BEM = E.ID_BEM\n"
                          "  LEFT JOIN NORAX_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO\n"
                          " WHERE E.ATIVO_INATIVO = 'A'\n"
                          "   AND %1 <> ''\n"
                          "   AND %1 = ANY (CAST(:placas AS text[]))\n"
                          " ORDER BY %1, E.CODIGO_EQUIPAMENTO")
        .arg(normalizada);
}

QHash<QString, qlonglong> veiculosDoResultado(const Result& r)
{
    QHash<QString, qlonglong> veiculos;
    for (int i = 0; i < r.rowCount(); ++i)
        veiculos.insert(r.value(i, 0).toString(), r.value(i, 1).toLongLong());
    return veiculos;
}

} // namespace rot::retorno
