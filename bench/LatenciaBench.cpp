// The operations a user waits for, one run each, as they go over a network: with bench/run
// --latencia every round trip to the server takes that many milliseconds more (a loopback
// relay), so the time of a run is about its round trips times the latency plus the work.
// Each reports its round trips: from libpq's trace for the operations run here, counted by
// the relay for the batch tool's verbs (started as processes through it, each a session of
// its own: its connection's set-up and first preparations included). A run that
// writes is committed as a user's would be, and what it wrote is taken back untimed.
#include "BancoBench.h"
#include "RelayLatencia.h"
#include "RetornoGerado.h"

#include "common/InteracaoRoteirizada.h"
#include "console/LinhasDaGrade.h"
#include "console/ListasPedidos.h"
#include "export/ExportacaoPedidos.h"
#include "import/GravacaoRetorno.h"
#include "import/LeitorPathFind.h"
#include "import/RotasImportadas.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace rot::bench
{

namespace
{

constexpr int kPedidos = 1000;

// Times one run of `corpo` per iteration and reports its round trips; `desfaz` (untimed)
// takes back what it wrote. A first run, untimed, prepares the statements as a session that
// ran the operation before has them; its round trips are reported apart ("a_frio"), as a
// session's first run (the batch tool's every run) pays them.
void umaExecucao(benchmark::State& state, const std::function<void()>& corpo,
    const std::function<void()>& desfaz = {}, qlonglong pedidos = 0)
{
    state.counters["idas_e_voltas_a_frio"] = idasEVoltas(corpo);
    if (desfaz)
        desfaz();
    int idas = 0;
    for (auto _ : state) {
        idas = idasEVoltas(corpo);
        state.PauseTiming();
        if (desfaz)
            desfaz();
        state.ResumeTiming();
    }
    informaIdasEVoltas(state, idas, pedidos);
}

void semRegistros(const QList<qlonglong>& pedidos)
{
    banco().exec(QStringLiteral("DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO\n"
                                " WHERE SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))"),
        { { QStringLiteral("pedidos"), arrayLiteral(pedidos) } });
}

retorno::ParametrosImportacao parametrosRetorno(const RetornoGerado& g)
{
    return { .empresa = empresa(),
        .idTipoDespesaPedagio = tipoPedagio(),
        .nomeArquivo = QStringLiteral("retorno-latencia.txt"),
        .arquivo = g.arquivo };
}

qlonglong importa(const RetornoGerado& g)
{
    const retorno::ResultadoImportacao r = retorno::importaRetorno(
        banco(), retorno::leRetornoPathFind(g.arquivo, retorno::TipoRetorno::PathFind), parametrosRetorno(g));
    if (r.resultado <= 0 || r.pedidosVinculados != g.pedidos.size())
        throw Error(QStringLiteral("a importação vinculou %1 pedidos de %2")
                        .arg(r.pedidosVinculados)
                        .arg(g.pedidos.size()),
            QStringLiteral("importação do retorno"));
    return r.resultado;
}

void desfaz(qlonglong idRetorno)
{
    const retorno::ResultadoChamadaDesfazer r = retorno::chamaDesfazer(banco(), idRetorno, empresa());
    if (!r.falhaChamada.isEmpty() || r.existeAinda)
        throw Error(r.falhaChamada.isEmpty() ? QStringLiteral("a importação %1 ficou").arg(idRetorno)
                                             : r.falhaChamada,
            QStringLiteral("desfazer"));
}

void LatenciaListaPendentes(benchmark::State& state)
{
    protegido(state, [&] {
        const Periodo p = ultimosDias(60);
        int linhas = 0;
        umaExecucao(state, [&] {
            linhas = abreListaPedidos(banco(), ListaPedidos::Pendentes, { empresa(), p.inicio, p.fim })
                         .rowCount();
        });
        contaPedidos(state, linhas);
    });
}

// "Gerar" of 1,000 ticked orders for a fixed-width planner: the files and the recording.
void LatenciaExportacao(benchmark::State& state)
{
    protegido(state, [&] {
        const LinhasGrade linhas = primeirasMarcadas(kPedidos);
        const QList<qlonglong> pedidos = chavesDe(linhas, QStringLiteral("SEQUENCIAL_PEDIDO"));
        QTemporaryDir raiz;
        ParametrosExportacao p;
        p.empresa = empresa();
        p.layout = Layout(Layout::PathFind);
        p.pasta = raiz.path() + QStringLiteral("/remessa");
        umaExecucao(
            state,
            [&] {
                InteracaoRoteirizada ui;
                ui.setRespostaPadrao(Resposta::Sim);
                if (exportaPedidos(banco(), ui, p, linhas).desfecho != DesfechoExportacao::Gerada)
                    throw Error(ui.textos().join(u' '), QStringLiteral("exportação"));
            },
            [&] {
                semRegistros(pedidos);
                QDir(p.pasta).removeRecursively();
            },
            pedidos.size());
    });
}

// "Processar Retorno" of 1,000 stops, committed; undone untimed.
void LatenciaRetorno(benchmark::State& state)
{
    protegido(state, [&] {
        const RetornoGerado g = geraRetorno(kPedidos);
        qlonglong id = 0;
        umaExecucao(
            state, [&] { id = importa(g); }, [&] { desfaz(id); }, g.pedidos.size());
    });
}

// The undo of a run of 1,000 stops, imported untimed.
void LatenciaDesfazer(benchmark::State& state)
{
    protegido(state, [&] {
        const RetornoGerado g = geraRetorno(kPedidos);
        const qlonglong primeira = importa(g);
        state.counters["idas_e_voltas_a_frio"] = idasEVoltas([&] { desfaz(primeira); });
        int idas = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const qlonglong id = importa(g);
            state.ResumeTiming();
            idas = idasEVoltas([&] { desfaz(id); });
        }
        informaIdasEVoltas(state, idas, g.pedidos.size());
    });
}

// The imported-runs tab over the last 60 days.
void LatenciaRoteirizados(benchmark::State& state)
{
    protegido(state, [&] {
        const Periodo p = ultimosDias(60);
        umaExecucao(state, [&] { retorno::abreRetornos(banco(), { empresa(), p.inicio, p.fim }); });
    });
}

// The batch tool run as a user's scheduled job would, through the relay; its round trips
// are the relay's count (the connection set-up included).
void umaExecucaoCli(benchmark::State& state, const QStringList& argumentos,
    const std::function<void()>& desfazCli, qlonglong pedidos)
{
    const RelayLatencia* relay = relayLatencia();
    const QString programa = qEnvironmentVariable("ROT_BENCH_CLI");
    if (!relay || programa.isEmpty()) {
        state.SkipWithError("sem o relé de latência ou sem ROT_BENCH_CLI (bench/run --latencia)");
        return;
    }
    QTemporaryDir pasta;
    int idas = 0;
    for (auto _ : state) {
        const int antes = relay->idasEVoltas();
        QProcess cli;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ROT_CONFIG"), pasta.filePath(QStringLiteral("nenhum.ini")));
        cli.setProcessEnvironment(ambiente);
        cli.start(programa, argumentos + QStringList { QStringLiteral("--dsn"), conexaoBench() });
        if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
            state.SkipWithError((QStringLiteral("%1: ").arg(argumentos.value(0))
                + QString::fromUtf8(cli.readAllStandardError()))
                                    .toStdString()
                                    .c_str());
            return;
        }
        idas = relay->idasEVoltas() - antes;
        state.PauseTiming();
        desfazCli();
        state.ResumeTiming();
    }
    informaIdasEVoltas(state, idas, pedidos);
}

QString numeros(const QList<qlonglong>& pedidos)
{
    QStringList texto;
    for (qlonglong p : pedidos)
        texto << QString::number(p);
    return texto.join(u',');
}

// `gerar --sim` of 1,000 pending orders into the company's folder (a temporary one here).
void LatenciaCliGerar(benchmark::State& state)
{
    protegido(state, [&] {
        const QList<qlonglong> pedidos = pedidosPendentes(kPedidos);
        const Periodo p = ultimosDias(60);
        QTemporaryDir pasta;
        const Params parametros { { QStringLiteral("empresa"), empresa() } };
        const QVariant antes = banco().scalar(
            QStringLiteral(
                "SELECT CAMINHO_GRAVACAO_ARQUIVO_EXP FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = "
                ":empresa"),
            parametros);
        const auto pastaDaEmpresa = [&](const QVariant& caminho) {
            banco().exec(
                QStringLiteral("UPDATE NORAX_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = :caminho\n"
                               " WHERE CODIGO_EMPRESA = :empresa"),
                { { QStringLiteral("empresa"), empresa() }, { QStringLiteral("caminho"), caminho } });
        };
        pastaDaEmpresa(pasta.path());
        umaExecucaoCli(
            state,
            { QStringLiteral("gerar"), QStringLiteral("--empresa"), QString::number(empresa()),
                QStringLiteral("--de"), p.inicio.toString(Qt::ISODate), QStringLiteral("--ate"),
                p.fim.toString(Qt::ISODate), QStringLiteral("--pedidos"), numeros(pedidos),
                QStringLiteral("--sim") },
            [&] {
                semRegistros(pedidos);
                for (const QString& f : QDir(pasta.path()).entryList(QDir::Files))
                    QFile::remove(pasta.filePath(f));
            },
            pedidos.size());
        pastaDaEmpresa(antes);
    });
}

// `retorno --sim` of a PathFind file of 1,000 stops, undone untimed.
void LatenciaCliRetorno(benchmark::State& state)
{
    protegido(state, [&] {
        const RetornoGerado g = geraRetorno(kPedidos);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("retorno-latencia.txt"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(g.arquivo) != g.arquivo.size())
            throw Error(QStringLiteral("não foi possível gravar o retorno"));
        f.close();
        umaExecucaoCli(
            state,
            { QStringLiteral("retorno"), QStringLiteral("--empresa"), QString::number(empresa()),
                QStringLiteral("--arquivo"), arquivo, QStringLiteral("--sim") },
            [&] {
                desfaz(banco()
                           .scalar(QStringLiteral(
                                       "SELECT max(ID_RETORNO_ROTEIRIZADOR) FROM "
                                       "NORAX_VEN.RETORNO_ROTEIRIZADOR WHERE CODIGO_EMPRESA = :empresa"),
                               { { QStringLiteral("empresa"), empresa() } })
                           .toLongLong());
            },
            g.pedidos.size());
    });
}

void umaVez(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(LatenciaListaPendentes)->Apply(umaVez);
BENCHMARK(LatenciaExportacao)->Apply(umaVez);
BENCHMARK(LatenciaRetorno)->Apply(umaVez);
BENCHMARK(LatenciaDesfazer)->Apply(umaVez);
BENCHMARK(LatenciaRoteirizados)->Apply(umaVez);
BENCHMARK(LatenciaCliGerar)->Apply(umaVez);
BENCHMARK(LatenciaCliRetorno)->Apply(umaVez);

} // namespace rot::bench
