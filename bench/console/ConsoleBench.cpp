// The console window, offscreen, with the pending list over 60 days of the benchmark
// volume: from "Localizar" to the grid's rows ready to paint, beside the bare list call
// (abreListaPedidos, the rows received) measured in the same iteration. Then, on those
// rows, a filter typed into a column's box and a sort by that column, each against the
// same list call. Counters, in milliseconds and as ratios to the list call; the peak
// memory of the process (getrusage) in MB.
#include "BancoBench.h"

#include "common/Funcoes.h"
#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"
#include "console/ListasPedidos.h"
#include "console/ui/CabecalhoFiltro.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"

#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <sys/resource.h>

namespace rot::bench
{

namespace
{

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double picoMemoriaMb()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Lets the window lay out and paint what changed.
void pinta(QWidget& janela)
{
    QCoreApplication::processEvents();
    janela.repaint();
    QCoreApplication::processEvents();
}

void ConsolePendentes(benchmark::State& state)
{
    protegido(state, [&] {
        const Periodo p = ultimosDias(int(state.range(0)));
        auto janela = std::make_unique<ui::TF_IntegracaoPedidosRoteirizacao>(banco());
        janela->show();
        pinta(*janela);
        const int indice = janela->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))->findData(empresa());
        if (indice < 0)
            throw Error(QStringLiteral("A empresa %1 não está na caixa de empresas").arg(empresa()));
        janela->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))->setCurrentIndex(indice);
        emit janela->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))->activated(indice);
        janela->findChild<QDateEdit*>(QStringLiteral("edtDataInicial"))->setDate(p.inicio);
        janela->findChild<QDateEdit*>(QStringLiteral("edtDataFinal"))->setDate(p.fim);
        janela->findChild<QTabWidget*>(QStringLiteral("pgPedidos"))
            ->setCurrentWidget(janela->findChild<QWidget*>(QStringLiteral("tabPedidoPendente")));
        pinta(*janela);

        ui::GradeConsole& grade = *janela->findChild<ui::GradeConsole*>(QStringLiteral("cxGridPendentes"));
        const int coluna = grade.modelo().coluna(QStringLiteral("CIDADE"));
        QLineEdit* filtro = grade.cabecalho().editor(coluna);
        if (coluna < 0 || !filtro)
            throw Error(QStringLiteral("A grade de pendentes não tem a coluna Cidade com filtro"));

        double chamada = 0, console = 0, filtrar = 0, ordenar = 0;
        int linhas = 0, filtradas = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            {
                const Result r
                    = abreListaPedidos(banco(), ListaPedidos::Pendentes, { empresa(), p.inicio, p.fim });
                linhas = r.rowCount();
            }
            chamada += ms(t);

            filtro->clear();
            grade.sortByColumn(-1, Qt::AscendingOrder);
            pinta(*janela);
            t.restart();
            janela->findChild<QToolButton*>(QStringLiteral("B_Localizar"))->click();
            pinta(*janela);
            const double tempoConsole = ms(t);
            console += tempoConsole;
            if (grade.modelo().totalLinhas() != linhas)
                throw Error(QStringLiteral("A grade mostra %1 linhas, a lista tem %2")
                                .arg(grade.modelo().totalLinhas())
                                .arg(linhas));

            t.restart();
            filtro->setText(QStringLiteral("por")); // "Porto Alegre" and the like
            pinta(*janela);
            filtrar += ms(t);
            filtradas = grade.filtro().rowCount();

            t.restart();
            grade.sortByColumn(coluna, Qt::AscendingOrder);
            pinta(*janela);
            ordenar += ms(t);

            state.SetIterationTime(tempoConsole / 1000.0);
        }
        const double n = double(state.iterations());
        state.counters["chamada_ms"] = chamada / n;
        state.counters["console_ms"] = console / n;
        state.counters["filtro_ms"] = filtrar / n;
        state.counters["ordem_ms"] = ordenar / n;
        state.counters["console/chamada"] = console / chamada;
        state.counters["filtro/chamada"] = filtrar / chamada;
        state.counters["ordem/chamada"] = ordenar / chamada;
        state.counters["pico_MB"] = picoMemoriaMb();
        state.counters["linhas"] = double(linhas);
        state.counters["filtradas"] = double(filtradas);
    });
}

} // namespace

BENCHMARK(ConsolePendentes)->ArgName("dias")->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace rot::bench

// The console needs a widget application; offscreen unless a platform is chosen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
