#pragma once
// A PathFind return file over the company's pending orders, as the planner would answer:
// routes of kParadasPorRota stops, each on one of the company's active vehicles, with a
// toll and a polyline (the return benchmarks and the latency benchmarks).
#include <QByteArray>
#include <QList>

namespace rot::bench
{

constexpr int kParadasPorRota = 20;

struct RetornoGerado {
    QByteArray arquivo;
    QList<qlonglong> pedidos;
    int rotas = 0;
};

// `paradas` pending orders of the company (throws rot::Error when there are fewer).
RetornoGerado geraRetorno(int paradas);

// The company's toll expense type.
qlonglong tipoPedagio();

} // namespace rot::bench
