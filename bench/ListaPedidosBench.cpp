// The console's pending list over a month and over two, against a bare scan of the
// same orders and their items: the reads the list cannot do without.
#include "BancoBench.h"

#include "console/ListasPedidos.h"

namespace rot::bench
{

namespace
{

// The order column the company's period filter names.
QString colunaDoPeriodo()
{
    const QString letra
        = banco()
              .scalar(QStringLiteral("SELECT ROTEIRIZAR_PEDIDOS_FILTRO FROM NORAX_VEN.PARAMETROS"
                                     " WHERE CODIGO_EMPRESA = :empresa"),
                  { { QStringLiteral("empresa"), empresa() } })
              .toString();
    if (letra == u"E")
        return QStringLiteral("DATA_EMISSAO");
    if (letra == u"T")
        return QStringLiteral("DATA_ENTREGA");
    return QStringLiteral("DATA_FATURAMENTO");
}

void ListaPendentes(benchmark::State& state)
{
    protegido(state, [&] {
        const Periodo p = ultimosDias(int(state.range(0)));
        const FiltroPedidos filtro { empresa(), p.inicio, p.fim };
        int linhas = 0;
        for (auto _ : state) {
            const Result r = abreListaPedidos(banco(), ListaPedidos::Pendentes, filtro);
            linhas = r.rowCount();
        }
        contaPedidos(state, linhas);
    });
}

// The pending orders of the period with their unlabelled items, counted: what the list
// reads before it computes a column or sends a row.
void ListaPendentesPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const Periodo p = ultimosDias(int(state.range(0)));
        const QString sql = QStringLiteral(
            "SELECT count(*) AS PEDIDOS, sum(T.ITENS) AS ITENS\n"
            "  FROM (SELECT IT.SEQUENCIAL_PEDIDO, count(*) AS ITENS\n"
            "          FROM NORAX_VEN.PEDIDO P\n"
            "          JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "         WHERE P.CODIGO_EMPRESA = :empresa\n"
            "           AND P.%1 BETWEEN CAST(:de AS date) AND CAST(:ate AS date)\n"
            "           AND P.FECHADO = 1\n"
            "           AND P.SITUACAO = (SELECT ROTEIRIZAR_PEDIDOS FROM NORAX_VEN.PARAMETROS\n"
            "                              WHERE CODIGO_EMPRESA = :empresa)\n"
            "           AND COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B'\n"
            "           AND NOT EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
            "                            WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)\n"
            "           AND IT.ROTULO IS NULL\n"
            "         GROUP BY IT.SEQUENCIAL_PEDIDO) T")
                                .arg(colunaDoPeriodo());
        const Params params { { QStringLiteral("empresa"), empresa() }, { QStringLiteral("de"), p.inicio },
            { QStringLiteral("ate"), p.fim } };
        qlonglong pedidos = 0;
        for (auto _ : state)
            pedidos = banco().exec(sql, params).value(0, 0).toLongLong();
        contaPedidos(state, pedidos);
    });
}

} // namespace

BENCHMARK(ListaPendentes)->ArgName("dias")->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListaPendentesPiso)
    ->ArgName("dias")
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace rot::bench
