// Benchmark entry point: a Qt application object as the host gives the plug-in, the
// connection checked once before anything runs, and the volume in the report's header.
#include "BancoBench.h"

#include <cstdio>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const rot::Result volume = rot::bench::banco().exec(
            QStringLiteral("SELECT count(*) AS PEDIDOS,\n"
                           "       (SELECT count(*) FROM NORAX_VEN.ITEM_PEDIDO IT\n"
                           "          JOIN NORAX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO\n"
                           "         WHERE P.CODIGO_EMPRESA = :empresa) AS ITENS\n"
                           "  FROM NORAX_VEN.PEDIDO WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), rot::bench::empresa() } });
        benchmark::AddCustomContext("empresa", std::to_string(rot::bench::empresa()));
        benchmark::AddCustomContext("pedidos da empresa", volume.value(0, 0).toString().toStdString());
        benchmark::AddCustomContext("itens da empresa", volume.value(0, 1).toString().toStdString());
        benchmark::AddCustomContext(
            "pendentes em 60 dias", std::to_string(rot::bench::pedidosPendentes(1 << 30).size()));
    } catch (const rot::Error& e) {
        std::fprintf(stderr, "rot_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
