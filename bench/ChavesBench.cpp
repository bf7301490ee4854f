// Key list 1 (the ticked orders the export queries read) with a large selection,
// against the bare delete and insert of as many keys generated on the server.
#include "BancoBench.h"

#include "console/ListasChaves.h"

namespace rot::bench
{

namespace
{

void GravaChavePedidos(benchmark::State& state)
{
    protegido(state, [&] {
        const QList<qlonglong> pedidos = pedidosPendentes(int(state.range(0)));
        for (auto _ : state)
            GravaPedidosSelecionados(banco(), pedidos);
        contaPedidos(state, pedidos.size());
    });
}

void GravaChavePedidosPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const qlonglong quantidade = pedidosPendentes(int(state.range(0))).size();
        for (auto _ : state) {
            banco().exec(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1"));
            banco().exec(
                QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                               "SELECT 1, N FROM generate_series(1, CAST(:quantidade AS integer)) AS N"),
                { { QStringLiteral("quantidade"), quantidade } });
        }
        contaPedidos(state, quantidade);
    });
}

} // namespace

BENCHMARK(GravaChavePedidos)->ArgName("pedidos")->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GravaChavePedidosPiso)
    ->ArgName("pedidos")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace rot::bench
