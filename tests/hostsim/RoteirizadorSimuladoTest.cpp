// The stand-in planner answers the export's own files with routes the importers read.
#include "CaminhosTeste.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"
#include "Planejamento.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>
#include <QFile>
#include <stdexcept>

using namespace roteirizador;
namespace rr = rot::retorno;

namespace
{

QByteArray fixture(const char* nome)
{
    QFile f(QStringLiteral(ROT_SOURCE_DIR "/tests/fixtures/remessa/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(nome);
    return f.readAll();
}

TEST(RoteirizadorSimulado, PathFindReturnReadsBackWithTheOrdersCustomersAndCoordinatesSent)
{
    QList<PedidoPlanejado> pedidos = lePedidosRemessa(fixture("REMESSA_PEDIDO.txt"));
    ASSERT_EQ(pedidos.size(), 4);
    const Coordenadas c = leCoordenadasRemessa(fixture("REMESSA_CLIENTE.txt"));
    for (PedidoPlanejado& p : pedidos)
        if (c.contains(p.cliente))
            std::tie(p.latitude, p.longitude) = std::pair(c[p.cliente].first, c[p.cliente].second);

    Plano plano;
    plano.paradasPorRota = 3;
    plano.placas = { QStringLiteral("FQA-2831"), QStringLiteral("GHK4E17") };
    const rr::RetornoLido lido
        = rr::leRetornoPathFind(retornoPathFind(planeja(pedidos, plano), plano), rr::TipoRetorno::PathFind);

    ASSERT_EQ(lido.rotas.size(), 2);
    EXPECT_EQ(lido.rotas[0].placa, QStringLiteral("FQA-2831"));
    EXPECT_EQ(lido.rotas[1].placa, QStringLiteral("GHK4E17"));
    EXPECT_EQ(lido.rotas[0].entregas, 3);
    EXPECT_EQ(lido.rotas[0].km.toString(), QStringLiteral("57.5"));
    EXPECT_EQ(lido.rotas[0].pedagio.toString(), QStringLiteral("8.4"));
    ASSERT_EQ(lido.rotas[0].paradas.size(), 3);
    const rr::ParadaRetorno& primeira = lido.rotas[0].paradas[0];
    EXPECT_EQ(primeira.pedido, 1001);
    EXPECT_EQ(primeira.cliente, 101);
    EXPECT_EQ(primeira.ordemCarregamento.toString(), QStringLiteral("3"));
    EXPECT_EQ(lido.rotas[1].paradas[0].pedido, 1004);
    // Customer 104's coordinates came from the customer file, decimal comma or not.
    EXPECT_EQ(lido.rotas[1].paradas[0].latitude, QStringLiteral("-23.6639"));
    EXPECT_EQ(lido.rotas[1].paradas[0].longitude, QStringLiteral("-46.5383"));
}

TEST(RoteirizadorSimulado, RoadnetReturnReadsBackAsRoutesOfTheSentOrders)
{
    Plano plano;
    plano.paradasPorRota = 2;
    plano.placas = { QStringLiteral("ABC-1234") };
    plano.data = QStringLiteral("2026-12-15");
    const rr::RetornoLido lido = rr::leRetornoRoadnet(
        retornoRoadnet(planeja(lePedidosRoadnet(fixture("Pedido.txt")), plano), plano));
    ASSERT_EQ(lido.rotas.size(), 2);
    EXPECT_EQ(lido.rotas[0].km.toString(), QStringLiteral("45"));
    ASSERT_EQ(lido.rotas[1].paradas.size(), 2);
    EXPECT_EQ(lido.rotas[1].paradas[1].pedido, 1004);
    EXPECT_EQ(lido.rotas[1].placa, QStringLiteral("ABC-1234"));
}

TEST(RoteirizadorSimulado, RefusesWhatCannotBePlanned)
{
    const QList<PedidoPlanejado> um { PedidoPlanejado { 1, 2, {}, {} } };
    Plano semPlaca;
    EXPECT_THROW(planeja(um, semPlaca), std::invalid_argument);
    Plano longa;
    longa.placas = { QStringLiteral("ABCDEFGHI") };
    EXPECT_THROW(planeja(um, longa), std::invalid_argument);
    Plano ok;
    ok.placas = { QStringLiteral("ABC1234") };
    EXPECT_THROW(planeja({}, ok), std::invalid_argument);
    EXPECT_THROW(lePedidosRemessa("linha curta sem pedido\r\n"), std::invalid_argument);
}

} // namespace
