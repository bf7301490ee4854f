// What the console decides by the company's planner (the window test shows each planner's
// title, tabs and buttons on screen).
#include "console/Layout.h"
#include "console/PesquisaPedidos.h"

#include <gtest/gtest.h>
#include <QSet>
#include <tuple>

using namespace rot;

namespace
{
// Everything a planner row decides, as one comparable value.
auto decisoes(const Layout& l)
{
    return std::tuple(l.titulo(), l.exibeProcessarRetorno(), l.exibeRoteirizados(), l.exibeCargaInicial(),
        l.ajustesExibicao().somenteVeiculos, l.ajustesExibicao().exibeIdRavex,
        l.ajustesExibicao().legendaEnviar, l.ajustesExibicao().exibeCargaInicial,
        l.ajustaAbasAoEntrarCargaInicial(), l.exportacaoPendentes(), l.exportacaoEnviados(),
        l.importacaoRetorno(), l.cargaProdutos(), l.cargaVeiculos(), l.cargaClientes(),
        l.permiteDesfazerRota());
}
} // namespace

// A company without a planner of its own (no parameter row, NULL, an unknown code)
// gets the plain console: the window's caption, no return, no initial loads, the
// first-family files.
TEST(Layout, CodigoSemRoteirizadorEhOConsoleSimples)
{
    const Layout simples = Layout::deValor(QVariant());
    EXPECT_EQ(simples.titulo(), "Integração Roteirização");
    EXPECT_FALSE(simples.exibeProcessarRetorno());
    EXPECT_FALSE(simples.exibeCargaInicial());
    EXPECT_EQ(simples.exportacaoPendentes(), ExportacaoPedidos::RemessaPadrao);
    EXPECT_EQ(simples.importacaoRetorno(), ImportacaoRetorno::Nenhuma);
    for (const QVariant& v : { QVariant(0), QVariant(6), QVariant(-1), QVariant(QStringLiteral("x")) })
        EXPECT_EQ(decisoes(Layout::deValor(v)), decisoes(simples)) << v.toString().toStdString();
}

// Each planner reads its routes back in its own way and only those planners show the
// return button and the routed tab; no two planners share a title.
TEST(Layout, CadaRoteirizadorTemSeuTituloESeuRetorno)
{
    QSet<QString> titulos;
    for (int codigo = Layout::Generico; codigo <= Layout::Roadnet; ++codigo) {
        const Layout l(codigo);
        titulos.insert(l.titulo());
        EXPECT_EQ(l.exibeProcessarRetorno(), l.importacaoRetorno() != ImportacaoRetorno::Nenhuma) << codigo;
        EXPECT_EQ(l.exibeRoteirizados(), l.exibeProcessarRetorno()) << codigo;
    }
    EXPECT_EQ(titulos.size(), 5);
    EXPECT_FALSE(titulos.contains(tituloPadraoConsole()));
}

// Sending orders again goes out in the first family for Roadnet, whose pending orders
// have a format of their own; every other planner sends both lists alike.
TEST(Layout, EnviadosSaemNoFormatoDosPendentesSalvoRoadnet)
{
    for (int codigo = 0; codigo <= Layout::Roadnet; ++codigo) {
        const Layout l(codigo);
        if (codigo == Layout::Roadnet) {
            EXPECT_EQ(l.exportacaoPendentes(), ExportacaoPedidos::RemessaRoadnet);
            EXPECT_EQ(l.exportacaoEnviados(), ExportacaoPedidos::RemessaPadrao);
        } else {
            EXPECT_EQ(l.exportacaoEnviados(), l.exportacaoPendentes()) << codigo;
        }
    }
    EXPECT_EQ(Layout(Layout::Visilog).exportacaoPendentes(), ExportacaoPedidos::PlanilhasVisilog);
    EXPECT_EQ(Layout(Layout::Generico).exportacaoPendentes(), ExportacaoPedidos::ArquivosRoteirizador);
}

// Routes that came from the monitoring API are managed there: only they cannot be undone,
// and only that planner sends its vehicles through the engine.
TEST(Layout, SoOMonitoramentoRecusaDesfazerEEnviaVeiculosPeloMotor)
{
    for (int codigo = 0; codigo <= Layout::Roadnet; ++codigo) {
        const bool monitoramento
            = Layout(codigo).importacaoRetorno() == ImportacaoRetorno::MonitoramentoRavex;
        EXPECT_EQ(Layout(codigo).permiteDesfazerRota(), !monitoramento) << codigo;
        EXPECT_EQ(Layout(codigo).cargaVeiculos() == CargaInicial::EnvioMonitoramento, monitoramento)
            << codigo;
        EXPECT_EQ(Layout(codigo).ajustesExibicao().legendaEnviar, monitoramento) << codigo;
    }
}

TEST(Layout, RoadnetAoEntrarNaCargaInicialMostraProdutosEClientesSemVeiculos)
{
    EXPECT_EQ(Layout(5).abasAoEntrarCargaInicial(),
        (AbasCargaInicial { .produtos = true, .veiculos = false, .clientes = true }));
}

TEST(Layout, ValorIlegivelContaComoZero)
{
    EXPECT_EQ(Layout::deValor(QStringLiteral("x")).codigo(), 0);
    EXPECT_EQ(Layout::deValor(QVariant(qlonglong(5))).codigo(), 5);
}

TEST(Layout, GerarDecidePelaLegendaEDepoisPelaAba)
{
    struct Caso {
        QString legenda;
        AbaPedidos aba;
        AcaoGerar esperado;
    };
    const Caso casosGerar[] = {
        { legendaGerar(), AbaPedidos::Pendentes, AcaoGerar::ExportaPendentes },
        { legendaGerar(), AbaPedidos::Enviados, AcaoGerar::ExportaEnviados },
        { legendaGerar(), AbaPedidos::Inconsistentes, AcaoGerar::Nenhuma },
        { legendaGerar(), AbaPedidos::Roteirizados, AcaoGerar::Nenhuma },
        // "Enviar" hands the current order to the engine whatever the tab
        { legendaEnviar(), AbaPedidos::Pendentes, AcaoGerar::EnviaPedidoMonitoramento },
        { legendaEnviar(), AbaPedidos::Enviados, AcaoGerar::EnviaPedidoMonitoramento },
        { legendaEnviar(), AbaPedidos::Inconsistentes, AcaoGerar::EnviaPedidoMonitoramento },
    };
    for (const Caso& c : casosGerar)
        EXPECT_EQ(acaoGerar(c.legenda, c.aba), c.esperado) << c.legenda.toStdString() << " " << int(c.aba);
    EXPECT_EQ(legendaGerar(), "&Gerar");
    EXPECT_EQ(legendaEnviar(), "Enviar");
}

TEST(Layout, LocalizarAbreAListaDaAbaENenhumaNosRoteirizados)
{
    EXPECT_EQ(listaDaAba(AbaPedidos::Pendentes), ListaPedidos::Pendentes);
    EXPECT_EQ(listaDaAba(AbaPedidos::Inconsistentes), ListaPedidos::Inconsistentes);
    EXPECT_EQ(listaDaAba(AbaPedidos::Enviados), ListaPedidos::Enviados);
    EXPECT_FALSE(listaDaAba(AbaPedidos::Roteirizados).has_value());
}
