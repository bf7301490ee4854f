// Recording the exported orders, so they leave the pending list, against one set-based
// statement that writes the same rows. Each iteration runs in a transaction that is
// rolled back, so every iteration finds the orders unrecorded.
#include "BancoBench.h"

#include "console/RegistroIntegracao.h"

namespace rot::bench
{

namespace
{

const QString kArquivo = QStringLiteral("REMESSA_PEDIDO-bench.txt");

QString situacaoElegivel()
{
    return banco()
        .scalar(QStringLiteral(
                    "SELECT ROTEIRIZAR_PEDIDOS FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), empresa() } })
        .toString();
}

void RegistraPedidos(benchmark::State& state)
{
    protegido(state, [&] {
        const QString situacao = situacaoElegivel();
        QList<PedidoIntegrado> pedidos;
        // numbers as the export records carry them: right-aligned in 15 columns
        for (qlonglong n : pedidosPendentes(int(state.range(0))))
            pedidos.append({ QString::number(n).rightJustified(15), situacao, QStringLiteral("E") });
        emTransacaoDesfeita(state, [&] { RegistraPedidosIntegrados(banco(), pedidos, kArquivo); });
        contaPedidos(state, pedidos.size());
    });
}

void RegistraPedidosPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const QList<qlonglong> numeros = pedidosPendentes(int(state.range(0)));
        const Params params { { QStringLiteral("pedidos"), arrayLiteral(numeros) },
            { QStringLiteral("situacao"), situacaoElegivel() }, { QStringLiteral("arquivo"), kArquivo } };
        const QString sql = QStringLiteral(
            "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO\n"
            "       (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, "
            "NOME_ARQUIVO)\n"
            "SELECT nextval('NORAX_VEN.SQ_PEDIDO_INTEGRACAO'), V.N, :situacao, 'E', :arquivo\n"
            "  FROM unnest(CAST(:pedidos AS bigint[])) AS V(N)\n"
            "    ON CONFLICT (SEQUENCIAL_PEDIDO) DO UPDATE\n"
            "   SET SITUACAO_PEDIDO = EXCLUDED.SITUACAO_PEDIDO,\n"
            "       SITUACAO_INTEGRACAO = EXCLUDED.SITUACAO_INTEGRACAO,\n"
            "       NOME_ARQUIVO = EXCLUDED.NOME_ARQUIVO");
        emTransacaoDesfeita(state, [&] { banco().exec(sql, params); });
        contaPedidos(state, numeros.size());
    });
}

} // namespace

BENCHMARK(RegistraPedidos)
    ->ArgName("pedidos")
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RegistraPedidosPiso)
    ->ArgName("pedidos")
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace rot::bench
