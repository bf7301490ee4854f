#include "export/ConsultasRemessa.h"

#include "console/ListasCargaInicial.h"
#include "console/RegrasSql.h"

namespace rot
{

namespace
{

// The orders chosen for the export.
const QString pedidosSelecionados = QStringLiteral(
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND P.SEQUENCIAL_PEDIDO IN (SELECT CAST(NUMERO AS bigint) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1)\n");

// A labelled item is handled outside the integration: it counts in no line and no total,
// as in the console's lists.
const QString itensSemRotulo = QStringLiteral("   AND IT.ROTULO IS NULL\n");

// TO_CHAR(x, 'FM9999999999999D00') with "," turned into ".": no leading blanks
// or zeros, so 0.5 reads .50.
QString comDecimais(const QString& expressao, int casas)
{
    return QStringLiteral("REPLACE(TO_CHAR(%1, 'FM9999999999999D%2'), ',', '.')")
        .arg(expressao, QString(casas, u'0'));
}

QString pesoCco(const QString& peso)
{
    return QStringLiteral("CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN %1 ELSE 0 END").arg(peso);
}

} // namespace

Consulta qryRemessaCliente()
{
    // The address comes from the order's delivery place when it has one, else from the
    // customer; street and number as the planners' files take them.
    const auto origem = [](const char* campo) { return sqlCampoEntrega(QLatin1String(campo)); };
    QString sql = QStringLiteral(
        "SELECT DISTINCT\n"
        "       C.CODIGO_CLIENTE,\n"
        "       SUBSTR(%1, 1, 30) AS RAZAO_SOCIAL,\n"
        "       %2 AS ENDERECO,\n"
        "       SUBSTR(E.CIDADE, 1, 30) AS MUNICIPIO,\n"
        "       SUBSTR(E.BAIRRO, 1, 30) AS BAIRRO,\n"
        "       E.UF AS ESTADO,\n"
        "       NORAX.SO_NUMERO(E.CEP) AS CEP,\n"
        "       SUBSTR(TC.CODIGO, 1, 5) AS CANAL,\n"
        "       CASE WHEN C.SITUACAO = 'A' THEN '0' ELSE '1' END AS SITUACAO,\n"
        "       SUBSTR(E.LATITUDE, 1, 10) AS LATITUDE,\n"
        "       SUBSTR(E.LONGITUDE, 1, 10) AS LONGITUDE,\n"
        "       '0000' AS HORA_INICIAL,\n"
        "       '0000' AS HORA_FINAL,\n"
        "       %3 AS CNPJ\n"
        "  FROM NORAX_VEN.PEDIDO P\n"
        "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, "
        "P.CODIGO_CLIENTE)\n"
        "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\n"
        "  LEFT JOIN NORAX_FIN.TIPO_CADASTRO TC ON TC.ID_TIPO_CADASTRO = C.ID_TIPO_CADASTRO\n"
        "  CROSS JOIN LATERAL (\n"
        "       SELECT %4 AS RUA,\n"
        "              %5 AS NUM,\n"
        "              %6 AS CIDADE, %7 AS BAIRRO, %8 AS UF, %9 AS CEP,\n")
                      .arg(sqlSemCedilhaETil(QStringLiteral("C.RAZAO_SOCIAL")),
                          sqlRuaENumero(QStringLiteral("E.RUA"), QStringLiteral("E.NUM")),
                          sqlCnpjDigitos(QStringLiteral("C.CGC")), sqlRuaRemessa(origem("ENDERECO")),
                          sqlNumeroRemessa(origem("NUMERO")), origem("CIDADE"), origem("BAIRRO"),
                          origem("UF"), origem("CEP"));
    sql += QStringLiteral("              %1 AS LATITUDE, %2 AS LONGITUDE) E\n")
               .arg(origem("LATITUDE"), origem("LONGITUDE"));
    sql += pedidosSelecionados;
    sql += QStringLiteral("   AND UPPER(COALESCE(E.UF, ' ')) <> 'EX'\n"
                          " ORDER BY RAZAO_SOCIAL, CODIGO_CLIENTE, ENDERECO");
    return { sql, {} };
}

Consulta qryRemessaProduto()
{
    QString sql = QStringLiteral(
        "SELECT X.*,\n"
        "       X.QUANTIDADE_ITEM * X.VALOR_UNITARIO AS VALOR_ITEM,\n"
        "       ROW_NUMBER() OVER (ORDER BY X.SEQUENCIAL_PEDIDO, X.DESCRICAO, X.CODIGO_PRODUTO,\n"
        "                                   X.QUANTIDADE_ITEM, X.VALOR_UNITARIO) AS NUMERO_LINHA\n"
        "  FROM (SELECT DISTINCT\n"
        "               P.SEQUENCIAL_PEDIDO,\n"
        "               PR.CODIGO_PRODUTO,\n"
        "               PR.SEQUENCIAL_LINHA,\n"
        "               SUBSTR(PR.DESCRICAO, 1, 30) AS DESCRICAO,\n"
        "               %1 AS QUANTIDADE_CAIXA,\n"
        "               %2 AS PESO_BRUTO,\n"
        "               %3 AS PESO_LIQUIDO,\n"
        "               CASE WHEN PR.SITUACAO = 0 THEN 'A' ELSE 'I' END AS SITUACAO,\n"
        "               IT.QUANTIDADE AS QUANTIDADE_ITEM,\n"
        "               IT.VALOR_UNITARIO\n"
        "          FROM NORAX_VEN.PEDIDO P\n"
        "          JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "          JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO AND "
        "PR.SITUACAO = 0\n")
                      .arg(comDecimais(QStringLiteral("PR.QUANTIDADE_CAIXA"), 2),
                          comDecimais(QStringLiteral("PR.PESO_BRUTO"), 2),
                          comDecimais(QStringLiteral("PR.PESO_LIQUIDO"), 2));
    sql += pedidosSelecionados;
    sql += itensSemRotulo;
    sql += QStringLiteral("       ) X\n"
                          " ORDER BY NUMERO_LINHA");
    return { sql, {} };
}

Consulta qryCargaInicialProduto()
{
    // The two key lists are independent: family F1 with group G1 and F2 with G2 also
    // loads the products of F1 with G2.
    return { QStringLiteral("SELECT PR.CODIGO_PRODUTO,\n"
                            "       PR.SEQUENCIAL_LINHA,\n"
                            "       SUBSTR(PR.DESCRICAO, 1, 30) AS DESCRICAO,\n"
                            "       %1 AS QUANTIDADE_CAIXA,\n"
                            "       %2 AS PESO_BRUTO,\n"
                            "       %3 AS PESO_LIQUIDO,\n"
                            "       'A' AS SITUACAO\n"
                            "  FROM NORAX_VEN.PRODUTO PR\n"
                            "  JOIN NORAX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL\n"
                            " WHERE PR.SITUACAO = 0\n"
                            "   AND M.CODIGO_FAMILIA IN (SELECT CAST(NUMERO AS bigint) FROM "
                            "NORAX.CLAUSULA_IN WHERE CHAVE = 3)\n"
                            "   AND M.CODIGO_GRUPO IN (SELECT CAST(NUMERO AS bigint) FROM NORAX.CLAUSULA_IN "
                            "WHERE CHAVE = 4)\n"
                            " ORDER BY PR.DESCRICAO, PR.CODIGO_PRODUTO")
                 .arg(comDecimais(QStringLiteral("PR.QUANTIDADE_CAIXA"), 2),
                     comDecimais(QStringLiteral("PR.PESO_BRUTO"), 2),
                     comDecimais(QStringLiteral("PR.PESO_LIQUIDO"), 2)),
        {} };
}

Consulta qryCargaClientes(const QDate& dataInicial, const QDate& dataFinal)
{
    return { sqlCargaClientes(),
        { { QStringLiteral("DATA_FATURAMENTO_INICIAL"), dataInicial },
            { QStringLiteral("DATA_FATURAMENTO_FINAL"), dataFinal } } };
}

Consulta qryRemessaPedido()
{
    const QString data = QStringLiteral("COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO)");
    QString sql
        = QStringLiteral(
            "SELECT COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CODIGO_CLIENTE,\n"
            "       'O' AS TIPO_ENTREGA,\n"
            "       TO_CHAR(%1, 'YYYY') AS ANO,\n"
            "       TO_CHAR(%1, 'MM') AS MES,\n"
            "       TO_CHAR(%1, 'DD') AS DIA,\n"
            "       P.SEQUENCIAL_PEDIDO,\n"
            "       P.NUMERO_PEDIDO,\n"
            "       P.CODIGO_REPRESENTANTE,\n"
            "       %2 AS NOME_REPRESENTANTE,\n"
            "       %3 AS VALOR_TOTAL,\n"
            "       %4 AS TOTAL_QTDE,\n"
            "       %5 AS TOTAL_PESO,\n"
            "       SUM(%6) AS PESO_CCO\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "  LEFT JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
            "  LEFT JOIN NORAX_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\n")
              .arg(data, sqlSemCedilhaETil(QStringLiteral("R.RAZAO_SOCIAL")),
                  comDecimais(QStringLiteral("COALESCE(SUM(%1), 0)").arg(sqlValorItem()), 2),
                  comDecimais(QStringLiteral("SUM(%1)").arg(sqlQuantidadeItem()), 2),
                  comDecimais(QStringLiteral("SUM(%1)").arg(sqlPesoItem()), 3), pesoCco(sqlPesoItem()));
    sql += pedidosSelecionados;
    sql += itensSemRotulo;
    sql += QStringLiteral(" GROUP BY P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE, "
                          "P.DATA_ENTREGA, P.DATA_EMISSAO,\n"
                          "          P.NUMERO_PEDIDO, P.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL\n"
                          " ORDER BY 1, P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO");
    return { sql, {} };
}

Consulta qryRemessaItensPedido()
{
    QString sql
        = QStringLiteral(
            "SELECT P.SEQUENCIAL_PEDIDO,\n"
            "       PR.CODIGO_PRODUTO,\n"
            "       %1 AS QUANTIDADE_CAIXA,\n"
            "       %2 AS PESO_BRUTO,\n"
            "       %3 AS VALOR_TOTAL,\n"
            "       0 AS VOLUME,\n"
            "       %4 AS PESO_CCO,\n"
            "       ROW_NUMBER() OVER (PARTITION BY P.SEQUENCIAL_PEDIDO\n"
            "                          ORDER BY PR.CODIGO_PRODUTO, IT.SEQUENCIA, IT.SEQUENCIAL_ITEM_PEDIDO) "
            "AS NUMERO_LINHA\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "  LEFT JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n")
              .arg(comDecimais(QStringLiteral("ROUND(%1)")
                                   .arg(sqlQuantidadeItem(ContagemExpedidos::ExpedidoForaDaBalanca)),
                       2),
                  comDecimais(sqlPesoItem(), 3),
                  comDecimais(QStringLiteral("ROUND(%1, 2)").arg(sqlValorItem()), 2), pesoCco(sqlPesoItem()));
    sql += pedidosSelecionados;
    sql += itensSemRotulo;
    sql += QStringLiteral(" ORDER BY P.SEQUENCIAL_PEDIDO, NUMERO_LINHA");
    return { sql, {} };
}

Consulta qryRemessaVeiculo()
{
    // The capacities lose the database's decimal comma, when it uses one.
    return { QStringLiteral(
                 "SELECT REPLACE(E.NUMERO_PLACA, ' ', '') AS NUMERO_PLACA,\n"
                 "       E.CODIGO_EQUIPAMENTO AS CODIGO,\n"
                 "       CASE WHEN E.ATIVO_INATIVO = 'A' THEN '000' ELSE '001' END AS SITUACAO,\n"
                 "       REPLACE(TO_CHAR(E.CAPACIDADE_CARGA, 'FM9999999999999.00'), '.', '') AS "
                 "CAPACIDADE_CARGA,\n"
                 "       REPLACE(TO_CHAR(E.CAPACIDADE_M3, 'FM9999999999999.00'), '.', '') AS CAPACIDADE_M3\n"
                 "  FROM NORAX_FRO.EQUIPAMENTO E\n"
                 " WHERE E.CODIGO_EQUIPAMENTO IN (SELECT CAST(NUMERO AS bigint) FROM NORAX.CLAUSULA_IN WHERE "
                 "CHAVE = 2)\n"
                 "   AND E.ATIVO_INATIVO = 'A'\n"
                 " ORDER BY NUMERO_PLACA, CODIGO"),
        {} };
}

} // namespace rot
