// `viagem`: a manifest's trip sent, resolved and cancelled by the batch tool, run as a
// process against the test database and the service simulator.
#include "cli/ExecucaoCli.h"
#include "monitoring/CenarioMonitoramento.h"
#include "monitoring/CenarioViagem.h"

#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

class CliViagem : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        cenarioViagem(db());
    }
    Execucao viagem(const QStringList& operacao)
    {
        return executaCli(QStringList { "viagem", "--empresa", "1", "--romaneio", "500" } + operacao,
            { .conninfo = testDatabase().conninfo(),
                .papel = QStringLiteral(""),
                .colunas = {},
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")),
                .variaveis = { "ROT_TRAFEGUS_APLICACAO=" + kAplicacaoTrafegus } });
    }
    int status()
    {
        return db()
            .scalar("SELECT COALESCE(STATUS_MONITORAMENTO, 0) FROM NORAX_VEN.ROMANEIO"
                    " WHERE SEQUENCIAL_ROMANEIO = 500")
            .toInt();
    }
    void trafegus(const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo)
    {
        simulador().defineRespostaMonitoramento(
            "trafegus", metodo, "/ws_rest/public/api" + caminho, status, corpo);
    }

    QTemporaryDir dir_;
};

// Trafegus: sent (0 -> 2) with the progress log on standard output; the cancel asks for
// --sim, then cancels (3); a second send is refused by the manifest's status.
TEST_F(CliViagem, TrafegusEnviaECancela)
{
    defineLayout("T");
    trafegus("GET", "/veiculo/:p", 200, R"({"codigo":"V-1"})");
    trafegus("GET", "/motorista/:p", 200, R"({"codigo":"M-1"})");
    trafegus("GET", "/ajudante/:p", 200, R"({"codigo":"A-1"})");
    trafegus("GET", "/transportador/:p", 200, R"({"codigo":"T-1"})");
    trafegus("POST", "/viagem", 200, R"({"cod_viagem":"VG-7"})");
    trafegus("PUT", "/viagem/:id/status", 201, R"({})");

    Execucao e = viagem({ "--envia" });
    EXPECT_EQ(e.codigo, 0) << e.erros.toStdString() << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains("Viagem enviado com sucesso!\n")) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains("Viagem Efetivada com sucesso!\n"));
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(
        db().scalar("SELECT ID_VIAGEM_TRAFEGUS FROM NORAX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 500"),
        QVariant("VG-7"));

    e = viagem({ "--cancela" });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.contains("Atenção! Confirma o cancelamento?! Não (sem --sim)"))
        << e.saida.toStdString();
    EXPECT_EQ(status(), 2);

    e = viagem({ "--cancela", "--sim" });
    EXPECT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains("Viagem Cancelada com sucesso!\n"));
    EXPECT_EQ(status(), 3);

    e = viagem({ "--envia" });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.contains("Atenção Viagem Cancelada")) << e.saida.toStdString();
}

// PathFind: a release answered 200 fails the run (exit 1, the red line printed); Resolve
// requests it again and then checks it.
TEST_F(CliViagem, PathfindLiberacaoRecusadaEResolvida)
{
    defineLayout("P");
    const auto pathfind = [](const QByteArray& metodo, const QString& caminho, int st,
                              const QByteArray& corpo) {
        simulador().defineRespostaMonitoramento("pathfind", metodo, "/pathfind/api" + caminho, st, corpo);
    };
    pathfind("POST", "/carregamentos/confirmar", 200, R"({})");
    pathfind("POST", "/rotas/:id/liberacao", 200, R"({"status":"OK"})");
    pathfind("GET", "/rotas/:id/liberacao/situacao", 200, R"({"status":"DONE"})");

    Execucao e = viagem({ "--envia" });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.contains(R"(Atenção! Falha na Liberação da Viagem - {"status":"OK"})"))
        << e.saida.toStdString();
    EXPECT_EQ(status(), 1);

    pathfind("POST", "/rotas/:id/liberacao", 202, R"({})");
    // Every run that ends well says what it did, the status before and after.
    e = viagem({ "--resolve" });
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(
        e.saida.endsWith("Viagem do romaneio 500 (--resolve) concluída; situação do monitoramento 1 → 2.\n"))
        << e.saida.toStdString();
    EXPECT_EQ(status(), 2);
    e = viagem({ "--resolve" });
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.saida.contains("Processo de Liberação de Viagem Concluído"));
    EXPECT_TRUE(
        e.saida.endsWith("Viagem do romaneio 500 (--resolve) concluída; situação do monitoramento 2 → 3.\n"))
        << e.saida.toStdString();
    EXPECT_EQ(status(), 3);
}

TEST_F(CliViagem, ArgumentosERomaneioInexistente)
{
    defineLayout("T");
    EXPECT_EQ(viagem({}).codigo, 2);
    EXPECT_EQ(viagem({ "--envia", "--resolve" }).codigo, 2);
    const Execucao e = executaCli({ "viagem", "--empresa", "1", "--romaneio", "999", "--envia" },
        { .conninfo = testDatabase().conninfo(), .papel = QStringLiteral("") });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("o romaneio 999 não existe na empresa 1")) << e.erros.toStdString();
    EXPECT_TRUE(simulador().requisicoes("trafegus").isEmpty());
}
