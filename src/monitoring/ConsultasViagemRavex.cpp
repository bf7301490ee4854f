/*
 * Runs the SQL that gathers a manifest as a Ravex trip with its deliveries, invoices and items,
 * and keeps the ids Ravex gives on the ROMANEIO, PEDIDO, NOTA_FISCAL and ITEM_NOTA rows. The reads
 * by manifest share one condition, kRomaneioDaEmpresa, which needs the alias R for ROMANEIO and
 * both the romaneio and empresa parameters bound. Ids stored by the gravaId functions come back in
 * later reads, so the trip and delivery ids must be stored before notasFiscaisRavex runs for its
 * rows to carry them. limpaIdsViagemFaturada undoes the four kinds of id in one transaction.
 */
#include "monitoring/ConsultasViagemRavex.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

namespace
{

// The manifest of the company (0: any company).
const QString kRomaneioDaEmpresa = QStringLiteral(
    "R.SEQUENCIAL_ROMANEIO = :romaneio\n"
    "   AND (CAST(:empresa AS integer) = 0 OR R.CODIGO_EMPRESA = CAST(:empresa AS integer))");

} // namespace

// Starts from the manifest and hangs the rest on it. PARAMETROS is an inner join, so a company
// without a parameters row yields no trip, and a second row for the company would double the trip.
// Vehicle and owner are left joins: without them VEICULOID, COOPERATIVAID and TRANSPORTADORAID are
// null but the trip still comes. The cooperative and the carrier take the same id, the owner's.
Result viagemFaturadaRavex(Database& db, qlonglong empresa, qlonglong romaneio)
{
    // The sums sit in a lateral subquery with no GROUP BY, which gives one row even without
    // invoices; COALESCE then turns its null sums into 0. Only status 'A' counts: active invoices
    // of 100 and 50 give VALOR 150, whatever a third one with another status is worth. A single
    // 'D' invoice, though, drops the whole manifest through NOT EXISTS.
    return db.exec(
        QStringLiteral(
            "SELECT R.SEQUENCIAL_ROMANEIO AS IDENTIFICADOR,\n"
            "       0 AS TEMPERATURAMINIMA, 0 AS TEMPERATURAMAXIMA, 'DIS' AS TIPO,\n"
            "       COALESCE(N.PESO_BRUTO, 0) AS PESOBRUTOTOTAL, COALESCE(N.PESO_LIQUIDO, 0) AS "
            "PESOLIQUIDOTOTAL,\n"
            "       COALESCE(N.VALOR, 0) AS VALOR, COALESCE(N.VOLUMES, 0) AS QUANTIDADECAIXAS,\n"
            "       R.KM_FINAL AS KMESTIMADO, 0 AS DIVISAOEMPRESARIAL, 0 AS ORIGEMID, 0 AS DESTINOID,\n"
            "       0 AS TABELAFRETEID, 0 AS MOTORISTAID, PA.ID_EMBARCADOR_RAVEX, PA.ID_EMPRESA_RAVEX AS "
            "UNIDADEID,\n"
            "       PR.ID_INTEGRACAO_RAVEX AS COOPERATIVAID, PR.ID_INTEGRACAO_RAVEX AS TRANSPORTADORAID,\n"
            "       E.ID_INTEGRACAO_RAVEX AS VEICULOID, 0 AS VIAGEMPLANEJADAID, 0 AS PROJETOID,\n"
            "       COALESCE(NULLIF(TRIM(R.ID_VIAGEM_MONITORAMENTO), ''), '0') AS ID_MONITORAMENTO\n"
            "  FROM NORAX_VEN.ROMANEIO R\n"
            "  JOIN NORAX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
            "  LEFT JOIN NORAX_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\n"
            "  LEFT JOIN NORAX_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
            "  LEFT JOIN LATERAL (SELECT SUM(NF.PESO_BRUTO) AS PESO_BRUTO, SUM(NF.PESO_LIQUIDO) AS "
            "PESO_LIQUIDO,\n"
            "                            SUM(NF.VALOR_TOTAL) AS VALOR, SUM(NF.QUANTIDADE_VOLUMES) AS "
            "VOLUMES\n"
            "                       FROM NORAX_NFE.NOTA_FISCAL NF\n"
            "                      WHERE NF.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND NF.SITUACAO = "
            "'A') N\n"
            "    ON TRUE\n"
            " WHERE ")
            + kRomaneioDaEmpresa
            + QStringLiteral("\n   AND R.CANCELADO = 0 AND R.POSSUI_ROMANEIO_TRANSBORDO = 0\n"
                             "   AND NOT EXISTS (SELECT 1 FROM NORAX_NFE.NOTA_FISCAL D\n"
                             "                    WHERE D.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
                             "                      AND D.SITUACAO = 'D')"),
        { { "romaneio", romaneio }, { "empresa", empresa } });
}

// Orders without active invoices still get a row, with count and weights 0, so an empty result
// means the manifest has no order that joins to a customer. The customer is the shipping one
// (CODIGO_CLIENTE_REMESSA) when the order has it, else the order's own.
Result entregasRavex(Database& db, qlonglong empresa, qlonglong romaneio)
{
    // SEQUENCIA is numbered after the filter, so it runs from 1 within the manifest: loading
    // orders 3, 1 and null become 1, 2 and 3, and ties go by order number. The CASEs test whether
    // a delivery place exists, not each column, so the address never mixes two sources: a place
    // without coordinates gives nulls, not the customer's. PONTOREFERENCIAID stays the customer's
    // even then. Invoices must match both order and manifest, which leaves out those of the same
    // order on another manifest.
    return db.exec(
        QStringLiteral(
            "SELECT P.SEQUENCIAL_PEDIDO,\n"
            "       ROW_NUMBER() OVER (ORDER BY P.ORDEM_CARREGAMENTO DESC NULLS LAST, P.SEQUENCIAL_PEDIDO)\n"
            "         AS SEQUENCIA,\n"
            "       COALESCE(N.QUANTIDADE, 0) AS QUANTIDADEESTIMADANOTASFISCAIS,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE L.LATITUDE END AS "
            "LATITUDE,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE L.LONGITUDE END AS "
            "LONGITUDE,\n"
            "       COALESCE(N.PESO_BRUTO, 0) AS PESOBRUTO, COALESCE(N.PESO_LIQUIDO, 0) AS PESOLIQUIDO,\n"
            "       T.DESCRICAO AS TIPOCLIENTE,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE || '/' || C.UF\n"
            "            ELSE L.CIDADE || '/' || L.UF END AS CIDADE,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END AS BAIRRO,\n"
            "       C.ID_INTEGRACAO_RAVEX AS PONTOREFERENCIAID,\n"
            "       NULLIF(TRIM(P.ID_ENTREGA_MONITORAMENTO), '') AS ID_ENTREGA_MONITORAMENTO\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
            "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, "
            "P.CODIGO_CLIENTE)\n"
            "  LEFT JOIN NORAX_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE\n"
            "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = "
            "P.SEQUENCIAL_LOCAL_ENTREGA\n"
            "  LEFT JOIN LATERAL (SELECT COUNT(*) AS QUANTIDADE, SUM(NF.PESO_BRUTO) AS PESO_BRUTO,\n"
            "                            SUM(NF.PESO_LIQUIDO) AS PESO_LIQUIDO\n"
            "                       FROM NORAX_NFE.NOTA_FISCAL NF\n"
            "                      WHERE NF.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "                        AND NF.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO AND NF.SITUACAO = "
            "'A') N\n"
            "    ON TRUE\n"
            " WHERE ")
            + kRomaneioDaEmpresa + QStringLiteral("\n ORDER BY SEQUENCIA"),
        { { "romaneio", romaneio }, { "empresa", empresa } });
}

// An invoice can be linked to several freight documents; the lateral subquery with LIMIT 1 takes
// the one issued last, the higher id on equal dates, and so keeps one row per invoice. A plain
// join would repeat the invoice. Without an active document the three CTE columns are null.
Result notasFiscaisRavex(Database& db, qlonglong empresa, qlonglong romaneio)
{
    // SEQUENCIA restarts for each order: invoices 5 and 8 of one order get 1 and 2, and the next
    // order begins at 1 again. The order is a left join, so an invoice without one is still
    // listed, with a null delivery id. Blank stored ids are read as null, the same as never
    // stored.
    return db.exec(
        QStringLiteral(
            "SELECT NF.ID_NOTA_FISCAL,\n"
            "       ROW_NUMBER() OVER (PARTITION BY NF.SEQUENCIAL_PEDIDO ORDER BY NF.SERIE, NF.NUMERO) AS "
            "SEQUENCIA,\n"
            "       NF.NUMERO, NF.SERIE, 'E' AS TIPOOCORRENCIA, NF.PESO_BRUTO, NF.PESO_LIQUIDO,\n"
            "       NF.VALOR_TOTAL AS VALOR, NF.QUANTIDADE_VOLUMES AS QUANTIDADECAIXAS,\n"
            "       CT.NUMERO AS NUMEROCTE, CT.DATA_EMISSAO AS DATAEMISSAOCTE, CT.VALOR AS VALORCTE,\n"
            "       PA.ID_EMBARCADOR_RAVEX AS REMETENTEID,\n"
            "       (SELECT COUNT(*) FROM NORAX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL)\n"
            "         AS QUANTIDADEESTIMADAITENS,\n"
            "       NF.SEQUENCIAL_PEDIDO AS NUMEROPEDIDO,\n"
            "       NULLIF(TRIM(NF.ID_INTEGRACAO_MONITORAMENTO), '') AS ID_MONITORAMENTO_NOTA,\n"
            "       NULLIF(TRIM(P.ID_ENTREGA_MONITORAMENTO), '') AS ID_ENTREGA_MONITORAMENTO,\n"
            "       NULLIF(TRIM(R.ID_VIAGEM_MONITORAMENTO), '') AS ID_VIAGEM_MONITORAMENTO\n"
            "  FROM NORAX_NFE.NOTA_FISCAL NF\n"
            "  JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NF.SEQUENCIAL_ROMANEIO\n"
            "  JOIN NORAX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
            "  LEFT JOIN NORAX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NF.SEQUENCIAL_PEDIDO\n"
            "  LEFT JOIN LATERAL (SELECT C.NUMERO, C.DATA_EMISSAO, C.VALOR\n"
            "                       FROM NORAX_NFE.CONHECIMENTO_NOTA_FISCAL CN\n"
            "                       JOIN NORAX_NFE.CONHECIMENTO C ON C.ID_CONHECIMENTO = CN.ID_CONHECIMENTO\n"
            "                      WHERE CN.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL AND C.SITUACAO = 'A'\n"
            "                      ORDER BY C.DATA_EMISSAO DESC, C.ID_CONHECIMENTO DESC\n"
            "                      LIMIT 1) CT ON TRUE\n"
            " WHERE ")
            + kRomaneioDaEmpresa
            + QStringLiteral("\n   AND NF.SITUACAO = 'A'\n"
                             " ORDER BY NF.SEQUENCIAL_PEDIDO, NF.SERIE, NF.NUMERO"),
        { { "romaneio", romaneio }, { "empresa", empresa } });
}

// The product is an inner join, so an item whose product row is not found is not returned.
Result itensNotaFiscalRavex(Database& db, qlonglong notaFiscal)
{
    // The unit is trimmed and upper-cased before the test, so " kg " counts as kilos. An item of
    // 7.25 KG weighs 7.25; 3 units of a product with gross weight 12.5 weigh 37.5, in both weight
    // columns. A product without a gross weight gives null for other units.
    return db.exec(
        QStringLiteral(
            "SELECT I.ID_ITEM_NOTA, I.SEQUENCIA, PR.CODIGO_PRODUTO AS REFERENCIAITEM,\n"
            "       I.DESCRICAO AS DESCRICAOITEM, I.UNIDADE, I.VALOR_UNITARIO AS VALORUNITARIO, "
            "I.QUANTIDADE,\n"
            // Both weights by one rule: the quantity of an item sold by the kilo, else the
            // quantity times the product's gross weight (not the weight stored on the item).
            "       CASE WHEN UPPER(TRIM(I.UNIDADE)) = 'KG' THEN I.QUANTIDADE\n"
            "            ELSE I.QUANTIDADE * PR.PESO_BRUTO END AS PESOBRUTO,\n"
            "       CASE WHEN UPPER(TRIM(I.UNIDADE)) = 'KG' THEN I.QUANTIDADE\n"
            "            ELSE I.QUANTIDADE * PR.PESO_BRUTO END AS PESOLIQUIDO,\n"
            "       0 AS PRIORIDADE, PR.ID_INTEGRACAO_RAVEX AS PRODUTOID,\n"
            "       NULLIF(TRIM(I.ID_INTEGRACAO_MONITORAMENTO), '') AS ID_INTEGRACAO_MONITORAMENTO\n"
            "  FROM NORAX_NFE.ITEM_NOTA I\n"
            "  JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
            " WHERE I.ID_NOTA_FISCAL = :nota\n"
            " ORDER BY I.SEQUENCIA, I.ID_ITEM_NOTA"),
        { { "nota", notaFiscal } });
}

// Applies none of the status conditions of viagemFaturadaRavex, so the trip id of a manifest
// already cancelled can still be read. A blank id is null here, where that query gives "0".
QVariant idViagemFaturadaRavex(Database& db, qlonglong empresa, qlonglong romaneio)
{
    return db.scalar(QStringLiteral("SELECT NULLIF(TRIM(R.ID_VIAGEM_MONITORAMENTO), '')\n"
                                    "  FROM NORAX_VEN.ROMANEIO R\n"
                                    " WHERE ")
            + kRomaneioDaEmpresa,
        { { "romaneio", romaneio }, { "empresa", empresa } });
}

// Found by manifest number alone, without the company. It replaces an id already there, and a
// blank one reads back as no trip.
void gravaIdViagemFaturada(Database& db, qlonglong romaneio, const QString& id)
{
    db.execute(QStringLiteral("UPDATE NORAX_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = :id\n"
                              " WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
        { { "id", id }, { "romaneio", romaneio } });
}

// Read back by entregasRavex and, for the order's invoices, by notasFiscaisRavex.
void gravaIdEntregaRavex(Database& db, qlonglong pedido, const QString& id)
{
    db.execute(QStringLiteral("UPDATE NORAX_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = :id\n"
                              " WHERE SEQUENCIAL_PEDIDO = :pedido"),
        { { "id", id }, { "pedido", pedido } });
}

// Comes back as ID_MONITORAMENTO_NOTA in notasFiscaisRavex.
void gravaIdNotaFiscalRavex(Database& db, qlonglong notaFiscal, const QString& id)
{
    db.execute(QStringLiteral("UPDATE NORAX_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = :id\n"
                              " WHERE ID_NOTA_FISCAL = :nota"),
        { { "id", id }, { "nota", notaFiscal } });
}

// Takes the item's own key (ID_ITEM_NOTA), not its SEQUENCIA within the invoice.
void gravaIdItemNotaRavex(Database& db, qlonglong itemNota, const QString& id)
{
    db.execute(QStringLiteral("UPDATE NORAX_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = :id\n"
                              " WHERE ID_ITEM_NOTA = :item"),
        { { "id", id }, { "item", itemNota } });
}

// Clears by manifest number whatever the status of the invoices, so ids on invoices that are no
// longer active go too, although the reads skip those.
void limpaIdsViagemFaturada(Database& db, qlonglong romaneio)
{
    const Params p { { "romaneio", romaneio } };
    // The four updates stand or fall together: with only some of them done, a manifest without a
    // trip could keep deliveries or invoices that still point to the old one.
    Transaction t(db);
    // Items are reached through their invoices. The subquery goes by the manifest number, not by
    // the stored ids, so it does not depend on the invoices being cleared later. IS NOT NULL
    // spares rewriting rows that have no id.
    db.execute(QStringLiteral("UPDATE NORAX_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL\n"
                              " WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM NORAX_NFE.NOTA_FISCAL\n"
                              "                           WHERE SEQUENCIAL_ROMANEIO = :romaneio)\n"
                              "   AND ID_INTEGRACAO_MONITORAMENTO IS NOT NULL"),
        p);
    db.execute(
        QStringLiteral("UPDATE NORAX_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL\n"
                       " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND ID_INTEGRACAO_MONITORAMENTO IS NOT NULL"),
        p);
    db.execute(
        QStringLiteral("UPDATE NORAX_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL\n"
                       " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND ID_ENTREGA_MONITORAMENTO IS NOT NULL"),
        p);
    db.execute(QStringLiteral("UPDATE NORAX_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL\n"
                              " WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
        p);
    // Nothing cleared above is kept until this commit.
    t.commit();
}

} // namespace rot::monitoring
