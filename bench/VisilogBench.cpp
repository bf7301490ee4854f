// The Visilog branch of an export from the pending list (customer register lookup, the
// customers and orders workbooks, recording what went out) against writing the same
// cells into the same two workbooks with no database work at all. Each run is undone
// afterwards (its rows deleted, the customer register restored, its files removed), so
// every iteration sends the same orders and customers.
#include "BancoBench.h"

#include "common/InteracaoRoteirizada.h"
#include "common/planilha/PlanilhaXls.h"
#include "console/ListasPedidos.h"
#include "export/ColetaRegistros.h"
#include "export/EnvioVisilog.h"
#include "export/PlanilhasVisilog.h"

#include <QDir>
#include <QTemporaryDir>

namespace rot::bench
{

namespace
{

void removeArquivos(const QString& pasta)
{
    QDir dir(pasta);
    for (const QString& nome : dir.entryList(QDir::Files))
        dir.remove(nome);
}

// Puts the register back as it was before a run: the rows the run wrote go, the rows
// it changed come back from the copy taken before the first run.
void desfazRegistro(Database& db, const ResultadoVisilog& r)
{
    db.exec(QStringLiteral("DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE NOME_ARQUIVO = :nome"),
        { { QStringLiteral("nome"), r.planilhaPedidos.nome } });
    db.exec(QStringLiteral("DELETE FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE NOME_ARQUIVO = :nome"),
        { { QStringLiteral("nome"), r.planilhaClientes.nome } });
    db.exec(QStringLiteral("INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO SELECT * FROM CLIENTE_INTEGRACAO_ANTES A"
                           " WHERE NOT EXISTS (SELECT 1 FROM NORAX_VEN.CLIENTE_INTEGRACAO C"
                           "                    WHERE C.CODIGO_CLIENTE = A.CODIGO_CLIENTE)"));
}

// Recording as the window does it, committed batch by batch (no surrounding transaction).
void VisilogPendentes(benchmark::State& state)
{
    protegido(state, [&] {
        const LinhasGrade linhas = primeirasMarcadas(int(state.range(0)));
        QTemporaryDir pasta;
        const DestinoExportacao destino { pasta.path(), LocaleRegional() };
        Database& db = banco();
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CLIENTE_INTEGRACAO_ANTES AS"
                               " SELECT * FROM NORAX_VEN.CLIENTE_INTEGRACAO"));
        ResultadoVisilog r;
        for (auto _ : state) {
            InteracaoRoteirizada ui;
            r = GeraVisilogPendentes(db, ui, destino, linhas);
            state.PauseTiming();
            desfazRegistro(db, r);
            removeArquivos(destino.pasta);
            if (!r.planilhaPedidos.gerado) {
                state.SkipWithError(ui.textos().join(u' ').toStdString().c_str());
                break;
            }
            state.ResumeTiming();
        }
        contaPedidos(state, r.pedidos);
        state.counters["clientes"] = r.clientes;
    });
}

// The same records, the same customers (those the register lets go out, found before
// timing) and the same cells, written and saved with no database work.
void VisilogPendentesPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const LinhasGrade linhas = primeirasMarcadas(int(state.range(0)));
        QSet<QString> vistos;
        QList<qlonglong> codigos;
        for (int i = 0; i < linhas.quantidade; ++i) {
            const QString codigo = linhas.valor(i, QStringLiteral("CODIGO_CLIENTE")).toString();
            if (!vistos.contains(codigo)) {
                vistos.insert(codigo);
                codigos << codigo.toLongLong();
            }
        }
        const QHash<qlonglong, QVariant> registro = VerificaClientesIntegrados(banco(), codigos);
        QSet<qlonglong> enviados; // customers that go out: no row or "P"
        for (const qlonglong c : codigos)
            if (!registro.contains(c) || registro.value(c).toString() == u"P")
                enviados.insert(c);
        QTemporaryDir pasta;
        const QLocale locale = LocaleRegional();
        qlonglong clientes = 0;
        for (auto _ : state) {
            ListaRegistros<TPedidoRastreador> pedidos;
            ListaRegistros<TClienteRastreador> lista;
            QSet<qlonglong> incluidos;
            for (int i = 0; i < linhas.quantidade; ++i) {
                pedidos.push_back(
                    std::make_unique<TPedidoRastreador>(montaPedidoRastreador(linhas, i, locale)));
                const qlonglong c = linhas.valor(i, QStringLiteral("CODIGO_CLIENTE")).toLongLong();
                if (enviados.contains(c) && !incluidos.contains(c)) {
                    incluidos.insert(c);
                    lista.push_back(std::make_unique<TClienteRastreador>(
                        montaClienteRastreador(linhas, i, registro.contains(c) ? "A" : "I", locale)));
                }
            }
            PlanilhaXls planilhaClientes;
            planilhaClientes.adicionaAba(QStringLiteral("Clientes_xls"));
            escreveCabecalhoVisilog(planilhaClientes, colunasClientesVisilog());
            for (size_t i = 0; i < lista.size(); ++i)
                escreveLinhaVisilog(planilhaClientes, int(i) + 1, *lista[i]);
            planilhaClientes.salva(QDir(pasta.path()).filePath(QStringLiteral("CLI.xls")));
            PlanilhaXls planilhaPedidos;
            planilhaPedidos.adicionaAba(QStringLiteral("Pedidos_xls"));
            escreveCabecalhoVisilog(planilhaPedidos, colunasPedidosVisilog());
            for (size_t i = 0; i < pedidos.size(); ++i)
                escreveLinhaVisilog(planilhaPedidos, int(i) + 1, *pedidos[i]);
            planilhaPedidos.salva(QDir(pasta.path()).filePath(QStringLiteral("PED.xls")));
            clientes = qlonglong(lista.size());
        }
        contaPedidos(state, linhas.quantidade);
        state.counters["clientes"] = double(clientes);
    });
}

void argumentos(benchmark::internal::Benchmark* b)
{
    b->ArgName("pedidos")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(VisilogPendentes)->Apply(argumentos);
BENCHMARK(VisilogPendentesPiso)->Apply(argumentos);

} // namespace rot::bench
