#include "console/RegrasItensPedido.h"

namespace rot {

QString sqlQuantidadeItem()
{
    // A weight item whose average and net weight are both missing (or zero) has no
    // quotient: it counts as 1 like any quotient below 1, instead of failing the whole
    // list with a division by zero. GREATEST skips NULLs here.
    return QStringLiteral(
        "CASE WHEN IT.EXPEDIDO = 1 THEN COALESCE(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)\n"
        "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(IT.QUANTIDADE, 1)\n"
        "     ELSE GREATEST(IT.QUANTIDADE / NULLIF(COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0), 0), 1)\n"
        "END");
}

QString sqlPesoItem()
{
    // A NULL MODO_EMBARQUE is not "other than B": such shipments fall to the unit rules.
    return QStringLiteral(
        "CASE WHEN IT.EXPEDIDO = 1 AND IT.MODO_EMBARQUE <> 'B' THEN COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE)\n"
        "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)\n"
        "     ELSE COALESCE(IT.QUANTIDADE, 0)\n"
        "END");
}

QString sqlValorItem()
{
    // Unit items of a product kept in kilos are priced by the kilo.
    const QString emQuilo = QStringLiteral("COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    return QStringLiteral(
               "IT.VALOR_UNITARIO * CASE\n"
               "     WHEN IT.EXPEDIDO = 1 AND IT.TIPO_UNIDADE_MEDIDA = 'U' AND %1\n"
               "          THEN COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE * PR.PESO_LIQUIDO)\n"
               "     WHEN IT.EXPEDIDO = 1 AND IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE)\n"
               "     WHEN IT.EXPEDIDO = 1 THEN COALESCE(IT.QUANTIDADE_PESO, IT.QUANTIDADE)\n"
               "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND %1 THEN IT.QUANTIDADE * PR.PESO_LIQUIDO\n"
               "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE\n"
               "     ELSE COALESCE(IT.QUANTIDADE, 0)\n"
               "END")
        .arg(emQuilo);
}

} // namespace rot
