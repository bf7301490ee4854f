#include "console/ListasPedidos.h"

#include "console/RegrasSql.h"

#include <QStringList>

namespace rot {

namespace {

struct Coluna {
    const char* nome;
    QString expressao;
};

// What sets one list apart from the others; the rest of the statement is shared.
struct Variante {
    QList<Coluna> colunas; // after the shared columns
    QStringList juncoes;   // after the shared required joins
    QStringList condicoes; // the list's selection, on the order (and juncaoPedido)
    // A join inside the orders' selection with the columns it adds to P (", X AS Y"),
    // for a list that selects by a table it also shows.
    QString juncaoPedido;
    QString colunasPedido;
};

const QString kPendenteOuBloqueado = QStringLiteral(
    "P.FECHADO = 1\n"
    "   AND P.SITUACAO = :situacao\n"
    "   AND P.SITUACAO NOT IN ('C', 'R')\n"
    "   AND NOT EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
    "                    WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)");

Variante variante(ListaPedidos lista)
{
    switch (lista) {
    case ListaPedidos::Pendentes:
        return {
            { { "SEQUENCIAL_ROMANEIO", "P.SEQUENCIAL_ROMANEIO" },
              { "SITUACAO_SINTEGRA", "P.SITUACAO_SINTEGRA" },
              { "CODIGO_EMPRESA", "P.CODIGO_EMPRESA" },
              { "CGC", "C.CGC" },
              { "TIPO_PESSOA", "C.TIPO_PESSOA" },
              { "INSCRICAO_ESTADUAL", "C.INSCRICAO_ESTADUAL" },
              { "E_MAIL", "C.E_MAIL" },
              { "CONTATO", "C.CONTATO" },
              { "ID_INTEGRACAO_RAVEX", "C.ID_INTEGRACAO_RAVEX" },
              { "CODIGO_REPRESENTANTE", "RP.CODIGO_REPRESENTANTE" },
              { "CONSULTA_SEFAZ", "COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 0)" },
              { "DESCRICAO_TIPO_CLIENTE", "TC.DESCRICAO" } },
            { QStringLiteral("JOIN NORAX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"),
              QStringLiteral("LEFT JOIN NORAX_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE") },
            { kPendenteOuBloqueado, QStringLiteral("COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B'") },
        };
    case ListaPedidos::Inconsistentes:
        return {
            { { "SEQUENCIAL_ROMANEIO", "P.SEQUENCIAL_ROMANEIO" },
              { "SITUACAO_SINTEGRA",
                "CASE WHEN P.SITUACAO_SINTEGRA = 'B' THEN 'Bloqueado na SEFAZ' ELSE P.SITUACAO_SINTEGRA END" } },
            {},
            { kPendenteOuBloqueado, QStringLiteral("P.SITUACAO_SINTEGRA = 'B'") },
        };
    case ListaPedidos::Enviados:
        // An order has at most one integration row (unique per order): joining it once,
        // inside the selection, both selects the sent orders and gives their file, where
        // a test for the sent row and a second join read the table twice per use.
        return {
            { { "NOME_ARQUIVO", "P.NOME_ARQUIVO_ENVIO" } },
            {},
            { QStringLiteral("PI.SITUACAO_INTEGRACAO = 'E'") },
            QStringLiteral("\n  JOIN NORAX_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
            QStringLiteral(", PI.NOME_ARQUIVO AS NOME_ARQUIVO_ENVIO"),
        };
    }
    return {};
}

// The company's orders whose date (a fixed column name, or none) lies in the period.
QString pedidosDoPeriodo(const QString& colunaData)
{
    if (colunaData.isEmpty())
        return QStringLiteral("P.CODIGO_EMPRESA = :empresa\n   AND FALSE");
    return QStringLiteral("P.CODIGO_EMPRESA = :empresa\n"
                          "   AND P.%1 BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)")
        .arg(colunaData);
}

// Address columns come from the delivery place when the order has one (its NULLs
// included), else from the customer. The customer's postal code arrives reduced to its
// digits from CL; a delivery place's is reduced here, for the few orders that have one.
QString enderecoDeEntrega()
{
    QStringList campos;
    for (const char* campo : { "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF" })
        campos << sqlCampoEntrega(QLatin1String(campo)) + QStringLiteral(" AS ") + QLatin1String(campo);
    campos << QStringLiteral("CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.CEP"
                             " ELSE SUBSTR(NORAX.SO_NUMERO(LE.CEP), 1, 10) END AS CEP");
    campos << QStringLiteral("CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN EC.NOME ELSE EL.NOME END AS ESTADO");
    return campos.join(QStringLiteral(",\n         "));
}

} // namespace

QString colunaDataDoFiltro(const QVariant& filtro)
{
    const QString letra = filtro.toString();
    if (letra == u'F')
        return QStringLiteral("DATA_FATURAMENTO");
    if (letra == u'E')
        return QStringLiteral("DATA_EMISSAO");
    if (letra == u'T')
        return QStringLiteral("DATA_ENTREGA");
    return {};
}

QString descricaoDataDoFiltro(const QVariant& filtro)
{
    const QString coluna = colunaDataDoFiltro(filtro);
    if (coluna == QLatin1String("DATA_FATURAMENTO"))
        return QStringLiteral("O período filtra os pedidos pela data de faturamento.");
    if (coluna == QLatin1String("DATA_EMISSAO"))
        return QStringLiteral("O período filtra os pedidos pela data de emissão.");
    if (coluna == QLatin1String("DATA_ENTREGA"))
        return QStringLiteral("O período filtra os pedidos pela data de entrega.");
    return QStringLiteral("A empresa não informa por qual data filtrar os pedidos (parâmetro de roteirização): "
                          "nenhum pedido será listado.");
}

QString sqlListaPedidos(ListaPedidos lista, const QString& colunaData)
{
    const Variante v = variante(lista);

    QList<Coluna> colunas {
        { "SELECIONADO", "0" },
        { "SEQUENCIAL_PEDIDO", "P.SEQUENCIAL_PEDIDO" },
        { "SITUACAO", "P.SITUACAO" },
        { "DATA_EMISSAO", "P.DATA_EMISSAO" },
        { "DATA_ENTREGA", "P.DATA_ENTREGA" },
        { "PEDIDO_INATIVO", "CASE WHEN P.SITUACAO = 'C' THEN 'S' END" },
        { "OBSERVACAO_PEDIDO", "SUBSTR(COALESCE(NULLIF(P.OBSERVACAO_PEDIDO, ''), C.NOME_FANTAZIA), 1, 20)" },
        { "TEMPO_SERVICO", "COALESCE(P.HORA_FINAL - P.HORA_INICIAL, 20)" },
        { "TOTAL_QTDE", "TT.TOTAL_QTDE" },
        { "TOTAL_PESO", "TT.TOTAL_PESO" },
        { "VALOR_TOTAL", "TT.VALOR_TOTAL" },
        { "CODIGO_CLIENTE", "C.CODIGO_CLIENTE" },
        { "RAZAO_SOCIAL", "C.RAZAO_SOCIAL" },
        { "NOME_FANTAZIA", "C.NOME_FANTAZIA" },
        { "ENDERECO", "CASE WHEN NULLIF(EN.NUMERO, '') IS NULL THEN EN.ENDERECO"
                      " ELSE COALESCE(EN.ENDERECO, '') || ', ' || EN.NUMERO END" },
        // every list gives the number: orders sent again from the sent list need it too
        { "NUMERO", "COALESCE(NULLIF(EN.NUMERO, ''), '0')" },
    };
    colunas << Coluna { "BAIRRO", "COALESCE(NULLIF(EN.BAIRRO, ''), ' ')" }
            << Coluna { "CIDADE", "COALESCE(NULLIF(EN.CIDADE, ''), ' ')" }
            << Coluna { "UF", "COALESCE(NULLIF(EN.UF, ''), ' ')" }
            << Coluna { "ESTADO", "COALESCE(EN.ESTADO, ' ')" }
            << Coluna { "CEP", "EN.CEP" }
            << Coluna { "TELEFONE", "CL.TELEFONE" }
            << Coluna { "FAX", "CL.TELEFONE" }
            << Coluna { "ID_ENTRADA", "'A'" }
            << Coluna { "SEQUENCIAL_REGIAO_VENDA", "RV.SEQUENCIAL_REGIAO_VENDA" }
            << Coluna { "NOME", "RV.NOME" }
            << Coluna { "REPRESENTANTE", "RP.NOME_FANTASIA" }
            << v.colunas;

    QStringList juncoes {
        // the order's items without a label; an order without such items has no totals
        // and leaves every list
        QStringLiteral("JOIN TT ON TT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
        // required: the delivery customer, its state and the representative
        QStringLiteral("JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)"),
        QStringLiteral("LEFT JOIN CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE"),
        QStringLiteral("JOIN NORAX_MAT.ESTADO EC ON EC.UF = C.UF"),
        QStringLiteral("JOIN NORAX_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"),
    };
    juncoes << v.juncoes
            << QStringLiteral("LEFT JOIN NORAX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA")
            << QStringLiteral("LEFT JOIN NORAX_MAT.ESTADO EL ON EL.UF = LE.UF")
            << QStringLiteral("LEFT JOIN NORAX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA")
            << QStringLiteral("CROSS JOIN LATERAL (\n  SELECT %1\n) EN").arg(enderecoDeEntrega());

    QStringList expressoes;
    for (const Coluna& c : colunas)
        expressoes << QStringLiteral("%1 AS %2").arg(c.expressao, QLatin1String(c.nome));

    const QString pedidos = QStringLiteral("SELECT P.*%1 FROM NORAX_VEN.PEDIDO P%2\n WHERE ").arg(v.colunasPedido, v.juncaoPedido)
        + (QStringList { pedidosDoPeriodo(colunaData) } + v.condicoes).join(QStringLiteral("\n   AND "));

    // One statement, no materialised step, so the server keeps the tables' statistics
    // all the way and estimates every join well:
    // TT: the totals of the list's orders, one grouped pass over their items (the
    //     orders' selection is written out again rather than shared: a shared step would
    //     hide the order table's statistics). An item without a value adds nothing; an
    //     order whose items have none totals 0.00 (the test once per order, not per item).
    // CL: what is worked out once per customer rather than once per order: the host's
    //     telephone look-up, the costliest column, and the postal code's digits, for
    //     the customers of the list's orders (grouping keeps it one row per customer).
    // The rows are then put together from the orders' own row, TT, CL and the small
    // tables, and sorted once.
    return QStringLiteral(
               "WITH TT AS (\n"
               "  SELECT IT.SEQUENCIAL_PEDIDO,\n"
               "         SUM(%2) AS TOTAL_QTDE,\n"
               "         SUM(%3) AS TOTAL_PESO,\n"
               "         COALESCE(SUM(ROUND(%4, 2)), 0.00) AS VALOR_TOTAL\n"
               "    FROM (%1) PE\n"
               "    JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO\n"
               "    JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
               "   WHERE IT.ROTULO IS NULL\n"
               "   GROUP BY IT.SEQUENCIAL_PEDIDO\n"
               "),\n"
               "CL AS (\n"
               "  SELECT CC.CODIGO_CLIENTE,\n"
               "         SUBSTR(NORAX.SO_NUMERO(CC.CEP), 1, 10) AS CEP,\n"
               "         SUBSTR(NORAX.SO_NUMERO(NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(CC.ID_ENTIDADE, NULL)), 1, 20)\n"
               "           AS TELEFONE\n"
               "    FROM (%1) PC\n"
               "    JOIN NORAX_FIN.CLIENTE CC ON CC.CODIGO_CLIENTE = COALESCE(PC.CODIGO_CLIENTE_REMESSA, PC.CODIGO_CLIENTE)\n"
               "   GROUP BY CC.CODIGO_CLIENTE\n"
               ")\n"
               "SELECT %5\n"
               "  FROM (%1) P\n"
               "%6\n"
               " ORDER BY P.SEQUENCIAL_PEDIDO")
        .arg(pedidos, sqlQuantidadeItem(), sqlPesoItem(), sqlValorItem(),
             expressoes.join(QStringLiteral(",\n       ")), juncoes.join(u'\n'));
}

Result abreListaPedidos(Database& db, ListaPedidos lista, const FiltroPedidos& filtro)
{
    // an empty date box reads as NULL: nothing is in the period
    const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // The date column and the eligible state are read first: the column is written into
    // the statement (one of three fixed names) and the state is bound, so the server sees
    // a single indexed range and a known value and estimates the list's size well (a
    // condition on the parameter row inside the statement hid it).
    const Result parametros = db.exec(QStringLiteral("SELECT ROTEIRIZAR_PEDIDOS_FILTRO, ROTEIRIZAR_PEDIDOS"
                                                     " FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
                                      { { QStringLiteral("empresa"), filtro.empresa } });
    const QVariant filtroData = parametros.empty() ? QVariant() : parametros.value(0, 0);
    const QVariant situacao = parametros.empty() ? QVariant() : parametros.value(0, 1);
    const QString sql = sqlListaPedidos(lista, colunaDataDoFiltro(filtroData));
    const Params params { { QStringLiteral("empresa"), filtro.empresa },
                          { QStringLiteral("data_inicial"), data(filtro.dataInicial) },
                          { QStringLiteral("data_final"), data(filtro.dataFinal) },
                          { QStringLiteral("situacao"), situacao } };
    // The statement is planned for the values of each search. A plan made once for any
    // company and period (what the server settles on after a few runs of a prepared
    // statement) guesses a handful of orders and goes row by row through tens of
    // thousands; so custom plans are asked for, for this transaction only.
    Transaction transacao(db);
    db.exec(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
    Result linhas = db.exec(sql, params);
    transacao.commit();
    return linhas;
}

Result abreParametros(Database& db, qlonglong empresa)
{
    return db.exec(QStringLiteral("SELECT * FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"),
                   { { QStringLiteral("codigo_empresa"), empresa } });
}

Result abreEmpresas(Database& db)
{
    // TO_CHAR with "09" keeps the sign position: company 1 reads " 01 - Name".
    return db.exec(QStringLiteral("SELECT CODIGO_EMPRESA,\n"
                                  "       TO_CHAR(CODIGO_EMPRESA, '09') || ' - ' || RAZAO_SOCIAL AS RAZAO_SOCIAL\n"
                                  "  FROM NORAX_FIS.EMPRESA\n"
                                  " WHERE NORAX.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
                                  " ORDER BY 2"));
}

int layoutExportacao(const Result& parametros)
{
    if (parametros.empty())
        return 0;
    const QVariant layout = parametros.value(0, QStringLiteral("LAYOUT_EXPORTACAO_DADOS"));
    return layout.isNull() ? 0 : layout.toInt();
}

} // namespace rot
