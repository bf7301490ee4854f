#pragma once
// What every benchmark shares: one connection to the benchmark database (named by
// ROT_BENCH_DB, the rest from libpq's environment), the company that holds the volume
// and the periods and orders the benchmarks work on.
#include "common/db/Database.h"
#include "common/Error.h"
#include "common/LinhasGrade.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QList>
#include <QString>

namespace rot::bench
{

// The process's connection, opened on first use; throws rot::Error when it cannot connect.
Database& banco();

// The company of the volume (ROT_BENCH_EMPRESA, default 3).
qlonglong empresa();

// The last `dias` days up to the server's today.
struct Periodo {
    QDate inicio;
    QDate fim;
};
Periodo ultimosDias(int dias);

// The company's pending list over the last 60 days, read once per process.
const Result& listaPendentes();
// That list's first `quantidade` rows, all ticked, as a grid hands them over.
LinhasGrade primeirasMarcadas(int quantidade);
// Times `corpo` in a transaction rolled back untimed afterwards, so every iteration
// finds the database as the first did.
template <typename Corpo> void emTransacaoDesfeita(benchmark::State& state, Corpo corpo)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction t(banco());
            state.ResumeTiming();
            corpo();
            state.PauseTiming();
        } // rolled back here
        state.ResumeTiming();
    }
}
// The first `quantidade` orders of the company's pending list over the last 60 days, by
// number (fewer when the list is shorter).
QList<qlonglong> pedidosPendentes(int quantidade);

// Runs a benchmark's body; a rot::Error ends the benchmark with the error's text instead
// of the whole program.
template <typename Corpo> void protegido(benchmark::State& state, Corpo corpo)
{
    try {
        corpo();
    } catch (const Error& e) {
        state.SkipWithError((e.context() + QStringLiteral(": ") + e.message()).toStdString().c_str());
    }
}

// Orders per second over the iterations, with how many each iteration handled.
inline void contaPedidos(benchmark::State& state, qlonglong pedidos)
{
    state.counters["pedidos"] = double(pedidos);
    state.counters["pedidos/s"]
        = benchmark::Counter(double(pedidos), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace rot::bench
