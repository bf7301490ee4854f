#include "monitoring/ConsultasRavex.h"

#include "common/db/Database.h"
#include "console/RegrasSql.h"

namespace rot::monitoring
{

namespace
{

void gravaId(Database& db, const QString& sql, qlonglong chave, const QString& id)
{
    db.execute(sql, { { "id", id }, { "chave", chave } });
}

} // namespace

std::optional<PedidoRavex> consultaPedido(Database& db, qlonglong empresa, qlonglong pedido)
{
    const QString rua = sqlCampoEntrega(QStringLiteral("ENDERECO"));
    const QString numero = sqlCampoEntrega(QStringLiteral("NUMERO"));
    const Result r = db.exec(
        QStringLiteral(
            "SELECT C.CODIGO_CLIENTE, C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL,\n"
            "       SUBSTR(NORAX.SO_NUMERO(NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), "
            "1, 20)"
            " AS TELEFONE,\n"
            "       C.E_MAIL, C.CONTATO,\n"
            "       CASE WHEN NULLIF(BTRIM(%2), '') IS NULL THEN %1\n"
            "            ELSE COALESCE(%1, '') || ', ' || %2 END AS ENDERECO,\n"
            "       COALESCE(%3, '') AS BAIRRO,\n"
            "       SUBSTR(NORAX.SO_NUMERO(%4), 1, 10) AS CEP,\n"
            "       TC.ID_INTEGRACAO_RAVEX AS GRUPO_REFERENCIA_ID, C.ID_INTEGRACAO_RAVEX AS "
            "PONTO_REFERENCIA_ID,\n"
            "       P.ID_INTEGRACAO_RAVEX AS PED_INTEGRACAO_RAVEX, P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA,\n"
            "       P.DATA_EMISSAO, P.VALOR, P.OBSERVACAO_PEDIDO AS OBSERVACAO\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, "
            "P.CODIGO_CLIENTE)\n"
            "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = "
            "P.SEQUENCIAL_LOCAL_ENTREGA\n"
            "  LEFT JOIN NORAX_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = "
            "C.SEQUENCIAL_TIPO_CLIENTE\n"
            " WHERE P.CODIGO_EMPRESA = :empresa AND P.SEQUENCIAL_PEDIDO = :pedido")
            .arg(rua, numero, sqlCampoEntrega(QStringLiteral("BAIRRO")),
                sqlCampoEntrega(QStringLiteral("CEP"))),
        { { "empresa", empresa }, { "pedido", pedido } });
    if (r.empty())
        return std::nullopt;
    const auto v = [&](const char* coluna) { return r.value(0, QString::fromLatin1(coluna)); };
    return PedidoRavex { v("CODIGO_CLIENTE"), v("CGC"), v("INSCRICAO_ESTADUAL"), v("RAZAO_SOCIAL"),
        v("TELEFONE"), v("E_MAIL"), v("CONTATO"), v("ENDERECO"), v("BAIRRO"), v("CEP"),
        v("GRUPO_REFERENCIA_ID"), v("PONTO_REFERENCIA_ID"), v("PED_INTEGRACAO_RAVEX"), v("SEQUENCIAL_PEDIDO"),
        v("DATA_ENTREGA"), v("DATA_EMISSAO"), v("VALOR"), v("OBSERVACAO") };
}

std::optional<ClienteRavex> consultaClienteRavex(Database& db, qlonglong cliente)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT C.CODIGO_CLIENTE, C.SEQUENCIAL_TIPO_CLIENTE, TC.DESCRICAO AS DESCRICAO_TIPO_CLIENTE,\n"
            "       C.ID_INTEGRACAO_RAVEX AS CLIENTE_INTEGRACAO_RAVEX,\n"
            "       TC.ID_INTEGRACAO_RAVEX AS TIPO_CLIENTE_INTEGRACAO_RAVEX\n"
            "  FROM NORAX_FIN.CLIENTE C\n"
            "  LEFT JOIN NORAX_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = "
            "C.SEQUENCIAL_TIPO_CLIENTE\n"
            " WHERE C.CODIGO_CLIENTE = :cliente"),
        { { "cliente", cliente } });
    if (r.empty())
        return std::nullopt;
    const auto v = [&](const char* coluna) { return r.value(0, QString::fromLatin1(coluna)); };
    return ClienteRavex { v("CODIGO_CLIENTE"), v("SEQUENCIAL_TIPO_CLIENTE"), v("DESCRICAO_TIPO_CLIENTE"),
        v("CLIENTE_INTEGRACAO_RAVEX"), v("TIPO_CLIENTE_INTEGRACAO_RAVEX") };
}

QList<ItemPedidoRavex> consultaItensPedido(Database& db, qlonglong empresa, qlonglong pedido)
{
    const Result r = db.exec(
        QStringLiteral("SELECT IT.QUANTIDADE, IT.VALOR_UNITARIO, IT.SEQUENCIAL_ITEM_PEDIDO,\n"
                       "       IT.ID_INTEGRACAO_RAVEX AS ITEM_INTEGRACAO_RAVEX,\n"
                       "       P.ID_INTEGRACAO_RAVEX AS PED_INTEGRACAO_RAVEX,\n"
                       "       PR.ID_INTEGRACAO_RAVEX AS PROD_INTEGRACAO_RAVEX, PR.CODIGO_PRODUTO,\n"
                       "       PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, PR.UNIDADE_MEDIDA_INDEA, PR.PESO_BRUTO,\n"
                       "       PR.PESO_LIQUIDO, PR.PRECO_VENDA\n"
                       "  FROM NORAX_VEN.PEDIDO P\n"
                       "  JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
                       "  JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
                       " WHERE P.CODIGO_EMPRESA = :empresa AND P.SEQUENCIAL_PEDIDO = :pedido\n"
                       "   AND IT.ROTULO IS NULL\n"
                       " ORDER BY IT.SEQUENCIA, IT.SEQUENCIAL_ITEM_PEDIDO"),
        { { "empresa", empresa }, { "pedido", pedido } });
    QList<ItemPedidoRavex> itens;
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto v = [&](const char* coluna) { return r.value(i, QString::fromLatin1(coluna)); };
        itens.append({ v("QUANTIDADE"), v("VALOR_UNITARIO"), v("SEQUENCIAL_ITEM_PEDIDO"),
            v("ITEM_INTEGRACAO_RAVEX"), v("PED_INTEGRACAO_RAVEX"), v("PROD_INTEGRACAO_RAVEX"),
            v("CODIGO_PRODUTO"), v("SEQUENCIAL_PRODUTO"), v("DESCRICAO"), v("UNIDADE_MEDIDA_INDEA"),
            v("PESO_BRUTO"), v("PESO_LIQUIDO"), v("PRECO_VENDA") });
    }
    return itens;
}

QList<QString> consultaPeso(Database& db, qlonglong pedido)
{
    const Result r = db.exec(
        QStringLiteral("SELECT ROUND(SUM(%1), 2)::text AS PESO_BRUTO\n"
                       "  FROM NORAX_VEN.ITEM_PEDIDO IT\n"
                       "  JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
                       " WHERE IT.SEQUENCIAL_PEDIDO = :pedido AND IT.ROTULO IS NULL\n"
                       " GROUP BY PR.CODIGO_PRODUTO\n"
                       " ORDER BY PR.CODIGO_PRODUTO")
            .arg(sqlPesoItem()),
        { { "pedido", pedido } });
    QList<QString> pesos;
    for (int i = 0; i < r.rowCount(); ++i)
        pesos << r.value(i, 0).toString();
    return pesos;
}

std::optional<PedidoIntegracao> consultaPedidoIntegracao(Database& db, qlonglong pedido)
{
    const Result r
        = db.exec(QStringLiteral("SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO\n"
                                 "  FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :pedido"),
            { { "pedido", pedido } });
    if (r.empty())
        return std::nullopt;
    return PedidoIntegracao { r.value(0, 0).toLongLong(), r.value(0, 1).toString() };
}

std::optional<VeiculoRavex> consultaVeiculo(Database& db, qlonglong veiculo)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT PRO.ID_INTEGRACAO_RAVEX AS TRANSPORTADORID, T.ID_INTEGRACAO_RAVEX AS TIPOVEICULOID,\n"
            "       V.NUMERO_PATRIMONIO AS FROTA, T.CAPACIDADE_KG AS PESO, T.CAPACIDADE_M3 AS CUBAGEM,\n"
            "       PRO.CNPJ_CPF, V.CODIGO_PROPRIETARIO, T.DESCRICAO AS NOME,\n"
            "       (SELECT MAX(E.TARA_KG) FROM NORAX_FRO.EQUIPAMENTO E WHERE E.CODIGO_TIPO = V.CODIGO_TIPO)"
            " AS TARA_TIPO,\n"
            "       V.CODIGO_TIPO, V.PLACA, V.TARA_KG AS TARA,\n"
            "       CASE WHEN V.TIPO_RODADO IN ('02', '05') THEN 2 ELSE 3 END AS TIPO_RODADO,\n"
            "       V.CODIGO_EQUIPAMENTO, V.ID_INTEGRACAO_RAVEX AS EQUIPAMENTOID\n"
            "  FROM NORAX_FRO.V_EQUIPAMENTO V\n"
            "  LEFT JOIN NORAX_FRO.TIPO_FROTA T ON T.CODIGO_TIPO = V.CODIGO_TIPO\n"
            "  LEFT JOIN NORAX_FRO.PROPRIETARIO PRO ON PRO.CODIGO_PROPRIETARIO = V.CODIGO_PROPRIETARIO\n"
            " WHERE V.CODIGO_EQUIPAMENTO = :veiculo"),
        { { "veiculo", veiculo } });
    if (r.empty())
        return std::nullopt;
    const auto v = [&](const char* coluna) { return r.value(0, QString::fromLatin1(coluna)); };
    return VeiculoRavex { v("TRANSPORTADORID"), v("TIPOVEICULOID"), v("FROTA"), v("PESO"), v("CUBAGEM"),
        v("CNPJ_CPF"), v("CODIGO_PROPRIETARIO"), v("NOME"), v("TARA_TIPO"), v("CODIGO_TIPO"), v("PLACA"),
        v("TARA"), v("TIPO_RODADO"), v("CODIGO_EQUIPAMENTO"), v("EQUIPAMENTOID") };
}

void gravaIdTipoCliente(Database& db, qlonglong tipo, const QString& id)
{
    gravaId(db,
        QStringLiteral("UPDATE NORAX_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = :id WHERE "
                       "SEQUENCIAL_TIPO_CLIENTE = :chave"),
        tipo, id);
}

void gravaIdCliente(Database& db, qlonglong cliente, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :id WHERE CODIGO_CLIENTE = :chave"),
        cliente, id);
}

void gravaIdProduto(Database& db, qlonglong produto, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = :id WHERE SEQUENCIAL_PRODUTO = :chave"),
        produto, id);
}

void gravaIdTipoVeiculo(Database& db, qlonglong tipo, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = :id WHERE CODIGO_TIPO = :chave"),
        tipo, id);
}

void gravaIdProprietario(Database& db, qlonglong proprietario, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = :id WHERE CODIGO_PROPRIETARIO = :chave"),
        proprietario, id);
}

void gravaIdVeiculo(Database& db, qlonglong veiculo, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :id WHERE CODIGO_EQUIPAMENTO = :chave"),
        veiculo, id);
}

void gravaIdPedido(Database& db, qlonglong pedido, const QString& id)
{
    gravaId(db,
        QStringLiteral(
            "UPDATE NORAX_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = :id WHERE SEQUENCIAL_PEDIDO = :chave"),
        pedido, id);
}

void gravaIdItemPedido(Database& db, qlonglong item, const QString& id)
{
    gravaId(db,
        QStringLiteral("UPDATE NORAX_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = :id WHERE "
                       "SEQUENCIAL_ITEM_PEDIDO = :chave"),
        item, id);
}

void marcaPedidoEnviado(Database& db, qlonglong idPedidoIntegracao)
{
    db.execute(QStringLiteral("UPDATE NORAX_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E'\n"
                              " WHERE ID_PEDIDO_INTEGRACAO = :id"),
        { { "id", idPedidoIntegracao } });
}

void inserePedidoIntegracao(Database& db, qlonglong idPedidoIntegracao, qlonglong pedido)
{
    db.execute(
        QStringLiteral("INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO,\n"
                       "       SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
                       "VALUES (:id, :pedido, 'F', 'E', 'API')"),
        { { "id", idPedidoIntegracao }, { "pedido", pedido } });
}

} // namespace rot::monitoring
