#include "console/ListasCargaInicial.h"

namespace rot {

Result abreProdutos(Database& db)
{
    return db.exec(QStringLiteral(
        "SELECT /*qryProdutos*/ 0 AS SELECIONADO, G.CODIGO_GRUPO, G.DESCRICAO AS GRUPO,\n"
        "       F.CODIGO_FAMILIA, F.DESCRICAO AS FAMILIA\n"
        "  FROM NORAX_MAT.GRUPO G\n"
        "  JOIN NORAX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
        " WHERE G.ATIVO = 1\n"
        " ORDER BY F.CODIGO_FAMILIA, G.CODIGO_GRUPO"));
}

Result abreVeiculos(Database& db)
{
    return db.exec(QStringLiteral(
        "SELECT /*qryVeiculos*/ 0 AS SELECIONADO, E.CODIGO_EQUIPAMENTO AS CODIGO, E.NUMERO_PLACA, E.UF_PLACA,\n"
        "       M.DESCRICAO AS MODELO, P.DESCRICAO AS PROPRIETARIO, D.DESCRICAO AS DENOMINACAO,\n"
        "       E.ID_INTEGRACAO_RAVEX\n"
        "  FROM NORAX_FRO.EQUIPAMENTO E\n"
        "  LEFT JOIN NORAX_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO\n"
        "  LEFT JOIN NORAX_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
        "  LEFT JOIN NORAX_FRO.DENOMINACAO D ON D.CODIGO_DENOMINACAO = E.CODIGO_DENOMINACAO\n"
        " WHERE E.ATIVO_INATIVO = 'A'\n"
        "   AND E.CODIGO_EQUIPAMENTO IS NOT NULL\n"
        " ORDER BY E.CODIGO_EQUIPAMENTO"));
}

QString sqlCargaClientes()
{
    // The address source is the delivery place when the customer has one, else the
    // customer itself; street and number are joined as the remessa file expects them.
    return QStringLiteral(
        "WITH CLIENTES AS (\n"
        "  SELECT /*Q_CargaIinicialCliente*/ DISTINCT COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CODIGO_CLIENTE\n"
        "    FROM NORAX_VEN.PEDIDO P\n"
        "    JOIN NORAX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
        "   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "     AND P.SITUACAO <> 'C'\n"
        "     AND CASE WHEN PA.ROTEIRIZAR_PEDIDOS_FILTRO = 'F' THEN P.DATA_FATURAMENTO ELSE P.DATA_EMISSAO END\n"
        "         BETWEEN CAST(:DATA_FATURAMENTO_INICIAL AS DATE) AND CAST(:DATA_FATURAMENTO_FINAL AS DATE)\n"
        "), ENDERECOS AS (\n"
        "  SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.SITUACAO, C.CGC, C.ID_TIPO_CADASTRO,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO END AS RUA,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END AS NUMERO,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE L.CIDADE END AS CIDADE,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END AS BAIRRO,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END AS UF,\n"
        "         CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END AS CEP,\n"
        "         COALESCE(C.LATITUDE, L.LATITUDE) AS LATITUDE,\n"
        "         COALESCE(C.LONGITUDE, L.LONGITUDE) AS LONGITUDE\n"
        "    FROM CLIENTES X\n"
        "    JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = X.CODIGO_CLIENTE\n"
        "    LEFT JOIN NORAX_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
        "), PARTES AS (\n"
        "  SELECT E.*,\n"
        "         BTRIM(TRANSLATE(COALESCE(E.RUA, ''), 'ÇÃÕ', 'CAO')) AS RUA_T,\n"
        "         BTRIM(COALESCE(E.NUMERO, '')) AS NUMERO_T\n"
        "    FROM ENDERECOS E\n"
        "   WHERE UPPER(COALESCE(E.UF, '')) <> 'EX'\n"
        ")\n"
        "SELECT P.CODIGO_CLIENTE,\n"
        "       SUBSTR(TRANSLATE(P.RAZAO_SOCIAL, 'ÇÃÕ', 'CAO'), 1, 30) AS RAZAO_SOCIAL,\n"
        "       CASE WHEN LENGTH(P.RUA_T) + LENGTH(',' || P.NUMERO_T) > 50\n"
        "            THEN SUBSTR(P.RUA_T, 1, GREATEST(0, LEAST(LENGTH(P.RUA_T), 49) - LENGTH(P.NUMERO_T)))\n"
        "                 || ',' || P.NUMERO_T\n"
        "            ELSE P.RUA_T || ',' || P.NUMERO_T END AS ENDERECO,\n"
        "       SUBSTR(P.CIDADE, 1, 30) AS MUNICIPIO,\n"
        "       SUBSTR(P.BAIRRO, 1, 30) AS BAIRRO,\n"
        "       P.UF AS ESTADO,\n"
        "       SUBSTR(NORAX.SO_NUMERO(P.CEP), 1, 10) AS CEP,\n"
        "       SUBSTR(T.CODIGO, 1, 5) AS CANAL,\n"
        "       CASE WHEN P.SITUACAO = 'A' THEN '0' ELSE '1' END AS SITUACAO,\n"
        "       SUBSTR(P.LATITUDE, 1, 10) AS LATITUDE,\n"
        "       SUBSTR(P.LONGITUDE, 1, 10) AS LONGITUDE,\n"
        "       '0000' AS HORA_INICIAL,\n"
        "       '0000' AS HORA_FINAL,\n"
        "       SUBSTR(TRANSLATE(P.CGC, './-', ''), 1, 14) AS CNPJ\n"
        "  FROM PARTES P\n"
        "  LEFT JOIN NORAX_FIN.TIPO_CADASTRO T ON T.ID_TIPO_CADASTRO = P.ID_TIPO_CADASTRO\n"
        " ORDER BY 2, P.CODIGO_CLIENTE");
}

Result abreCargaClientes(Database& db, qlonglong empresa, const QDate& dataInicial, const QDate& dataFinal)
{
    return db.exec(sqlCargaClientes(), { { QStringLiteral("CODIGO_EMPRESA"), empresa },
                                         { QStringLiteral("DATA_FATURAMENTO_INICIAL"), dataInicial },
                                         { QStringLiteral("DATA_FATURAMENTO_FINAL"), dataFinal } });
}

} // namespace rot
