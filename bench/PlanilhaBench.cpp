// A grid export of 10,000 rows by 20 columns (the pending list's kind of columns:
// numbers, dates, repeated and unique texts) as a legacy workbook and, for comparison,
// as .xlsx; the reference is the cells kept in memory without writing a file.
#include "BancoBench.h"

#include "common/planilha/FabricaPlanilha.h"
#include "common/planilha/PlanilhaXls.h"

#include <memory>
#include <QTemporaryDir>

namespace rot::bench
{

namespace
{

constexpr int kColunas = 20;

// One row of the sheet, built from its number alone.
struct Linha {
    double pedido, quantidade, peso, valor, cliente;
    QDate emissao, entrega;
    QString situacao, observacao, razao, fantasia, endereco, numero, bairro, cidade, uf, estado, cep,
        telefone, representante;
};

std::vector<Linha> linhas(int quantidade)
{
    static const QStringList bairros { QStringLiteral("Centro"), QStringLiteral("Menino Deus"),
        QStringLiteral("Distrito Industrial"), QStringLiteral("São João") };
    static const QStringList cidades { QStringLiteral("Porto Alegre"), QStringLiteral("Canoas"),
        QStringLiteral("Caxias do Sul"), QStringLiteral("Pelotas") };
    const QDate base(2026, 1, 1);
    std::vector<Linha> out;
    out.reserve(size_t(quantidade));
    for (int i = 0; i < quantidade; ++i) {
        const int cliente = 1 + (i * 7919) % 3000;
        out.push_back({ double(20000000 + i), double(3 + i % 40), 12.5 + (i % 97) * 1.375,
            150 + (i % 313) * 7.35, double(700000 + cliente), base.addDays(i / 170),
            base.addDays(i / 170 + 2), QStringLiteral("F"),
            i % 4 ? QString() : QStringLiteral("Entregar pela manhã"),
            QStringLiteral("Supermercado Boa Esperança Ltda - Loja %1").arg(cliente),
            QStringLiteral("BOA ESPERANÇA %1").arg(cliente),
            QStringLiteral("Rua Sete de Setembro, %1").arg(10 + cliente % 1900),
            QString::number(10 + cliente % 1900), bairros[cliente % 4], cidades[cliente % 4],
            QStringLiteral("RS"), QStringLiteral("Rio Grande do Sul"),
            QStringLiteral("9%1").arg(cliente % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("(51) 3%1-%2").arg(cliente % 1000, 3, 10, QLatin1Char('0')).arg(cliente % 10000),
            cliente % 2 ? QStringLiteral("SÉRGIO LUÍS") : QStringLiteral("LUCIANA CONCEIÇÃO") });
    }
    return out;
}

void preenche(Planilha& planilha, const std::vector<Linha>& dados)
{
    planilha.adicionaAba(QStringLiteral("Pedidos"));
    for (int c = 0; c < kColunas; ++c)
        planilha.escreveTexto(0, c, QStringLiteral("Coluna %1").arg(c + 1));
    int l = 1;
    for (const Linha& d : dados) {
        int c = 0;
        planilha.escreveNumero(l, c++, d.pedido);
        planilha.escreveTexto(l, c++, d.situacao);
        planilha.escreveData(l, c++, d.emissao);
        planilha.escreveData(l, c++, d.entrega);
        planilha.escreveTexto(l, c++, d.observacao);
        planilha.escreveNumero(l, c++, d.quantidade, QStringLiteral("#,##0"));
        planilha.escreveNumero(l, c++, d.peso, QStringLiteral("#,##0.000"));
        planilha.escreveNumero(l, c++, d.valor, QStringLiteral("#,##0.00"));
        planilha.escreveNumero(l, c++, d.cliente);
        for (const QString* texto : { &d.razao, &d.fantasia, &d.endereco, &d.numero, &d.bairro, &d.cidade,
                 &d.uf, &d.estado, &d.cep, &d.telefone, &d.representante })
            planilha.escreveTexto(l, c++, *texto);
        ++l;
    }
}

void contaLinhas(benchmark::State& state, int quantidade)
{
    state.counters["linhas"] = quantidade;
    state.counters["linhas/s"]
        = benchmark::Counter(quantidade, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["celulas/s"]
        = benchmark::Counter(double(quantidade) * kColunas, benchmark::Counter::kIsIterationInvariantRate);
}

void GravaPlanilha(benchmark::State& state, const char* extensao)
{
    protegido(state, [&] {
        const std::vector<Linha> dados = linhas(int(state.range(0)));
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("pedidos.") + QLatin1String(extensao));
        for (auto _ : state) {
            const std::unique_ptr<Planilha> planilha = criaPlanilhaPorExtensao(caminho);
            preenche(*planilha, dados);
            planilha->salva(caminho);
        }
        contaLinhas(state, int(dados.size()));
    });
}

void PlanilhaPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const std::vector<Linha> dados = linhas(int(state.range(0)));
        for (auto _ : state) {
            PlanilhaXls planilha;
            preenche(planilha, dados);
            benchmark::DoNotOptimize(planilha.quantidadeAbas());
        }
        contaLinhas(state, int(dados.size()));
    });
}

void argumentos(benchmark::internal::Benchmark* b)
{
    b->ArgName("linhas")->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(GravaPlanilha, xls, "xls")->Apply(argumentos);
BENCHMARK_CAPTURE(GravaPlanilha, xlsx, "xlsx")->Apply(argumentos);
BENCHMARK(PlanilhaPiso)->Apply(argumentos);

} // namespace rot::bench
