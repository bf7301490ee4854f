// The three monitoring services of the simulator read from a scenario folder: answers
// listed in cenario.json or kept in files, path segments put into bodies, and each
// service's own authentication in front of them.
#include "support/servicos/SimuladorServicos.h"

#include "common/http/HttpExchange.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::http;
using rot::test::SimuladorServicos;

namespace
{

// The check inside needs a function returning void, and when it fails it ends this helper alone:
// the calling test goes on. The file is closed, and so flushed, when `f` leaves scope, which puts
// the whole content on disk before the simulator is built and reads it.
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(conteudo);
}

// Sends one request and hands back the whole reply, so a test can compare the status, the body or
// both. The body and headers default to none, which is how the cases without authentication are
// written.
HttpReply pede(const QByteArray& metodo, const QString& url, const QByteArray& corpo = {},
    const HttpHeaders& cabecalhos = {})
{
    HttpRequest r;
    r.method = metodo;
    r.url = QUrl(url);
    r.body = corpo;
    r.headers = cabecalhos;
    r.timeoutMs = 10000;
    return executa(r);
}

} // namespace

// One simulator serves all the steps, and later steps lean on earlier ones: the Ravex token
// obtained by the login is used again at the end to show that a restart forgets it.
TEST(SimuladorMonitoramento, ScenarioAnswersBehindEachServicesAuthentication)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir("ravex"));
    // The file lies in the folder named after the service, and the scenario refers to it as plain
    // "rotas.json": file names are taken relative to the service's own folder.
    escreve(pasta.filePath("ravex/rotas.json"), R"({"success":true,"data":[{"id":"rota-1"}]})");
    // "corpo" may be a JSON object or plain text, and "arquivo" stands in its place for a file.
    // The path ending in "especial/itens" also fits the ":id" pattern below it, so the pair shows
    // which of the two answers. A token listed under "tokens" works without any login.
    escreve(pasta.filePath("cenario.json"), R"({
      "ravex": {"usuario": "conta@x.com", "senha": "s3nha", "tokens": ["fixo-1"],
                "respostas": [
                  {"metodo": "GET", "caminho": "/ravex/api/roteirizacao/rotas", "arquivo": "rotas.json"},
                  {"metodo": "GET", "caminho": "/ravex/api/rotas/especial/itens", "status": 200,
                   "corpo": {"success": true, "data": "exata"}},
                  {"metodo": "GET", "caminho": "/ravex/api/rotas/:id/itens", "status": 200,
                   "corpo": {"success": true, "data": [{"pedido": {"numero": "{{id}}"}}]}}]},
      "trafegus": {"usuario": "t", "senha": "tt", "aplicacao": "555",
                   "respostas": [{"metodo": "POST", "caminho": "/api/viagem", "status": 201, "corpo": "criada"}]},
      "pathfind": {"operationCode": "OP", "userCode": "u", "uuid": "uu",
                   "respostas": [{"metodo": "GET", "caminho": "/pf/rotas/:r/liberacao/situacao",
                                  "corpo": {"status": "DONE"}}]}
    })");
    SimuladorServicos sim(pasta.path());
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    const QString ravex = sim.base("ravex");
    const HttpHeaders fixo { { "Authorization", "Bearer fixo-1" } };

    // Ravex: the file as it is, an exact path before the pattern, the segment in the body.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/roteirizacao/rotas?pDataInicial=x", {}, fixo).body,
        R"({"success":true,"data":[{"id":"rota-1"}]})");
    // An object given as "corpo" is written out again with its keys sorted, hence "data" before
    // "success", while the body from the file above keeps its bytes and its order.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/especial/itens", {}, fixo).body,
        R"({"data":"exata","success":true})");
    // The segment "r-77" is caught by ":id" and put where the body says "{{id}}", so the order
    // number in the answer is "r-77".
    EXPECT_EQ(QJsonDocument::fromJson(pede("GET", ravex + "/ravex/api/rotas/r-77/itens", {}, fixo).body)
                  .object()["data"][0]["pedido"]["numero"],
        QStringLiteral("r-77"));
    // The same path answers with the listed token, so these two 401s come from the missing header
    // and from the unknown token.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/r-77/itens").status, 401);
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/r-77/itens", {}, { { "Authorization", "Bearer outro" } })
                  .status,
        401);
    // With an accepted token, a path the scenario does not list gives 404, which keeps it apart
    // from a refused login.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/nada", {}, fixo).status, 404);

    // A token given out opens the resources; a wrong password gets none.
    const HttpHeaders form { { "Content-Type", "application/x-www-form-urlencoded" } };
    // The form body is percent-encoded, so "%40" has to be decoded to "@" before the user can
    // match. A refused Ravex login is answered 400, whereas PathFind's below is answered 401.
    EXPECT_EQ(pede("POST", ravex + "/ravex/api/token",
                  "username=conta%40x.com&password=errada&grant_type=password", form)
                  .status,
        400);
    const HttpReply token = pede("POST", ravex + "/ravex/api/token",
        "username=conta%40x.com&password=s3nha&grant_type=password", form);
    ASSERT_EQ(token.status, 200);
    const QString dado = QJsonDocument::fromJson(token.body).object().value("access_token").toString();
    // The number ends in 1 although a login was refused just before: only tokens really given out
    // are counted.
    EXPECT_EQ(dado, QStringLiteral("ravex-tk-0001"));
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/especial/itens", {},
                  { { "Authorization", "Bearer " + dado.toUtf8() } })
                  .status,
        200);

    // Trafegus: basic login and the application code, a text body as it is.
    const QByteArray basica = "Basic " + QByteArray("t:tt").toBase64();
    const QString trafegus = sim.base("trafegus") + "/api/viagem";
    // Both headers are needed. The two requests after this one leave out one header each and get
    // 401.
    const HttpReply criada
        = pede("POST", trafegus, "{}", { { "Authorization", basica }, { "X-App-Trafegus", "555" } });
    EXPECT_EQ(criada.status, 201);
    EXPECT_EQ(criada.body, "criada");
    EXPECT_EQ(pede("POST", trafegus, "{}", { { "Authorization", basica } }).status, 401);
    EXPECT_EQ(pede("POST", trafegus, "{}", { { "X-App-Trafegus", "555" } }).status, 401);

    // PathFind: its JSON login gives the token the resources want.
    const QString pathfind = sim.base("pathfind");
    EXPECT_EQ(pede("POST", pathfind + "/pathfind/api/auth/token",
                  R"({"operationCode":"OP","userCode":"u","uuid":"x"})")
                  .status,
        401);
    const HttpReply pf = pede("POST", pathfind + "/pathfind/api/auth/token",
        R"({"operationCode":"OP","userCode":"u","uuid":"uu"})");
    const QByteArray tokenPf = QJsonDocument::fromJson(pf.body).object().value("token").toString().toUtf8();
    // PathFind's first token is also number 1, after Ravex has already given one out: each service
    // numbers its own.
    EXPECT_EQ(tokenPf, "pathfind-tk-0001");
    EXPECT_EQ(pede("GET", pathfind + "/pf/rotas/9/liberacao/situacao", {},
                  { { "Authorization", "Bearer " + tokenPf } })
                  .body,
        R"({"status":"DONE"})");

    // A control call replaces an answer; reinicia brings the scenario's back and forgets
    // the tokens given out.
    sim.defineRespostaMonitoramento("ravex", "GET", "/ravex/api/rotas/especial/itens", 503, "fora");
    // The control call takes the place of the scenario's answer for the same method and path, so
    // 200 becomes 503 until the restart.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/especial/itens", {}, fixo).status, 503);
    sim.reinicia();
    // The token listed in the scenario still works after the restart; the one obtained by login,
    // tried next, gets 401.
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/especial/itens", {}, fixo).status, 200);
    EXPECT_EQ(pede("GET", ravex + "/ravex/api/rotas/especial/itens", {},
                  { { "Authorization", "Bearer " + dado.toUtf8() } })
                  .status,
        401);
}

// A scenario that cannot be used does not throw from the constructor: `ok()` turns false and
// `erro()` says where the trouble is. The entry here names a file outside the service's folder,
// one the test never writes.
TEST(SimuladorMonitoramento, ABadScenarioStopsTheProgramWithTheReason)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    escreve(pasta.filePath("cenario.json"),
        R"({"pathfind": {"respostas": [{"metodo": "GET", "caminho": "/x", "arquivo": "../fora.json"}]}})");
    SimuladorServicos sim(pasta.path());
    EXPECT_FALSE(sim.ok());
    EXPECT_TRUE(sim.erro().contains(QStringLiteral("pathfind"))) << sim.erro().toStdString();
    // Entries are counted from 1 in the message, so "respostas[1]" is the first and only entry of
    // the list.
    EXPECT_TRUE(sim.erro().contains(QStringLiteral("respostas[1]"))) << sim.erro().toStdString();
}

// "{{n}}" numbers the requests an answer served, so repeated creates get distinct ids;
// each answer counts apart, and forgetting the answers (as reinicia does) starts again.
TEST(SimuladorMonitoramento, RepeatedCreatesGetNumberedIds)
{
    // Without a folder the simulator starts with an account of its own and takes its answers from
    // the control calls below.
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    const QString ravex = sim.base("ravex");
    const HttpReply token = pede("POST", ravex + "/ravex/api/token",
        "username=ravex%40demo.local&password=ravex-demo&grant_type=password",
        { { "Content-Type", "application/x-www-form-urlencoded" } });
    ASSERT_EQ(token.status, 200);
    const HttpHeaders portador { { "Authorization",
        "Bearer "
            + QJsonDocument::fromJson(token.body).object().value("access_token").toString().toUtf8() } };
    // Posts an empty object and returns the "data" text of the answer. An answer that is not such
    // JSON gives an empty string, so a refused request shows up as a failed comparison.
    const auto cria = [&](const QString& caminho) {
        return QJsonDocument::fromJson(pede("POST", ravex + caminho, "{}", portador).body)
            .object()
            .value("data")
            .toString();
    };
    sim.defineRespostaMonitoramento("ravex", "POST", "/ravex/api/viagens/:v/entregas", 200,
        R"({"success":true,"data":"EN-{{v}}-{{n}}"})");
    sim.defineRespostaMonitoramento(
        "ravex", "POST", "/ravex/api/notas", 200, R"({"success":true,"data":"NF-{{n}}"})");
    EXPECT_EQ(cria("/ravex/api/viagens/A/entregas"), QStringLiteral("EN-A-1"));
    EXPECT_EQ(cria("/ravex/api/notas"), QStringLiteral("NF-1"));
    // The count belongs to the answer, not to the path: trips A and B share the ":v" pattern, so
    // B's delivery is number 2, while the invoice between them was number 1 of its own answer.
    EXPECT_EQ(cria("/ravex/api/viagens/B/entregas"), QStringLiteral("EN-B-2"));
    // Clearing the answers leaves the tokens alone, since the same header is still accepted below;
    // the count starts over and the invoice is "NF-1" again.
    sim.limpaRespostasMonitoramento("ravex");
    sim.defineRespostaMonitoramento(
        "ravex", "POST", "/ravex/api/notas", 200, R"({"success":true,"data":"NF-{{n}}"})");
    EXPECT_EQ(cria("/ravex/api/notas"), QStringLiteral("NF-1"));
}
