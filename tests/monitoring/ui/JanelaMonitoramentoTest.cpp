// The engine's window, offscreen: its panels and buttons, the header of the manifest,
// the coloured log and the buttons' run through the engine.
#include "console/CenarioPedidos.h"
#include "monitoring/CenarioMonitoramento.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;
using namespace rot::ui;

namespace
{

// Text, colour and weight of each line of the log.
struct LinhaMemo {
    QString texto;
    QColor cor;
    bool negrito;
};

QList<LinhaMemo> linhasMemo(const QTextEdit* memo)
{
    QList<LinhaMemo> l;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat f = b.begin().fragment().charFormat();
        l.append({ b.text(), f.foreground().color(), f.fontWeight() == QFont::Bold });
    }
    return l;
}

} // namespace

class JanelaMonitoramento : public MonitoramentoTest
{
protected:
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> janela(const QVariant& layout)
    {
        defineLayout(layout);
        auto j = std::make_unique<TF_IntegracaoMonitoramentoViagens>(db(), nullptr, &interacao);
        j->motor().vCodigoEmpresa = 1;
        j->motor().vSequencialRomaneio = kRomaneio;
        return j;
    }
};

TEST_F(JanelaMonitoramento, PanelsButtonsAndTheManifestHeader)
{
    db().exec("INSERT INTO NORAX_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (900, 'João Motorista')");
    db().exec(
        "INSERT INTO NORAX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, ID_ENTIDADE, NOME, FUNCAO)"
        " VALUES (77, 1, 900, 'João Motorista', 'M')");
    db().exec("UPDATE NORAX_VEN.ROMANEIO SET CODIGO_MOTORISTA = 77, STATUS_MONITORAMENTO = 1,"
              " DATA_SAIDA = '2026-03-10 07:30:00'");
    auto j = janela("P");
    j->show();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Integração Monitoramento de Viagens"));
    EXPECT_EQ(j->motor().vIdApi, kApiPathfind);
    EXPECT_EQ(j->lblRomaneio->text(), QStringLiteral("500"));
    EXPECT_EQ(j->lblPlaca->text(), QStringLiteral("ABC-1234"));
    EXPECT_EQ(j->lblMotorista->text(), QStringLiteral("77 - João Motorista"));
    EXPECT_EQ(j->lblTransportadora->text(), QStringLiteral("77 - João Motorista"));
    EXPECT_EQ(j->lblData->text(), QStringLiteral("10/03/2026 07:30"));
    EXPECT_EQ(j->lblStatus->text(), QStringLiteral("1"));
    struct Botao {
        const char* nome;
        const char* texto;
        bool visivel;
    };
    for (const Botao b : { Botao { "btn_Envia", "Envia", true }, Botao { "btnCorrige", "Resolve", true },
             Botao { "btnCancela", "Cancela", true }, Botao { "btnEnviaCarga", "Envia Carga", false },
             Botao { "btnEnviaPedidos", "Envia Pedidos", false },
             Botao { "btnProcessaRetorno", "Processa Retorno", false } }) {
        auto* botao = j->findChild<QPushButton*>(QString::fromLatin1(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->text(), QString::fromUtf8(b.texto));
        EXPECT_EQ(botao->isVisible(), b.visivel) << b.nome;
    }
    EXPECT_NE(j->findChild<QTextEdit*>("memoRetorno"), nullptr);
    EXPECT_NE(j->findChild<QGroupBox*>("pnlRomaneio"), nullptr);
    EXPECT_NE(j->findChild<QWidget*>("pnlOperacoes"), nullptr);
}

// Lines keep their colour; black is the only plain weight.
TEST_F(JanelaMonitoramento, LogLinesInTheirColours)
{
    auto j = janela("X");
    j->show();
    j->motor().exibirLog(QStringLiteral("Enviando Pedido"), CorLog::Preto);
    j->motor().exibirLog(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Verde);
    j->motor().exibirLog(QStringLiteral("Atenção! Falha no Envio do Pedido - "), CorLog::Vermelho);
    j->motor().exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), CorLog::Destaque);
    const auto l = linhasMemo(j->memoRetorno);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].texto, QStringLiteral("Enviando Pedido"));
    EXPECT_FALSE(l[0].negrito);
    EXPECT_EQ(l[1].cor, QColor(Qt::darkGreen));
    EXPECT_TRUE(l[1].negrito);
    EXPECT_EQ(l[2].cor, QColor(Qt::red));
    EXPECT_TRUE(l[2].negrito);
    EXPECT_EQ(l[3].cor, j->palette().color(QPalette::Highlight));
    EXPECT_TRUE(l[3].negrito);
}

// A button that fails: actionButton set, the red lines of the engine, and no question
// asked except by Cancela, whose "No" runs nothing.
TEST_F(JanelaMonitoramento, ButtonsRunTheEngineAndCancelAsksFirst)
{
    simulador().defineCredenciaisPathfind("OP-01", "distribuidora", "outra-senha");
    auto j = janela("P");
    j->show();
    j->btnCorrige->click();
    EXPECT_EQ(j->motor().actionButton, QStringLiteral("Resolve"));
    const auto l = linhasMemo(j->memoRetorno);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first().texto, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"));
    EXPECT_EQ(l.first().cor, QColor(Qt::red));
    EXPECT_TRUE(interacao.mensagens().isEmpty());

    interacao.enfileiraResposta(Resposta::Nao);
    j->btnCancela->click();
    ASSERT_EQ(interacao.mensagens().size(), 1);
    EXPECT_EQ(interacao.mensagens()[0].texto, QStringLiteral("Atenção! Confirma o cancelamento?!"));
    EXPECT_EQ(linhasMemo(j->memoRetorno).size(), l.size());

    // Envia for a manifest ready to go: validation passes, the token is refused.
    const qlonglong pedido = inserePedido(db(), { .sequencial = 9001 });
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ROTA_MONITORAMENTO_ID = 'R-1',"
              " ROTA_MONITORAMENTO_POI = 'POI-1' WHERE SEQUENCIAL_PEDIDO = :p",
        { { "p", pedido } });
    db().exec("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 0");
    j->btn_Envia->click();
    EXPECT_EQ(j->motor().actionButton, QStringLiteral("Envia"));
    const auto depois = linhasMemo(j->memoRetorno);
    ASSERT_GT(depois.size(), l.size());
    EXPECT_TRUE(depois.last().texto.startsWith(QStringLiteral("Erro ao executar ")))
        << depois.last().texto.toStdString();
    EXPECT_EQ(depois.last().cor, QColor(Qt::red));
    EXPECT_FALSE(j->memoRetorno->toPlainText().contains(kUuidPathfind));
    EXPECT_EQ(
        linhasLog().value(0, "IDENTIFICADOR").toString(), QStringLiteral("Atualização Token Falha INCLUSÃO"));
}
