// The planner table: one row per layout code, every decision the console takes from it.
#include "console/Layout.h"
#include "console/PesquisaPedidos.h"

#include <gtest/gtest.h>

using namespace rot;

namespace {

struct CasoLayout {
    const char* nome;
    QVariant valor; // as read from LAYOUT_EXPORTACAO_DADOS
    const char* titulo;
    bool retorno, roteirizados, cargaInicial;
    bool somenteVeiculos, idRavex, enviar, abreCarga;
    bool ajustaAoEntrar;
    ExportacaoPedidos pendentes, enviados;
    ImportacaoRetorno importacao;
    CargaInicial produtos, veiculos, clientes;
};

void PrintTo(const CasoLayout& c, std::ostream* os) { *os << c.nome; }

using EP = ExportacaoPedidos;
using IR = ImportacaoRetorno;
using CI = CargaInicial;

const CasoLayout casos[] = {
    { "nulo", QVariant(), "Integração Roteirização", false, false, false, false, false, false, false, false,
      EP::RemessaPadrao, EP::RemessaPadrao, IR::Nenhuma, CI::RemessaPadrao, CI::RemessaPadrao, CI::RemessaPadrao },
    { "zero", 0, "Integração Roteirização", false, false, false, false, false, false, false, false,
      EP::RemessaPadrao, EP::RemessaPadrao, IR::Nenhuma, CI::RemessaPadrao, CI::RemessaPadrao, CI::RemessaPadrao },
    { "generico", 1, "Integração Pedidos Roteirizador", false, false, false, false, false, false, false, false,
      EP::ArquivosRoteirizador, EP::ArquivosRoteirizador, IR::Nenhuma, CI::RemessaPadrao, CI::RemessaPadrao,
      CI::RemessaPadrao },
    { "visilog", 2, "Integração Pedidos - Visilog", true, true, false, false, false, false, false, false,
      EP::PlanilhasVisilog, EP::PlanilhasVisilog, IR::ServicoVisilog, CI::RemessaPadrao, CI::RemessaPadrao,
      CI::RemessaPadrao },
    { "pathfind", 3, "Integração Pedidos Pathfind", true, true, true, false, false, false, false, false,
      EP::RemessaPadrao, EP::RemessaPadrao, IR::ArquivoPathFind, CI::RemessaPadrao, CI::RemessaPadrao,
      CI::RemessaPadrao },
    { "ravex", 4, "Integração Pedidos Ravex 2.0", true, true, true, true, true, true, false, false, EP::RemessaPadrao,
      EP::RemessaPadrao, IR::MonitoramentoRavex, CI::RemessaPadrao, CI::EnvioMonitoramento, CI::RemessaPadrao },
    { "roadnet", 5, "Integração Pedidos Roadnet", true, true, true, false, false, false, true, true,
      EP::RemessaRoadnet, EP::RemessaPadrao, IR::ArquivoRoadnet, CI::RemessaRoadnet, CI::RemessaPadrao,
      CI::RemessaRoadnet },
    { "seis", 6, "Integração Roteirização", false, false, false, false, false, false, false, false, EP::RemessaPadrao,
      EP::RemessaPadrao, IR::Nenhuma, CI::RemessaPadrao, CI::RemessaPadrao, CI::RemessaPadrao },
};

class TabelaLayouts : public ::testing::TestWithParam<CasoLayout> {};

} // namespace

TEST_P(TabelaLayouts, DecideTituloAbasBotoesERotinas)
{
    const CasoLayout& c = GetParam();
    const Layout l = Layout::deValor(c.valor);

    EXPECT_EQ(l.titulo(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(l.exibeProcessarRetorno(), c.retorno);
    EXPECT_EQ(l.exibeRoteirizados(), c.roteirizados);
    EXPECT_EQ(l.exibeCargaInicial(), c.cargaInicial);

    const AjustesExibicao a = l.ajustesExibicao();
    EXPECT_EQ(a.titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(a.somenteVeiculos, c.somenteVeiculos);
    EXPECT_EQ(a.exibeIdRavex, c.idRavex);
    EXPECT_EQ(a.legendaEnviar, c.enviar);
    EXPECT_EQ(a.exibeCargaInicial, c.abreCarga);

    EXPECT_EQ(l.ajustaAbasAoEntrarCargaInicial(), c.ajustaAoEntrar);
    EXPECT_EQ(l.exportacaoPendentes(), c.pendentes);
    EXPECT_EQ(l.exportacaoEnviados(), c.enviados);
    EXPECT_EQ(l.importacaoRetorno(), c.importacao);
    EXPECT_EQ(l.cargaProdutos(), c.produtos);
    EXPECT_EQ(l.cargaVeiculos(), c.veiculos);
    EXPECT_EQ(l.cargaClientes(), c.clientes);
    EXPECT_EQ(l.permiteDesfazerRota(), l.codigo() != 4);
}

INSTANTIATE_TEST_SUITE_P(Codigos, TabelaLayouts, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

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
