// The three order lists (pending, blocked, sent) over a month and over two, each beside
// its two floors, all measured in the same iteration so that the ratios hold under the
// load of the moment:
//   - the count-only scan: the list's orders with their unlabelled items, counted;
//   - the list's own statements (the orders' and their complements'), each run by the
//     server with its rows thrown away (COPY … TO '/dev/null'): what the list costs
//     before a row leaves the server.
// The floors and the statements are planned as the list plans them (planejaComoAsListas).
// The iteration time is the list call over 60 days (abreListaPedidos, rows received).
// Counters, in milliseconds: chamada/instrucao/piso for 30 and 60 days, and the ratios
// the targets are stated in: instrucao/piso, chamada/instrucao and 60/30 (of the call).
#include "BancoBench.h"

#include "console/ListasPedidos.h"

#include <array>
#include <QElapsedTimer>

namespace rot::bench
{

namespace
{

struct Parametros {
    QString colunaData;
    QVariant situacao; // ROTEIRIZAR_PEDIDOS
};

Parametros parametrosEmpresa()
{
    const Result r
        = banco().exec(QStringLiteral("SELECT ROTEIRIZAR_PEDIDOS_FILTRO, ROTEIRIZAR_PEDIDOS"
                                      " FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), empresa() } });
    if (r.empty())
        throw Error(QStringLiteral("A empresa %1 não tem parâmetros").arg(empresa()));
    return { colunaDataDoFiltro(r.value(0, 0)), r.value(0, 1) };
}

// The orders of the list with their unlabelled items, counted: the reads the list cannot
// do without, before it computes a column or sends a row.
QString sqlPisoContagem(ListaPedidos lista, const QString& colunaData)
{
    QString selecao;
    switch (lista) {
    case ListaPedidos::Pendentes:
    case ListaPedidos::Inconsistentes:
        selecao = QStringLiteral(
                      "P.FECHADO = 1\n"
                      "           AND P.SITUACAO = :situacao\n"
                      "           AND P.SITUACAO NOT IN ('C', 'R')\n"
                      "           AND NOT EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
                      "                            WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)\n")
            + (lista == ListaPedidos::Pendentes
                    ? QStringLiteral("           AND COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B'")
                    : QStringLiteral("           AND P.SITUACAO_SINTEGRA = 'B'"));
        break;
    case ListaPedidos::Enviados:
        selecao = QStringLiteral("EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
                                 "                        WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
                                 "                          AND PI.SITUACAO_INTEGRACAO = 'E')");
        break;
    }
    return QStringLiteral(
        "SELECT count(*) AS PEDIDOS, sum(T.ITENS) AS ITENS\n"
        "  FROM (SELECT IT.SEQUENCIAL_PEDIDO, count(*) AS ITENS\n"
        "          FROM NORAX_VEN.PEDIDO P\n"
        "          JOIN NORAX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "         WHERE P.CODIGO_EMPRESA = :empresa\n"
        "           AND P.%1 BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)\n"
        "           AND %2\n"
        "           AND IT.ROTULO IS NULL\n"
        "         GROUP BY IT.SEQUENCIAL_PEDIDO) T")
        .arg(colunaData, selecao);
}

// COPY takes no bound parameters: the benchmark's own values (the company number, two
// dates and the company's one-letter state) are written in as literals.
QString literal(const QString& valor)
{
    return u'\'' + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString comLiterais(QString sql, const Periodo& p, const Parametros& par)
{
    sql.replace(QStringLiteral(":empresa"), QString::number(empresa()));
    sql.replace(QStringLiteral(":data_inicial"), literal(p.inicio.toString(Qt::ISODate)));
    sql.replace(QStringLiteral(":data_final"), literal(p.fim.toString(Qt::ISODate)));
    sql.replace(QStringLiteral(":situacao"),
        par.situacao.isNull() ? QStringLiteral("NULL") : literal(par.situacao.toString()));
    return sql;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void ListaComPisos(benchmark::State& state, ListaPedidos lista)
{
    protegido(state, [&] {
        const Parametros par = parametrosEmpresa();
        struct Janela {
            int dias;
            Periodo periodo;
            QStringList instrucoes; // COPY of each of the list's statements
            QString piso;
            Params params;
        };
        std::array<Janela, 2> janelas { Janela { 30, {}, {}, {}, {} }, Janela { 60, {}, {}, {}, {} } };
        for (Janela& j : janelas) {
            j.periodo = ultimosDias(j.dias);
            j.piso = sqlPisoContagem(lista, par.colunaData);
            j.params = Params { { QStringLiteral("empresa"), empresa() },
                { QStringLiteral("data_inicial"), j.periodo.inicio },
                { QStringLiteral("data_final"), j.periodo.fim },
                { QStringLiteral("situacao"), par.situacao } };
            const QString pedidos = sqlListaPedidos(lista, par.colunaData);
            j.instrucoes
                << QStringLiteral("COPY (%1) TO '/dev/null'").arg(comLiterais(pedidos, j.periodo, par));
            // the complements bound to the keys of the period's orders, read once here
            for (const ComplementoLista& c : complementosDaLista(lista, banco().exec(pedidos, j.params))) {
                QString sql = c.sql;
                for (const auto& [nome, valor] : c.parametros)
                    sql.replace(u':' + nome, literal(valor));
                j.instrucoes << QStringLiteral("COPY (%1) TO '/dev/null'").arg(sql);
            }
        }
        std::array<double, 2> chamada {}, instrucao {}, piso {};
        int linhas = 0;
        for (auto _ : state) {
            double tempoChamada60 = 0;
            for (int k = 0; k < 2; ++k) {
                Janela& j = janelas[k];
                QElapsedTimer t;
                {
                    // the floor and the statements planned as the list plans them
                    Transaction transacao(banco());
                    planejaComoAsListas(banco());
                    t.start();
                    banco().exec(j.piso, j.params);
                    piso[k] += ms(t);
                    t.restart();
                    for (const QString& sql : j.instrucoes)
                        banco().exec(sql);
                    instrucao[k] += ms(t);
                    transacao.commit();
                }
                t.restart();
                const Result r
                    = abreListaPedidos(banco(), lista, { empresa(), j.periodo.inicio, j.periodo.fim });
                chamada[k] += ms(t);
                if (k == 1) {
                    tempoChamada60 = ms(t) / 1000.0;
                    linhas = r.rowCount();
                }
            }
            state.SetIterationTime(tempoChamada60);
        }
        const double n = double(state.iterations());
        for (int k = 0; k < 2; ++k) {
            const std::string d = std::to_string(janelas[k].dias);
            state.counters["chamada" + d + "_ms"] = chamada[k] / n;
            state.counters["instrucao" + d + "_ms"] = instrucao[k] / n;
            state.counters["piso" + d + "_ms"] = piso[k] / n;
            state.counters["instrucao/piso_" + d] = instrucao[k] / piso[k];
            state.counters["chamada/instrucao_" + d] = chamada[k] / instrucao[k];
        }
        state.counters["60/30"] = chamada[1] / chamada[0];
        state.counters["pedidos60"] = double(linhas);
    });
}

} // namespace

BENCHMARK_CAPTURE(ListaComPisos, pendentes, ListaPedidos::Pendentes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(ListaComPisos, inconsistentes, ListaPedidos::Inconsistentes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(ListaComPisos, enviados, ListaPedidos::Enviados)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace rot::bench
