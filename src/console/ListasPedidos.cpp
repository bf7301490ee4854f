#include "console/ListasPedidos.h"

#include "console/RegrasSql.h"

#include <QStringList>

namespace rot
{

namespace
{

// Where a column of a list comes from: the orders' statement, or one of the statements
// that complete it (complementos(), which lists them in this order: a source is the
// position of its link in the join).
enum Fonte { Pedidos = 0, Clientes = 1, Representantes = 2, Categorias = 3 };

struct Coluna {
    const char* nome;
    // first not-null of: source and column name of that source (empty: the same name)
    QList<std::pair<Fonte, const char*>> fontes;
};

// An order column the orders' statement computes.
struct ColunaPedido {
    const char* nome;
    QString expressao;
};

// What sets one list apart from the others; the rest is shared.
struct Variante {
    QList<ColunaPedido> colunasPedido; // computed by the orders' statement
    QList<Coluna> colunas; // after the shared columns
    QStringList condicoes; // the list's selection, on the order (and juncaoPedido)
    // A join inside the orders' selection, for a list that selects by a table it also shows.
    QString juncaoPedido;
    bool categoria = false; // the order's category is required (and read)
};

const QString kPendenteOuBloqueado
    = QStringLiteral("P.FECHADO = 1\n"
                     "   AND P.SITUACAO = :situacao\n"
                     "   AND P.SITUACAO NOT IN ('C', 'R')\n"
                     "   AND NOT EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
                     "                    WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)");

Variante variante(ListaPedidos lista)
{
    switch (lista) {
    case ListaPedidos::Pendentes:
        return {
            { { "SEQUENCIAL_ROMANEIO", QStringLiteral("P.SEQUENCIAL_ROMANEIO") },
                { "SITUACAO_SINTEGRA", QStringLiteral("P.SITUACAO_SINTEGRA") },
                { "CODIGO_EMPRESA", QStringLiteral("P.CODIGO_EMPRESA") } },
            { { "SEQUENCIAL_ROMANEIO", { { Pedidos, "" } } }, { "SITUACAO_SINTEGRA", { { Pedidos, "" } } },
                { "CODIGO_EMPRESA", { { Pedidos, "" } } }, { "CGC", { { Clientes, "" } } },
                { "TIPO_PESSOA", { { Clientes, "" } } }, { "INSCRICAO_ESTADUAL", { { Clientes, "" } } },
                { "E_MAIL", { { Clientes, "" } } }, { "CONTATO", { { Clientes, "" } } },
                { "ID_INTEGRACAO_RAVEX", { { Clientes, "" } } },
                { "CODIGO_REPRESENTANTE", { { Representantes, "" } } },
                { "CONSULTA_SEFAZ", { { Categorias, "" } } },
                { "DESCRICAO_TIPO_CLIENTE", { { Clientes, "" } } } },
            { kPendenteOuBloqueado, QStringLiteral("COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B'") },
            {},
            true,
        };
    case ListaPedidos::Inconsistentes:
        return {
            { { "SEQUENCIAL_ROMANEIO", QStringLiteral("P.SEQUENCIAL_ROMANEIO") },
                { "SITUACAO_SINTEGRA",
                    QStringLiteral("CASE WHEN P.SITUACAO_SINTEGRA = 'B' THEN 'Bloqueado na SEFAZ' ELSE "
                                   "P.SITUACAO_SINTEGRA END") } },
            { { "SEQUENCIAL_ROMANEIO", { { Pedidos, "" } } }, { "SITUACAO_SINTEGRA", { { Pedidos, "" } } } },
            { kPendenteOuBloqueado, QStringLiteral("P.SITUACAO_SINTEGRA = 'B'") },
            {},
            false,
        };
    case ListaPedidos::Enviados:
        // An order has at most one integration row (unique per order): joining it once,
        // inside the selection, both selects the sent orders and gives their file.
        return {
            { { "NOME_ARQUIVO", QStringLiteral("PI.NOME_ARQUIVO") } },
            { { "NOME_ARQUIVO", { { Pedidos, "" } } } },
            { QStringLiteral("PI.SITUACAO_INTEGRACAO = 'E'") },
            QStringLiteral(
                "\n  JOIN NORAX_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
            false,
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

// The columns every list has, in the lists' order, then the list's own.
QList<Coluna> colunasDaLista(const Variante& v)
{
    QList<Coluna> colunas {
        { "SELECIONADO", { { Pedidos, "" } } },
        { "SEQUENCIAL_PEDIDO", { { Pedidos, "" } } },
        { "SITUACAO", { { Pedidos, "" } } },
        { "DATA_EMISSAO", { { Pedidos, "" } } },
        { "DATA_ENTREGA", { { Pedidos, "" } } },
        { "PEDIDO_INATIVO", { { Pedidos, "" } } },
        // the order's note, else the customer's trade name
        { "OBSERVACAO_PEDIDO", { { Pedidos, "" }, { Clientes, "OBSERVACAO_CLIENTE" } } },
        { "TEMPO_SERVICO", { { Pedidos, "" } } },
        { "TOTAL_QTDE", { { Pedidos, "" } } },
        { "TOTAL_PESO", { { Pedidos, "" } } },
        { "VALOR_TOTAL", { { Pedidos, "" } } },
        { "CODIGO_CLIENTE", { { Clientes, "" } } },
        { "RAZAO_SOCIAL", { { Clientes, "" } } },
        { "NOME_FANTAZIA", { { Clientes, "" } } },
        { "ENDERECO", { { Clientes, "" } } },
        // every list gives the number: orders sent again from the sent list need it too
        { "NUMERO", { { Clientes, "" } } },
        { "BAIRRO", { { Clientes, "" } } },
        { "CIDADE", { { Clientes, "" } } },
        { "UF", { { Clientes, "" } } },
        { "ESTADO", { { Clientes, "" } } },
        { "CEP", { { Clientes, "" } } },
        { "TELEFONE", { { Clientes, "" } } },
        { "FAX", { { Clientes, "TELEFONE" } } },
        { "ID_ENTRADA", { { Pedidos, "" } } },
        { "SEQUENCIAL_REGIAO_VENDA", { { Clientes, "" } } },
        { "NOME", { { Clientes, "" } } },
        { "REPRESENTANTE", { { Representantes, "NOME_FANTASIA" } } },
    };
    return colunas << v.colunas;
}

// Address columns come from the delivery place when the order has one (its NULLs
// included), else from the customer.
QString enderecoDeEntrega()
{
    QStringList campos;
    for (const char* campo : { "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP" })
        campos << sqlCampoEntrega(QLatin1String(campo)) + QStringLiteral(" AS ") + QLatin1String(campo);
    campos << QStringLiteral(
        "CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN EC.NOME ELSE EL.NOME END AS ESTADO");
    return campos.join(QStringLiteral(",\n         "));
}

// Customers with their delivery places, for the pairs the list's orders name (every
// customer column of a list). A pair whose customer is missing, or whose state is
// unknown, finds no row: its orders leave the list. The telephone is the host's own
// look-up, worked out here once per pair rather than once per order.
QString sqlClientesDaLista()
{
    return QStringLiteral(
        "SELECT K.CODIGO_CLIENTE, K.SEQUENCIAL_LOCAL_ENTREGA,\n"
        "       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, SUBSTR(C.NOME_FANTAZIA, 1, 20) AS OBSERVACAO_CLIENTE,\n"
        "       CASE WHEN NULLIF(EN.NUMERO, '') IS NULL THEN EN.ENDERECO\n"
        "            ELSE COALESCE(EN.ENDERECO, '') || ', ' || EN.NUMERO END AS ENDERECO,\n"
        "       COALESCE(NULLIF(EN.NUMERO, ''), '0') AS NUMERO,\n"
        "       COALESCE(NULLIF(EN.BAIRRO, ''), ' ') AS BAIRRO,\n"
        "       COALESCE(NULLIF(EN.CIDADE, ''), ' ') AS CIDADE,\n"
        "       COALESCE(NULLIF(EN.UF, ''), ' ') AS UF,\n"
        "       COALESCE(EN.ESTADO, ' ') AS ESTADO,\n"
        "       SUBSTR(NORAX.SO_NUMERO(EN.CEP), 1, 10) AS CEP,\n"
        "       SUBSTR(NORAX.SO_NUMERO(NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, "
        "20)\n"
        "         AS TELEFONE,\n"
        "       RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME,\n"
        "       C.CGC, C.TIPO_PESSOA, C.INSCRICAO_ESTADUAL, C.E_MAIL, C.CONTATO, C.ID_INTEGRACAO_RAVEX,\n"
        "       TC.DESCRICAO AS DESCRICAO_TIPO_CLIENTE\n"
        "  FROM UNNEST(CAST(:clientes AS bigint[]), CAST(:locais AS bigint[])) K(CODIGO_CLIENTE, "
        "SEQUENCIAL_LOCAL_ENTREGA)\n"
        "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = K.CODIGO_CLIENTE\n"
        "  JOIN NORAX_MAT.ESTADO EC ON EC.UF = C.UF\n"
        "  LEFT JOIN NORAX_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE\n"
        "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = K.SEQUENCIAL_LOCAL_ENTREGA\n"
        "  LEFT JOIN NORAX_MAT.ESTADO EL ON EL.UF = LE.UF\n"
        "  LEFT JOIN NORAX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA\n"
        "  CROSS JOIN LATERAL (\n"
        "  SELECT %1\n"
        ") EN")
        .arg(enderecoDeEntrega());
}

struct Complemento {
    QString sql;
    QStringList chavesPedido; // the orders' columns that find the row
    QStringList chaves; // the same, in the complement
    QStringList parametros; // one array parameter per key
};

// The statements that complete the orders' rows: each reads, once, what many orders
// share, for the keys those orders hold. A key that finds nothing drops its orders, as
// a required join would.
QList<Complemento> complementos(ListaPedidos lista)
{
    QList<Complemento> c {
        { sqlClientesDaLista(),
            { QStringLiteral("CODIGO_CLIENTE_PEDIDO"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA") },
            { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA") },
            { QStringLiteral("clientes"), QStringLiteral("locais") } },
        { QStringLiteral("SELECT CODIGO_REPRESENTANTE, NOME_FANTASIA FROM NORAX_FIN.REPRESENTANTE\n"
                         " WHERE CODIGO_REPRESENTANTE = ANY (CAST(:representantes AS bigint[]))"),
            { QStringLiteral("CODIGO_REPRESENTANTE_PEDIDO") }, { QStringLiteral("CODIGO_REPRESENTANTE") },
            { QStringLiteral("representantes") } },
    };
    if (variante(lista).categoria)
        c << Complemento { QStringLiteral(
                               "SELECT SEQUENCIAL_CATEGORIA_PEDIDO, COALESCE(CONSULTA_SIT_CLIENTE_SEFAZ, 0) "
                               "AS CONSULTA_SEFAZ\n"
                               "  FROM NORAX_VEN.CATEGORIA_PEDIDO\n"
                               " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = ANY (CAST(:categorias AS bigint[]))"),
            { QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO") },
            { QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO") }, { QStringLiteral("categorias") } };
    return c;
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
    return QStringLiteral(
        "A empresa não informa por qual data filtrar os pedidos (parâmetro de roteirização): "
        "nenhum pedido será listado.");
}

QString sqlListaPedidos(ListaPedidos lista, const QString& colunaData)
{
    const Variante v = variante(lista);

    QList<ColunaPedido> colunas {
        { "SELECIONADO", QStringLiteral("0") },
        { "SEQUENCIAL_PEDIDO", QStringLiteral("P.SEQUENCIAL_PEDIDO") },
        { "SITUACAO", QStringLiteral("P.SITUACAO") },
        { "DATA_EMISSAO", QStringLiteral("P.DATA_EMISSAO") },
        { "DATA_ENTREGA", QStringLiteral("P.DATA_ENTREGA") },
        { "PEDIDO_INATIVO", QStringLiteral("CASE WHEN P.SITUACAO = 'C' THEN 'S' END") },
        // NULL without a note: the customer's trade name takes its place
        { "OBSERVACAO_PEDIDO", QStringLiteral("SUBSTR(NULLIF(P.OBSERVACAO_PEDIDO, ''), 1, 20)") },
        { "TEMPO_SERVICO", QStringLiteral("COALESCE(P.HORA_FINAL - P.HORA_INICIAL, 20)") },
        { "TOTAL_QTDE", QStringLiteral("T.TOTAL_QTDE") },
        { "TOTAL_PESO", QStringLiteral("T.TOTAL_PESO") },
        { "VALOR_TOTAL", QStringLiteral("T.VALOR_TOTAL") },
        { "ID_ENTRADA", QStringLiteral("'A'") },
        // the keys of what completes the row
        { "CODIGO_CLIENTE_PEDIDO", QStringLiteral("COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)") },
        { "SEQUENCIAL_LOCAL_ENTREGA", QStringLiteral("P.SEQUENCIAL_LOCAL_ENTREGA") },
        { "CODIGO_REPRESENTANTE_PEDIDO", QStringLiteral("P.CODIGO_REPRESENTANTE") },
        { "SEQUENCIAL_CATEGORIA_PEDIDO", QStringLiteral("P.SEQUENCIAL_CATEGORIA_PEDIDO") },
    };
    colunas << v.colunasPedido;
    QStringList expressoes;
    for (const ColunaPedido& c : colunas)
        expressoes << QStringLiteral("%1 AS %2").arg(c.expressao, QLatin1String(c.nome));

    // The orders the list selects, each with the totals of its unlabelled items, summed
    // beside it: the orders are found by the best path the server has (the period's
    // index, the sent orders' table) and sorted once, and no item row carries the
    // order's columns through a grouping. An order without such items has no totals and
    // leaves every list. What many orders share (customer, representative, category) is
    // read once by the complements, not carried on every row.
    return QStringLiteral("SELECT %1\n"
                          "  FROM NORAX_VEN.PEDIDO P%2\n"
                          " CROSS JOIN LATERAL (\n"
                          "  SELECT SUM(%3) AS TOTAL_QTDE,\n"
                          "         SUM(%4) AS TOTAL_PESO,\n"
                          // an order whose items have no value totals 0.00 (the test once per order)
                          "         COALESCE(SUM(ROUND(%5, 2)), 0.00) AS VALOR_TOTAL\n"
                          "    FROM NORAX_VEN.ITEM_PEDIDO IT\n"
                          "    JOIN NORAX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
                          "   WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
                          "     AND IT.ROTULO IS NULL\n"
                          "  HAVING count(*) > 0) T\n"
                          " WHERE %6\n"
                          " ORDER BY P.SEQUENCIAL_PEDIDO")
        .arg(expressoes.join(QStringLiteral(",\n       ")), v.juncaoPedido, sqlQuantidadeItem(),
            sqlPesoItem(), sqlValorItem(),
            (QStringList { pedidosDoPeriodo(colunaData) } + v.condicoes).join(QStringLiteral("\n   AND ")));
}

void planejaComoAsListas(Database& db)
{
    // The statement is planned for the values of each search. A plan made once for any
    // company and period (what the server settles on after a few runs of a prepared
    // statement) guesses a handful of orders and goes row by row through tens of
    // thousands; so custom plans are asked for.
    db.exec(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
    // Parallel workers cost more to start than they save on lists of this size (a
    // month's orders were read in half the time without them), and they would take the
    // cores of the other users of the host's server.
    db.exec(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
    // The per-order totals are costed per order, which takes a period of tens of
    // thousands of orders over the thresholds for compiling the statement: compiling
    // costs more than the whole list (measured on two months of a distributor's orders).
    db.exec(QStringLiteral("SET LOCAL jit = off"));
}

QList<ComplementoLista> complementosDaLista(ListaPedidos lista, const Result& pedidos)
{
    QList<ComplementoLista> instrucoes;
    for (const Complemento& c : complementos(lista)) {
        const QStringList arrays = pedidos.distintosComoArrays(c.chavesPedido);
        ComplementoLista l { c.sql, {}, c.chavesPedido, c.chaves };
        for (qsizetype i = 0; i < c.parametros.size(); ++i)
            l.parametros << std::pair { c.parametros[i], arrays[i] };
        instrucoes << l;
    }
    return instrucoes;
}

Result abreListaPedidos(Database& db, ListaPedidos lista, const FiltroPedidos& filtro)
{
    // an empty date box reads as NULL: nothing is in the period
    const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // The orders and their complements are read in one snapshot, as one statement would.
    Transaction transacao(db);
    if (transacao.ownsTransaction())
        db.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    // The date column and the eligible state are read first: the column is written into
    // the statement (one of three fixed names) and the state is bound, so the server sees
    // a single indexed range and a known value and estimates the list's size well (a
    // condition on the parameter row inside the statement hid it).
    const Result parametros
        = db.exec(QStringLiteral("SELECT ROTEIRIZAR_PEDIDOS_FILTRO, ROTEIRIZAR_PEDIDOS"
                                 " FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), filtro.empresa } });
    const QVariant filtroData = parametros.empty() ? QVariant() : parametros.value(0, 0);
    const QVariant situacao = parametros.empty() ? QVariant() : parametros.value(0, 1);
    const Params params { { QStringLiteral("empresa"), filtro.empresa },
        { QStringLiteral("data_inicial"), data(filtro.dataInicial) },
        { QStringLiteral("data_final"), data(filtro.dataFinal) }, { QStringLiteral("situacao"), situacao } };
    planejaComoAsListas(db);
    const Result pedidos = db.exec(sqlListaPedidos(lista, colunaDataDoFiltro(filtroData)), params);

    QList<LigacaoJuncao> ligacoes;
    for (const ComplementoLista& c : complementosDaLista(lista, pedidos)) {
        Params p;
        for (const auto& [nome, valor] : c.parametros)
            p.bind(nome, valor);
        ligacoes << LigacaoJuncao { db.exec(c.sql, p), c.chavesPedido, c.chaves, true };
    }
    transacao.commit();

    QList<ColunaJuncao> colunas;
    for (const Coluna& c : colunasDaLista(variante(lista))) {
        ColunaJuncao j { QLatin1String(c.nome), {} };
        for (const auto& [fonte, nome] : c.fontes)
            j.fontes << std::pair { int(fonte), QLatin1String(*nome ? nome : c.nome) };
        colunas << j;
    }
    return Result::junta(pedidos, ligacoes, colunas);
}

Result abreParametros(Database& db, qlonglong empresa)
{
    return db.exec(
        QStringLiteral("SELECT * FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"),
        { { QStringLiteral("codigo_empresa"), empresa } });
}

Result abreEmpresas(Database& db)
{
    // TO_CHAR with "09" keeps the sign position: company 1 reads " 01 - Name".
    return db.exec(
        QStringLiteral("SELECT CODIGO_EMPRESA,\n"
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
