// "Gerar" for a fixed-width planner over many ticked orders (key list, the three files
// published, the orders recorded), against its bare work: the same key list, the
// writers' queries fetched, their values written to a file as they come, and the orders
// recorded by one set-based statement. Each iteration runs in a transaction rolled back
// untimed, so every iteration finds the orders pending.
#include "BancoBench.h"

#include "common/InteracaoRoteirizada.h"
#include "common/LinhasGrade.h"
#include "console/LinhasDaGrade.h"
#include "console/ListasChaves.h"
#include "console/ListasPedidos.h"
#include "export/ExportacaoPedidos.h"
#include "export/GeracaoRemessa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace rot::bench
{

namespace
{

void Exportacao(benchmark::State& state)
{
    protegido(state, [&] {
        const LinhasGrade linhas = primeirasMarcadas(int(state.range(0)));
        QTemporaryDir raiz;
        ParametrosExportacao p;
        p.empresa = empresa();
        p.layout = Layout(Layout::PathFind);
        p.pasta = raiz.path() + QStringLiteral("/remessa");
        qlonglong bytes = 0;
        emTransacaoDesfeita(state, [&] {
            InteracaoRoteirizada ui;
            ui.setRespostaPadrao(Resposta::Sim);
            const ResultadoExportacao r = exportaPedidos(banco(), ui, p, linhas);
            state.PauseTiming();
            if (r.desfecho != DesfechoExportacao::Gerada)
                state.SkipWithError(ui.textos().join(u' ').toStdString().c_str());
            bytes = 0;
            for (const ArquivoGerado& a : r.arquivos)
                bytes += a.conteudo.size();
            QDir(p.pasta).removeRecursively();
            state.ResumeTiming();
        });
        contaPedidos(state, linhas.quantidade);
        state.counters["bytes"] = double(bytes);
    });
}

void ExportacaoPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const LinhasGrade linhas = primeirasMarcadas(int(state.range(0)));
        const QList<qlonglong> numeros = chavesDe(linhas, QStringLiteral("SEQUENCIAL_PEDIDO"));
        QTemporaryDir raiz;
        const QString arquivo = raiz.filePath(QStringLiteral("piso.txt"));
        const QVariant situacao = banco().scalar(
            QStringLiteral(
                "SELECT ROTEIRIZAR_PEDIDOS FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), empresa() } });
        qlonglong bytes = 0;
        emTransacaoDesfeita(state, [&] {
            GravaPedidosSelecionados(banco(), numeros);
            QByteArray texto;
            for (const Consulta& c :
                { qryRemessaCliente(), qryRemessaProduto(), qryRemessaPedido(), qryRemessaItensPedido() }) {
                const Result r = abreConsultaRemessa(banco(), c, empresa());
                for (int i = 0; i < r.rowCount(); ++i) {
                    for (int j = 0; j < r.columnCount(); ++j)
                        texto += r.value(i, j).toString().toLatin1();
                    texto += "\r\n";
                }
            }
            QFile f(arquivo);
            if (f.open(QIODevice::WriteOnly))
                f.write(texto);
            bytes = texto.size();
            banco().exec(
                QStringLiteral(
                    "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO\n"
                    "       (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, "
                    "NOME_ARQUIVO)\n"
                    "SELECT nextval('NORAX_VEN.SQ_PEDIDO_INTEGRACAO'), V.N, :situacao, 'E', :arquivo\n"
                    "  FROM unnest(CAST(:pedidos AS bigint[])) AS V(N)\n"
                    "    ON CONFLICT (SEQUENCIAL_PEDIDO) DO UPDATE\n"
                    "   SET SITUACAO_PEDIDO = EXCLUDED.SITUACAO_PEDIDO,\n"
                    "       SITUACAO_INTEGRACAO = EXCLUDED.SITUACAO_INTEGRACAO,\n"
                    "       NOME_ARQUIVO = EXCLUDED.NOME_ARQUIVO"),
                { { QStringLiteral("pedidos"), arrayLiteral(numeros) },
                    { QStringLiteral("situacao"), situacao }, { QStringLiteral("arquivo"), arquivo } });
        });
        contaPedidos(state, numeros.size());
        state.counters["bytes"] = double(bytes);
    });
}

void argumentos(benchmark::internal::Benchmark* b)
{
    b->ArgName("pedidos")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(Exportacao)->Apply(argumentos);
BENCHMARK(ExportacaoPiso)->Apply(argumentos);

} // namespace rot::bench
