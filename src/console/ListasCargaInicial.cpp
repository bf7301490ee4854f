#include "console/ListasCargaInicial.h"

#include "console/RegrasSql.h"

namespace rot
{

Result abreProdutos(Database& db)
{
    return db.exec(
        QStringLiteral("SELECT /*qryProdutos*/ 0 AS SELECIONADO, G.CODIGO_GRUPO, G.DESCRICAO AS GRUPO,\n"
                       "       F.CODIGO_FAMILIA, F.DESCRICAO AS FAMILIA\n"
                       "  FROM NORAX_MAT.GRUPO G\n"
                       "  JOIN NORAX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
                       " WHERE G.ATIVO = 1\n"
                       " ORDER BY F.CODIGO_FAMILIA, G.CODIGO_GRUPO"));
}

Result abreVeiculos(Database& db)
{
    return db.exec(QStringLiteral(
        "SELECT /*qryVeiculos*/ 0 AS SELECIONADO, E.CODIGO_EQUIPAMENTO AS CODIGO, E.NUMERO_PLACA, "
        "E.UF_PLACA,\n"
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
    // One row per delivery place of each customer (or the customer's own address when it
    // has none); street and number as the planners' files take them. Coordinates: the
    // customer's own first, then the delivery place's.
    const auto origem = [](const char* campo) {
        return sqlCampoEntrega(QLatin1String(campo), QStringLiteral("L")) + QStringLiteral(" AS ")
            + QLatin1String(campo);
    };
    return QStringLiteral(
               "WITH CLIENTES AS (\n"
               "  SELECT /*Q_CargaIinicialCliente*/ DISTINCT COALESCE(P.CODIGO_CLIENTE_REMESSA, "
               "P.CODIGO_CLIENTE) AS CODIGO_CLIENTE\n"
               "    FROM NORAX_VEN.PEDIDO P\n"
               "    JOIN NORAX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
               "   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
               "     AND P.SITUACAO <> 'C'\n"
               "     AND CASE WHEN PA.ROTEIRIZAR_PEDIDOS_FILTRO = 'F' THEN P.DATA_FATURAMENTO ELSE "
               "P.DATA_EMISSAO END\n"
               "         BETWEEN CAST(:DATA_FATURAMENTO_INICIAL AS DATE) AND CAST(:DATA_FATURAMENTO_FINAL AS "
               "DATE)\n"
               "), ENDERECOS AS (\n"
               "  SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.SITUACAO, C.CGC, C.ID_TIPO_CADASTRO,\n"
               "         %1 AS RUA,\n"
               "         %2,\n"
               "         %3,\n"
               "         %4,\n"
               "         %5,\n"
               "         %6,\n"
               "         COALESCE(C.LATITUDE, L.LATITUDE) AS LATITUDE,\n"
               "         COALESCE(C.LONGITUDE, L.LONGITUDE) AS LONGITUDE\n"
               "    FROM CLIENTES X\n"
               "    JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = X.CODIGO_CLIENTE\n"
               "    LEFT JOIN NORAX_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
               "), PARTES AS (\n"
               "  SELECT E.*,\n"
               "         %7 AS RUA_T,\n"
               "         %8 AS NUMERO_T\n"
               "    FROM ENDERECOS E\n"
               "   WHERE UPPER(COALESCE(E.UF, '')) <> 'EX'\n"
               ")\n"
               "SELECT P.CODIGO_CLIENTE,\n"
               "       SUBSTR(%9, 1, 30) AS RAZAO_SOCIAL,\n")
               .arg(sqlCampoEntrega(QStringLiteral("ENDERECO"), QStringLiteral("L")), origem("NUMERO"),
                   origem("CIDADE"), origem("BAIRRO"), origem("UF"), origem("CEP"),
                   sqlRuaRemessa(QStringLiteral("E.RUA")), sqlNumeroRemessa(QStringLiteral("E.NUMERO")),
                   sqlSemCedilhaETil(QStringLiteral("P.RAZAO_SOCIAL")))
        + QStringLiteral("       %1 AS ENDERECO,\n"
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
                         "       %2 AS CNPJ,\n"
                         // the texts above before their cut, for the window to show it
                         "       %3 AS RAZAO_SOCIAL_INTEIRA,\n"
                         "       P.RUA_T || ',' || P.NUMERO_T AS ENDERECO_INTEIRO,\n"
                         "       P.CIDADE AS MUNICIPIO_INTEIRO\n"
                         "  FROM PARTES P\n"
                         "  LEFT JOIN NORAX_FIN.TIPO_CADASTRO T ON T.ID_TIPO_CADASTRO = P.ID_TIPO_CADASTRO\n"
                         " ORDER BY 2, P.CODIGO_CLIENTE")
              .arg(sqlRuaENumero(QStringLiteral("P.RUA_T"), QStringLiteral("P.NUMERO_T")),
                  sqlCnpjDigitos(QStringLiteral("P.CGC")),
                  sqlSemCedilhaETil(QStringLiteral("P.RAZAO_SOCIAL")));
}

Result abreCargaClientes(Database& db, qlonglong empresa, const QDate& dataInicial, const QDate& dataFinal)
{
    return db.exec(sqlCargaClientes(),
        { { QStringLiteral("CODIGO_EMPRESA"), empresa },
            { QStringLiteral("DATA_FATURAMENTO_INICIAL"), dataInicial },
            { QStringLiteral("DATA_FATURAMENTO_FINAL"), dataFinal } });
}

} // namespace rot
