// "Enviar" of a Ravex planner (layout 4) in the console window, offscreen: the current
// pending order and the ticked vehicles go through the engine's window, which is shown
// with its panels hidden and its log to read; the console's lists follow.
#include "common/ModeloGrade.h"
#include "console/CenarioPedidos.h"
#include "console/FiltroGrade.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "export/ui/OperacoesExportacao.h"
#include "monitoring/CenarioRavex.h"
#include "monitoring/ui/OperacoesMonitoramento.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"
#include "support/ElementoJanela.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace rot;
using namespace rot::test;
using rot::ui::TF_IntegracaoMonitoramentoViagens;
using rot::ui::TF_IntegracaoPedidosRoteirizacao;

class EnviarNaJanela : public RavexTest
{
protected:
    void SetUp() override
    {
        RavexTest::SetUp();
        for (const char* nome : { "ROT_RAVEX_USUARIO", "ROT_RAVEX_SENHA" })
            anteriores_.append({ nome, qgetenv(nome) });
        // The installation's Ravex account, as the engine's window reads it.
        qputenv("ROT_RAVEX_USUARIO", "integracao@distribuidora.com.br");
        qputenv("ROT_RAVEX_SENHA", kSenhaContaRavex.toUtf8());
        frotaRavex(db());
        pedidoRavex(db());
        defineLayout("X");
        db().exec("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4, ID_EMPRESA_RAVEX = '4101'"
                  " WHERE CODIGO_EMPRESA = 1");
        respondeEnviosRavex();

        db().exec("SELECT norax.pkg_norax_set_empresa(1)");
        interacao.setRespostaPadrao(Resposta::Sim);
        janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(db());
        janela->usaInteracao(&interacao);
        ui::ligaExportacao(*janela);
        // Shown for reading: the test reads what the user would and closes it.
        ui::ligaMonitoramento(*janela, [this](TF_IntegracaoMonitoramentoViagens& m) {
            ++exibicoes;
            paineisVisiveis = m.pnlRomaneio->isVisibleTo(&m) || m.pnlOperacoes->isVisibleTo(&m);
            log = m.memoRetorno->toPlainText();
        });
        janela->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        janela.reset();
        for (const auto& [nome, valor] : anteriores_)
            valor.isNull() ? qunsetenv(nome) : qputenv(nome, valor);
        RavexTest::TearDown();
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> janela;
    int exibicoes = 0;
    bool paineisVisiveis = true;
    QString log;

private:
    QList<std::pair<const char*, QByteArray>> anteriores_;
};

TEST_F(EnviarNaJanela, CurrentPendingOrderGoesThroughTheEngine)
{
    ASSERT_EQ(rot::test::elemento<QToolButton>(*janela, "B_Gerar")->text(), QStringLiteral("Enviar"));
    rot::test::elemento<QDateEdit>(*janela, "edtDataInicial")->setDate(kDia);
    rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->setDate(kDia);
    rot::test::elemento<QTabWidget>(*janela, "pgPedidos")
        ->setCurrentWidget(rot::test::elemento<QWidget>(*janela, "tabPedidoPendente"));
    rot::test::elemento<QToolButton>(*janela, "B_Localizar")->click();
    const int linha = linhaDoPedido(lista(db(), ListaPedidos::Pendentes), kPedido);
    ASSERT_GE(linha, 0);
    ASSERT_GT(janela->Q_Pedidos().totalLinhas(), 0);
    for (int i = 0; i < janela->Q_Pedidos().totalLinhas(); ++i)
        if (janela->Q_Pedidos().valor(i, "SEQUENCIAL_PEDIDO").toLongLong() == kPedido)
            rot::test::elemento<ui::GradeConsole>(*janela, "cxGridPendentes")
                ->setCurrentIndex(rot::test::elemento<ui::GradeConsole>(*janela, "cxGridPendentes")
                                      ->filtro()
                                      .mapFromSource(janela->Q_Pedidos().index(i, 1)));

    rot::test::elemento<QToolButton>(*janela, "B_Gerar")->click();

    EXPECT_EQ(exibicoes, 1);
    EXPECT_FALSE(paineisVisiveis);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Pedido integrado com sucesso..."))) << log.toStdString();
    EXPECT_EQ(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido),
        QStringLiteral("PE-7001"));
    EXPECT_EQ(valor("NORAX_VEN.PEDIDO_INTEGRACAO", "SITUACAO_INTEGRACAO", "SEQUENCIAL_PEDIDO", kPedido),
        QStringLiteral("E"));
    // The search ran again: the order sent left the pending list.
    for (int i = 0; i < janela->Q_Pedidos().totalLinhas(); ++i)
        EXPECT_NE(janela->Q_Pedidos().valor(i, "SEQUENCIAL_PEDIDO").toLongLong(), kPedido);
    EXPECT_TRUE(interacao.textos().filter(QStringLiteral("não disponível")).isEmpty());
}

TEST_F(EnviarNaJanela, TickedVehiclesGoThroughOneEngineAndTheTicksAreCleared)
{
    rot::test::elemento<QTabWidget>(*janela, "pgPrincipal")
        ->setCurrentWidget(rot::test::elemento<QWidget>(*janela, "tbCargaInicial"));
    rot::test::elemento<QTabWidget>(*janela, "pgCargaInicial")
        ->setCurrentWidget(rot::test::elemento<QWidget>(*janela, "tbVeiculos"));
    ModeloGrade& veiculos = janela->qryVeiculos();
    ASSERT_TRUE(veiculos.aberto());
    for (int i = 0; i < veiculos.totalLinhas(); ++i) {
        const qlonglong codigo = veiculos.valor(i, "CODIGO").toLongLong();
        veiculos.defineMarca(i, codigo == 10 || codigo == 12);
    }
    ASSERT_EQ(
        rot::test::elemento<QPushButton>(*janela, "btnCargaVeiculos")->text(), QStringLiteral("Enviar"));

    rot::test::elemento<QPushButton>(*janela, "btnCargaVeiculos")->click();

    EXPECT_EQ(exibicoes, 1);
    EXPECT_FALSE(paineisVisiveis);
    EXPECT_EQ(log.split(u'\n').count(QStringLiteral("Veículo enviado com sucesso...")), 2)
        << log.toStdString();
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_FRO.EQUIPAMENTO WHERE ID_INTEGRACAO_RAVEX = 'VE-1'"), 2);
    EXPECT_TRUE(valor("NORAX_FRO.EQUIPAMENTO", "ID_INTEGRACAO_RAVEX", "CODIGO_EQUIPAMENTO", 11).isNull());
    // The list was opened again: the ids show and nothing is ticked.
    int marcados = 0;
    for (int i = 0; i < veiculos.totalLinhas(); ++i) {
        marcados += veiculos.marcado(i) ? 1 : 0;
        if (veiculos.valor(i, "CODIGO").toLongLong() == 12) {
            EXPECT_EQ(veiculos.valor(i, "ID_INTEGRACAO_RAVEX"), QStringLiteral("VE-1"));
        }
    }
    EXPECT_EQ(marcados, 0);
    EXPECT_TRUE(interacao.textos().contains(
        QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?")));
}
