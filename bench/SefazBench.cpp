// The registration check of many customers against the simulated document manager
// answering each query 200 ms late: the customers asked together (the installation's
// default of six at once) against one at a time. Each order is a distinct customer, so
// every one is a query; each iteration runs in a transaction rolled back, so no answer
// is ever in the cache.
#include "BancoBench.h"

#include "CaminhosTeste.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"
#include "support/servicos/SimuladorServicos.h"

#include <memory>

namespace rot::bench
{

namespace
{

constexpr int kAtrasoMs = 200;

test::SimuladorServicos& simulador()
{
    static const std::unique_ptr<test::SimuladorServicos> s = [] {
        auto novo = std::make_unique<test::SimuladorServicos>();
        if (!novo->ok())
            throw Error(novo->erro(), QStringLiteral("norax-servicos"));
        novo->defineModo(QStringLiteral("edoc"), test::SimuladorServicos::Modo::Lento, kAtrasoMs);
        return novo;
    }();
    return *s;
}

// The pending list's first rows as the check sees them: each a company of its own in
// one state, ticked, of a category that asks for the check.
sefaz::PedidosSefaz pedidosParaConsulta(int quantidade)
{
    const LinhasGrade base = primeirasMarcadas(quantidade);
    return { LinhasGrade(base.quantidade,
                 [base](int linha, const QString& campo) -> QVariant {
                     if (campo == QLatin1String("CONSULTA_SEFAZ") || campo == QLatin1String("SELECIONADO"))
                         return 1;
                     if (campo == QLatin1String("TIPO_PESSOA"))
                         return QStringLiteral("J");
                     if (campo == QLatin1String("UF"))
                         return QStringLiteral("SP");
                     if (campo == QLatin1String("CGC"))
                         return QStringLiteral("%1").arg(90000000000000LL + linha);
                     return base.valor(linha, campo);
                 }),
        {} };
}

void consulta(benchmark::State& state, int simultaneas)
{
    protegido(state, [&] {
        test::SimuladorServicos& sim = simulador();
        const sefaz::PedidosSefaz pedidos = pedidosParaConsulta(int(state.range(0)));
        emTransacaoDesfeita(state, [&] {
            banco().exec(QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa)"),
                { { QStringLiteral("empresa"), empresa() } });
            banco().exec(
                QStringLiteral("UPDATE NORAX_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', "
                               "EDOC_PORTA = :porta, EDOC_USUARIO = 'edoc', EDOC_SENHA = 'edoc-demo' "
                               "WHERE CODIGO_EMPRESA = :empresa"),
                { { QStringLiteral("porta"), sim.porta(QStringLiteral("edoc")) },
                    { QStringLiteral("empresa"), empresa() } });
            sefaz::TF_SEFAZ sefaz(banco());
            sefaz.simultaneas = simultaneas;
            sefaz.tempoTotalMs = 0;
            const QList<sefaz::ResultadoSefaz> r = sefaz::consultarDadosSefaz(banco(), sefaz, pedidos);
            if (r.size() != pedidos.linhas.quantidade || r.first().situacao != QLatin1String("ISENTO"))
                throw Error(QStringLiteral("consulta incompleta: %1 de %2, a primeira %3")
                                .arg(r.size())
                                .arg(pedidos.linhas.quantidade)
                                .arg(r.isEmpty() ? QString() : r.first().situacao + u' ' + r.first().motivo));
        });
        state.counters["clientes"] = double(pedidos.linhas.quantidade);
        state.counters["atraso_ms"] = kAtrasoMs;
    });
}

void ConsultaSefazSimultanea(benchmark::State& state)
{
    consulta(state, 6);
}

void ConsultaSefazSequencial(benchmark::State& state)
{
    consulta(state, 1);
}

} // namespace

BENCHMARK(ConsultaSefazSimultanea)
    ->ArgName("clientes")
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ConsultaSefazSequencial)
    ->ArgName("clientes")
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace rot::bench
