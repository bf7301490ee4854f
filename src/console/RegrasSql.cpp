#include "console/RegrasSql.h"

namespace rot
{

QString sqlQuantidadeItem(ContagemExpedidos expedidos)
{
    // A weight item whose average and net weight are both missing (or zero) has no
    // quotient: it counts as 1 like any quotient below 1, instead of failing the whole
    // query with a division by zero. GREATEST skips NULLs here.
    const QString expedido = expedidos == ContagemExpedidos::TodoExpedido
        ? QStringLiteral("IT.EXPEDIDO = 1")
        : QStringLiteral("IT.EXPEDIDO = 1 AND IT.MODO_EMBARQUE <> 'B'");
    return QStringLiteral("CASE WHEN %1 THEN COALESCE(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE)\n"
                          "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(IT.QUANTIDADE, 1)\n"
                          "     ELSE GREATEST(IT.QUANTIDADE / NULLIF(COALESCE(IT.PESO_MEDIO_ESTOQUE, "
                          "PR.PESO_LIQUIDO, 0), 0), 1)\n"
                          "END")
        .arg(expedido);
}

QString sqlPesoItem()
{
    // A NULL MODO_EMBARQUE is not "other than B": such shipments fall to the unit rules.
    return QStringLiteral("CASE WHEN IT.EXPEDIDO = 1 AND IT.MODO_EMBARQUE <> 'B' THEN "
                          "COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE)\n"
                          "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * "
                          "COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)\n"
                          "     ELSE COALESCE(IT.QUANTIDADE, 0)\n"
                          "END");
}

QString sqlValorItem()
{
    // Unit items of a product kept in kilos are priced by the kilo. The tests are nested
    // (unit type, then kilo, then shipped) so that each item meets each test once: the
    // lists evaluate this for every item of tens of thousands of orders. A NULL test
    // falls to the next branch, as a flat CASE would.
    const QString emQuilo
        = QStringLiteral("COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    return QStringLiteral(
        "IT.VALOR_UNITARIO * CASE\n"
        "     WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN CASE\n"
        "          WHEN %1 THEN CASE\n"
        "               WHEN IT.EXPEDIDO = 1 THEN COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE * "
        "PR.PESO_LIQUIDO)\n"
        "               ELSE IT.QUANTIDADE * PR.PESO_LIQUIDO END\n"
        "          WHEN IT.EXPEDIDO = 1 THEN COALESCE(IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE)\n"
        "          ELSE IT.QUANTIDADE END\n"
        "     WHEN IT.EXPEDIDO = 1 THEN COALESCE(IT.QUANTIDADE_PESO, IT.QUANTIDADE)\n"
        "     ELSE COALESCE(IT.QUANTIDADE, 0)\n"
        "END")
        .arg(emQuilo);
}

QString sqlCampoEntrega(const QString& campo, const QString& local)
{
    return QStringLiteral("CASE WHEN %1.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.%2 ELSE %1.%2 END")
        .arg(local, campo);
}

QString sqlSemCedilhaETil(const QString& expressao)
{
    return QStringLiteral("TRANSLATE(%1, 'ÇÃÕ', 'CAO')").arg(expressao);
}

QString sqlRuaRemessa(const QString& rua)
{
    return QStringLiteral("BTRIM(%1)").arg(sqlSemCedilhaETil(QStringLiteral("COALESCE(%1, '')").arg(rua)));
}

QString sqlNumeroRemessa(const QString& numero)
{
    return QStringLiteral("BTRIM(COALESCE(%1, ''))").arg(numero);
}

QString sqlRuaENumero(const QString& rua, const QString& numero)
{
    return QStringLiteral(
        "CASE WHEN LENGTH(%1) + LENGTH(',' || %2) > 50\n"
        "            THEN SUBSTR(%1, 1, GREATEST(0, LEAST(LENGTH(%1), 49) - LENGTH(%2))) || ',' || %2\n"
        "            ELSE %1 || ',' || %2 END")
        .arg(rua, numero);
}

QString sqlCnpjDigitos(const QString& cgc)
{
    return QStringLiteral("SUBSTR(TRANSLATE(%1, './-', ''), 1, 14)").arg(cgc);
}

} // namespace rot
