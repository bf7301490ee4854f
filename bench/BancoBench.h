#pragma once
// What every benchmark shares: one connection to the benchmark database (named by
// ROT_BENCH_DB, the rest from libpq's environment), the company that holds the volume
// and the periods and orders the benchmarks work on.
#include "common/db/Database.h"
#include "common/Error.h"
#include "common/LinhasGrade.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <QDate>
#include <QList>
#include <QString>

namespace rot::bench
{

class RelayLatencia;

// The process's connection, opened on first use; throws rot::Error when it cannot connect.
// With ROT_BENCH_LATENCIA_MS set it goes through a loopback relay that gives every round
// trip that many milliseconds more (bench/run --latencia).
Database& banco();
// That relay (null without ROT_BENCH_LATENCIA_MS), and the connection string that reaches
// the benchmark database through it, for the batch tool the benchmarks start.
RelayLatencia* relayLatencia();
QString conexaoBench();

// The messages the client sent that ended a round trip (a Sync of the extended protocol
// or a simple Query) on the benchmarks' connection while `corpo` ran, from libpq's trace.
int idasEVoltas(const std::function<void()>& corpo);
// Reports them, per 1000 orders too when the operation handled orders.
void informaIdasEVoltas(benchmark::State& state, int idas, qlonglong pedidos);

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
