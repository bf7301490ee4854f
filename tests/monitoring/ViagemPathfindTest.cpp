// The PathFind trip of a manifest against the simulator: loading confirmed and release
// requested by Envia, the release checked by Resolve, reverted by Cancela; a release
// answered with anything but 202 is a failure.
#include "monitoring/CenarioMonitoramento.h"
#include "monitoring/CenarioViagem.h"

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

namespace
{

// The prefix of the service's paths: `resposta` puts it in front and `operacoes` cuts it off, so
// the tests work with the short paths.
const QString kApi = QStringLiteral("/pathfind/api");

} // namespace

// Gives each test a PathFind that accepts everything. A test then replaces the one answer it is
// about by calling `resposta` with the same method and path.
class ViagemPathfind : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        // The base class comes first: the database and the simulator used below are its own.
        MonitoramentoTest::SetUp();
        cenarioViagem(db());
        // With no stored token the engine has to log in to the simulator, so the token in the
        // later requests is one the simulator gave out.
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_API SET TOKEN = NULL");
        resposta("POST", "/carregamentos/confirmar", 200, R"({"message":"ok"})");
        resposta("POST", "/rotas/:id/liberacao", 202, R"({"status":"PROCESSING"})");
        // The default answer says the release is still running. A test that wants it finished has
        // to replace this one with "DONE".
        resposta("GET", "/rotas/:id/liberacao/situacao", 200, R"({"status":"PROCESSING"})");
        resposta("POST", "/rotas/:id/liberacao/reverter", 200, R"({"status":"REVERTED"})");
    }
    void resposta(const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo)
    {
        simulador().defineRespostaMonitoramento("pathfind", metodo, kApi + caminho, status, corpo);
    }
    int status()
    {
        // A status never written is null in the table and counts as 0 here, the same value a
        // cancelled trip goes back to.
        return db()
            .scalar("SELECT COALESCE(STATUS_MONITORAMENTO, 0) FROM NORAX_VEN.ROMANEIO"
                    " WHERE SEQUENCIAL_ROMANEIO = 500")
            .toInt();
    }
    // The operations after the token, as "METHOD path".
    QStringList operacoes()
    {
        // The list covers everything since the simulator's record began, so it grows from one
        // button to the next. With the prefix cut, "/pathfind/api/rotas/PF-77/liberacao" posted
        // becomes "POST /rotas/PF-77/liberacao".
        QStringList out;
        for (const auto& r : simulador().requisicoes("pathfind"))
            if (!r.caminho.endsWith(u"/auth/token"))
                out << QString::fromLatin1(r.metodo) + u' ' + r.caminho.mid(kApi.size());
        return out;
    }
};

// 0 -> 1 -> 2 by Envia, 2 stays while PathFind is still releasing, 3 once done, back to 0.
TEST_F(ViagemPathfind, EnviaResolveECancelaPercorremOsStatus)
{
    // The same engine goes through all the buttons, so each step starts from the status the step
    // before has stored.
    auto& m = motor("P");
    EXPECT_TRUE(m.btn_EnviaClick()) << saida.texto().toStdString();
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(operacoes(), (QStringList { "POST /carregamentos/confirmar", "POST /rotas/PF-77/liberacao" }));
    const auto rs = simulador().requisicoes("pathfind");
    // The confirmation is the request before the last; the release is the last. Counting from the
    // end keeps the login in front out of the way.
    const auto confirmacao = rs[rs.size() - 2];
    EXPECT_TRUE(confirmacao.cabecalhos.value("authorization").startsWith("Bearer pathfind-tk-"));
    // Both orders are on route PF-77, so they go as one entry with their two points of interest
    // together.
    EXPECT_EQ(confirmacao.corpo, R"([{"idRoute":"PF-77","pois":["POI-1","POI-2"]}])");
    EXPECT_TRUE(rs.last().corpo.isEmpty());
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Carregamento de Pedidos confirmado" });
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        QStringList { "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                      "Liberada pelo sistema de monitoramento" });

    saida = {};
    // A release still running is no error: the button succeeds, the status stays at 2 and the user
    // is told to wait.
    EXPECT_TRUE(m.btnCorrigeClick());
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(
        linhas(saida, CorLog::Destaque), QStringList { "Processo de Liberação Viagem pendente no Pathfind" });

    // From here the same lookup answers "DONE", and the next Resolve moves the status from 2 to 3.
    resposta("GET", "/rotas/:id/liberacao/situacao", 200, R"({"status":"DONE"})");
    saida = {};
    EXPECT_TRUE(m.btnCorrigeClick());
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Processo de Liberação de Viagem Concluído" });

    // The cancellation asks the user first, so the answer has to be queued before the button is
    // pressed.
    interacao.enfileiraResposta(Resposta::Sim);
    saida = {};
    EXPECT_TRUE(m.btnCancelaClick());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Liberação de Viagem Cancelada" });
    // The first two entries are those of Envia. After them come one lookup for each Resolve and
    // the revert.
    EXPECT_EQ(operacoes().mid(2),
        (QStringList { "GET /rotas/PF-77/liberacao/situacao", "GET /rotas/PF-77/liberacao/situacao",
            "POST /rotas/PF-77/liberacao/reverter" }));
    const Result log = linhasLog();
    EXPECT_EQ(log.value(log.rowCount() - 1, "IDENTIFICADOR").toString(),
        "Processo de Cancelamento da Liberação de Viagem Concluído ALTERAÇÃO");
}

// A release answered 200 (not 202) was not accepted: red line, status kept at 1, the
// failure row with the address in place of a body. Resolve asks for it again.
TEST_F(ViagemPathfind, LiberacaoRespondidaCom200EFalha)
{
    // Replaces the accepting answer. The body is fine JSON and the status a success code, which
    // leaves the missing 202 as the reason for the failure.
    resposta("POST", "/rotas/:id/liberacao", 200, R"({"status":"OK"})");
    auto& m = motor("P");
    EXPECT_FALSE(m.btn_EnviaClick());
    // The loading was confirmed before the release failed, so status 1 records how far the trip
    // got.
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { R"(Atenção! Falha na Liberação da Viagem - {"status":"OK"})" });
    const Result log = linhasLog();
    const int ultima = log.rowCount() - 1;
    EXPECT_EQ(log.value(ultima, "RECURSO").toString(), "CONSULTARLIBERACAOVIAGEM");
    EXPECT_EQ(log.value(ultima, "SITUACAO").toString(), "Integração Pendente (Falha)");
    // The release is sent without a body, so the log keeps its full address instead, for whoever
    // has to find out what was asked.
    EXPECT_EQ(log.value(ultima, "JSON_ENVIO").toString(),
        "Apenas url: " + simulador().base("pathfind") + kApi + "/rotas/PF-77/liberacao");

    resposta("POST", "/rotas/:id/liberacao", 202, R"({"status":"PROCESSING"})");
    saida = {};
    // From status 1, Resolve ends with the release request itself, where from status 2 it looked
    // up the situation.
    EXPECT_TRUE(m.btnCorrigeClick());
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(operacoes().last(), "POST /rotas/PF-77/liberacao");
}

// A revert the service did not do: "statuscode: ... error: ..." in red, status kept.
TEST_F(ViagemPathfind, ReversaoNaoFeitaMantemLiberada)
{
    // The released status is written straight into the table, which saves sending and resolving
    // first.
    db().exec("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 3 WHERE SEQUENCIAL_ROMANEIO = 500");
    resposta("POST", "/rotas/:id/liberacao/reverter", 409, R"({"status":"IN_TRANSIT"})");
    auto& m = motor("P");
    interacao.enfileiraResposta(Resposta::Sim);
    // The user agreed, but the service answered 409, so the button reports failure and the trip
    // stays released.
    EXPECT_FALSE(m.btnCancelaClick());
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(
        linhas(saida, CorLog::Vermelho), QStringList { R"(statuscode: 409 error: {"status":"IN_TRANSIT"})" });
    EXPECT_EQ(linhasLog().value(linhasLog().rowCount() - 1, "SITUACAO").toString(),
        "Integração Pendente (Cliente)");
}
