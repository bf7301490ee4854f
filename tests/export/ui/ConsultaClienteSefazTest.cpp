// The "Consulta Cliente Sefaz" dialog, offscreen, over a small scenario.
#include "export/sefaz/CenarioSefaz.h"
#include "export/ui/TF_ConsultaClienteSefazMultiSelecao.h"

#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace rot;
using namespace rot::test;

class DialogoSefaz : public SefazTest
{
};

TEST_F(DialogoSefaz, ShowsEachOrderWithItsColour)
{
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), QStringLiteral("SP"),
        respostaCadastro("111", { { "110000020", "1" } }));
    simulador().defineCadastroEdoc(QStringLiteral("21.000.000/0001-21"), QStringLiteral("SP"),
        respostaCadastro("111", { { "110000021", "0" } }));
    pedidoDe(1001, 20);
    pedidoDe(1002, 21);
    pedidoDe(1003, 26);
    auto modelo = pendentesMarcados();

    ui::TF_ConsultaClienteSefazMultiSelecao dialogo(db(), sefaz::pedidosDoModelo(*modelo));
    EXPECT_EQ(dialogo.windowTitle(), "Consulta Cliente Sefaz");
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.memPedidos->rowCount() == 3; }, 10000));

    QStandardItemModel& mem = *dialogo.memPedidos;
    EXPECT_EQ(mem.headerData(0, Qt::Horizontal).toString(), "Pedido");
    EXPECT_EQ(mem.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Situação Sefaz"));
    EXPECT_TRUE(dialogo.cxGridConsulta->isColumnHidden(4));
    EXPECT_EQ(dialogo.cxGridConsulta->editTriggers(), QAbstractItemView::NoEditTriggers);
    struct Linha {
        const char* pedido;
        const char* situacao;
        const char* bloqueado;
        QColor cor;
    } esperadas[] = {
        { "1001", "HABILITADO", "NÃO", Qt::darkGreen },
        { "1002", "BLOQUEADO", "SIM", Qt::red },
        { "1003", "HABILITADO", "NÃO", Qt::darkGreen },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mem.item(i, 0)->text(), esperadas[i].pedido);
        EXPECT_EQ(mem.item(i, 2)->text(), QString::fromUtf8(esperadas[i].situacao));
        EXPECT_EQ(mem.item(i, 3)->text(), QString::fromUtf8(esperadas[i].bloqueado));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(mem.item(i, c)->foreground().color(), esperadas[i].cor) << i << "," << c;
    }
    EXPECT_EQ(dialogo.barraProgressoConsulta->value(), dialogo.barraProgressoConsulta->maximum());
    EXPECT_EQ(dialogo.lblConsultandoPedido->text(), "Consultando o Pedido... 1003");
    // Every colour of the rows is told under the grid.
    const auto* legenda = dialogo.findChild<QLabel*>(QStringLiteral("lblLegenda"));
    ASSERT_NE(legenda, nullptr);
    for (const char* cor : { "#008000", "#ff0000", "#000000" })
        EXPECT_TRUE(legenda->text().contains(QStringLiteral("color: %1;").arg(cor))) << cor;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(legenda->text().contains(mem.item(i, 0)->foreground().color().name())) << i;
    EXPECT_TRUE(legenda->text().contains("Vermelho: cliente bloqueado na Sefaz (o pedido foi desmarcado)"));
    // The blocked order left the export.
    EXPECT_FALSE(modelo->marcado(1));
    EXPECT_TRUE(modelo->marcado(0));
    dialogo.close();
}

// "Not consulted" rows are drawn black.
TEST_F(DialogoSefaz, NotConsultedRowIsBlack)
{
    simulador().defineModo(QStringLiteral("edoc"), SimuladorServicos::Modo::Status, 503);
    pedidoDe(1001, 20);
    auto modelo = pendentesMarcados();
    ui::TF_ConsultaClienteSefazMultiSelecao dialogo(db(), sefaz::pedidosDoModelo(*modelo));
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.memPedidos->rowCount() == 1; }, 10000));
    EXPECT_EQ(dialogo.memPedidos->item(0, 2)->text(), "NAO CONSULTADO");
    EXPECT_EQ(dialogo.memPedidos->item(0, 2)->foreground().color(), QColor(Qt::black));
}

// Not a taxpayer in the state: exempt, green. A paused service: not consulted, black, its
// status (code and reason) on the row.
TEST_F(DialogoSefaz, ExemptAndPausedServiceRows)
{
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), QStringLiteral("SP"),
        "<retConsCad><infCons><cStat>259</cStat><xMotivo>Rejeição: CNPJ da consulta não "
        "cadastrado como contribuinte na UF</xMotivo></infCons></retConsCad>");
    simulador().defineCadastroEdoc(QStringLiteral("21.000.000/0001-21"), QStringLiteral("SP"),
        "<retConsCad><infCons><cStat>109</cStat><xMotivo>Serviço Paralisado sem "
        "Previsão</xMotivo></infCons></retConsCad>");
    pedidoDe(1001, 20);
    pedidoDe(1002, 21);
    auto modelo = pendentesMarcados();
    ui::TF_ConsultaClienteSefazMultiSelecao dialogo(db(), sefaz::pedidosDoModelo(*modelo));
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.consultaConcluida(); }, 10000));

    QStandardItemModel& mem = *dialogo.memPedidos;
    ASSERT_EQ(mem.rowCount(), 2);
    struct Linha {
        const char* situacao;
        QColor cor;
        const char* motivo;
    } esperadas[] = {
        { "ISENTO", Qt::darkGreen, "" },
        { "NAO CONSULTADO", Qt::black, "109 - Serviço Paralisado sem Previsão" },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mem.item(i, 2)->text(), QString::fromUtf8(esperadas[i].situacao)) << i;
        EXPECT_EQ(mem.item(i, 3)->text(), QStringLiteral("NÃO")) << i;
        EXPECT_EQ(mem.item(i, 2)->foreground().color(), esperadas[i].cor) << i;
        EXPECT_EQ(mem.item(i, 2)->toolTip(), QString::fromUtf8(esperadas[i].motivo)) << i;
        EXPECT_TRUE(modelo->marcado(i)) << i;
    }
    EXPECT_FALSE(dialogo.bloqueado);
    dialogo.close();
}
