// The batch tool's Ravex sends as processes: `enviar-pedido`, and `carga --veiculos` of a
// planner fed through the trip-monitoring engine, against the service simulator.
#include "cli/ExecucaoCli.h"
#include "monitoring/CenarioRavex.h"

#include <QDir>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

class CliMonitoramento : public RavexTest
{
protected:
    void SetUp() override
    {
        RavexTest::SetUp();
        frotaRavex(db());
        pedidoRavex(db());
        defineLayout("X");
        db().exec(QStringLiteral("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4,"
                                 " CAMINHO_GRAVACAO_ARQUIVO_EXP = :pasta WHERE CODIGO_EMPRESA = 1"),
            { { "pasta", dir_.path() } });
        respondeEnviosRavex();
    }
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")),
                .variaveis = { QStringLiteral("ROT_RAVEX_USUARIO=integracao@distribuidora.com.br"),
                    QStringLiteral("ROT_RAVEX_SENHA=") + kSenhaContaRavex,
                    QStringLiteral("ROT_LOCALE=pt_BR") } });
    }

    QTemporaryDir dir_;
};

TEST_F(CliMonitoramento, EnviarPedidoPrintsTheEngineLinesAndFailsForAnUnknownOrder)
{
    const Execucao e = executa({ "enviar-pedido", "--empresa", "1", "--pedido", "7001,9999" });
    EXPECT_EQ(e.codigo, 1) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Enviando Pedido\n"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Pedido integrado com sucesso...\n")));
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Atenção, pedido 9999 não encontrado na empresa 1.")));
    EXPECT_TRUE(e.erros.contains(QStringLiteral("pedido(s) não enviado(s): 9999"))) << e.erros.toStdString();
    EXPECT_EQ(valor("NORAX_VEN.PEDIDO_INTEGRACAO", "SITUACAO_INTEGRACAO", "SEQUENCIAL_PEDIDO", kPedido),
        QStringLiteral("E"));
    EXPECT_FALSE(e.saida.contains(kSenhaContaRavex));

    const Execucao semPedido = executa({ "enviar-pedido", "--empresa", "1" });
    EXPECT_EQ(semPedido.codigo, 2);
}

TEST_F(CliMonitoramento, CargaVeiculosOfARavexPlannerGoesThroughTheEngine)
{
    const Execucao e = executa({ "carga", "--empresa", "1", "--veiculos", "10,12", "--sim" });
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erros.toStdString();
    EXPECT_EQ(e.saida.split(u'\n').count(QStringLiteral("Veículo enviado com sucesso...")), 2)
        << e.saida.toStdString();
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_FRO.EQUIPAMENTO WHERE ID_INTEGRACAO_RAVEX = 'VE-1'"), 2);
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).filter(QStringLiteral("REMESSA")).isEmpty());

    // Ravex refuses the vehicle: the run fails and says so.
    db().exec("UPDATE NORAX_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL");
    responde("POST", "/veiculos", 500, R"({"success":false,"message":"indisponível"})");
    const Execucao recusada = executa({ "carga", "--empresa", "1", "--veiculos", "12", "--sim" });
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_TRUE(recusada.saida.contains(QStringLiteral("Atenção! Falha no Envio do Veículo - ")));
    EXPECT_TRUE(recusada.erros.contains(QStringLiteral("nem todos os veículos foram enviados")));
}
