// The remessa writers with a large selection of orders in key list 1, against their
// bare queries alone: the difference is the lines, the code page and the file.
#include "BancoBench.h"

#include "common/InteracaoRoteirizada.h"
#include "console/ListasChaves.h"
#include "export/GeracaoRemessa.h"
#include "export/RemessaArquivos.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace rot::bench
{

namespace
{

using Escritor
    = std::function<ResultadoRemessa(Database&, Interacao&, const QString& pasta, const QVariant& empresa)>;

// Selects the first pending orders under key 1 (the other benchmarks change that key too).
qlonglong selecionaPedidos(benchmark::State& state)
{
    const QList<qlonglong> pedidos = pedidosPendentes(int(state.range(0)));
    GravaPedidosSelecionados(banco(), pedidos);
    return pedidos.size();
}

// Lines of the files in the folder; the folder goes with them, so the next run's
// name is free again and the writer never searches past earlier files.
qlonglong recolheArquivos(const QString& pasta)
{
    qlonglong linhas = 0;
    QDir dir(pasta);
    for (const QString& nome : dir.entryList(QDir::Files)) {
        QFile arquivo(dir.filePath(nome));
        if (arquivo.open(QIODevice::ReadOnly))
            linhas += arquivo.readAll().count('\n');
    }
    dir.removeRecursively();
    return linhas;
}

void Remessa(benchmark::State& state, Escritor escritor)
{
    protegido(state, [&] {
        const qlonglong pedidos = selecionaPedidos(state);
        QTemporaryDir raiz;
        const QString pasta = raiz.path() + QStringLiteral("/remessa");
        qlonglong linhas = 0;
        for (auto _ : state) {
            InteracaoRoteirizada ui;
            const ResultadoRemessa r = escritor(banco(), ui, pasta, empresa());
            state.PauseTiming();
            linhas = recolheArquivos(pasta);
            if (!r.sucesso) {
                state.SkipWithError(ui.textos().join(u' ').toStdString().c_str());
                break;
            }
            state.ResumeTiming();
        }
        contaPedidos(state, pedidos);
        state.counters["linhas"] = double(linhas);
    });
}

void RemessaPiso(benchmark::State& state, std::vector<Consulta> (*consultas)())
{
    protegido(state, [&] {
        const qlonglong pedidos = selecionaPedidos(state);
        const std::vector<Consulta> lista = consultas();
        qlonglong linhas = 0;
        for (auto _ : state) {
            linhas = 0;
            for (const Consulta& c : lista)
                linhas += abreConsultaRemessa(banco(), c, empresa()).rowCount();
        }
        contaPedidos(state, pedidos);
        state.counters["linhas"] = double(linhas);
    });
}

ResultadoRemessa cliente(Database& db, Interacao& ui, const QString& pasta, const QVariant& empresa)
{
    return GeraRemessaCliente(db, ui, pasta, empresa);
}
ResultadoRemessa produto(Database& db, Interacao& ui, const QString& pasta, const QVariant& empresa)
{
    return GeraRemessaProduto(db, ui, pasta, empresa, false);
}
ResultadoRemessa pedido(Database& db, Interacao& ui, const QString& pasta, const QVariant& empresa)
{
    return GeraRemessaPedido(db, ui, pasta, empresa);
}
ResultadoRemessa pedidoRoadnet(Database& db, Interacao& ui, const QString& pasta, const QVariant& empresa)
{
    return GeraRemessaPedidoRoadnet(db, ui, pasta, empresa);
}

std::vector<Consulta> consultasCliente()
{
    return { qryRemessaCliente() };
}
std::vector<Consulta> consultasProduto()
{
    return { qryRemessaProduto() };
}
std::vector<Consulta> consultasPedido()
{
    return { qryRemessaPedido(), qryRemessaItensPedido() };
}

void argumentos(benchmark::internal::Benchmark* b)
{
    b->ArgName("pedidos")->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(Remessa, cliente, Escritor(cliente))->Apply(argumentos);
BENCHMARK_CAPTURE(RemessaPiso, cliente, consultasCliente)->Apply(argumentos);
BENCHMARK_CAPTURE(Remessa, produto, Escritor(produto))->Apply(argumentos);
BENCHMARK_CAPTURE(RemessaPiso, produto, consultasProduto)->Apply(argumentos);
BENCHMARK_CAPTURE(Remessa, pedido, Escritor(pedido))->Apply(argumentos);
BENCHMARK_CAPTURE(RemessaPiso, pedido, consultasPedido)->Apply(argumentos);
BENCHMARK_CAPTURE(Remessa, pedido_roadnet, Escritor(pedidoRoadnet))->Apply(argumentos);
BENCHMARK_CAPTURE(RemessaPiso, pedido_roadnet, consultasPedido)->Apply(argumentos);

} // namespace rot::bench
