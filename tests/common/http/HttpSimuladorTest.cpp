// The HTTP layer against the outside-service simulator's misbehaviours: a server that
// answers late, refuses, fails with a status or answers garbage. Whatever happens, no
// error text carries the password.
#include "common/Error.h"
#include "common/http/HttpExchange.h"
#include "common/http/Segredos.h"
#include "support/servicos/SimuladorServicos.h"

#include <gtest/gtest.h>

using namespace rot;
using namespace rot::http;
using rot::test::SimuladorServicos;
using Modo = SimuladorServicos::Modo;

namespace
{

const QString kSenha = QStringLiteral("Pw-edoc-9!");

HttpRequest consulta(const SimuladorServicos& sim)
{
    HttpRequest r;
    r.url = QUrl(
        sim.base("edoc") + "/ManagerAPIWeb/nfe/conscad?grupo=G&cnpj=1&CNPJConsCad=2&UF=SP&senha=" + kSenha);
    r.setHeader("grupo", "G");
    r.setHeader("cnpj", "1");
    r.auth = HttpAuth::Basic;
    r.user = QStringLiteral("edoc");
    r.password = kSenha;
    r.timeoutMs = 5000;
    return r;
}

// Every text of an error, to look for secrets in.
QString textos(const Error& e)
{
    return e.message() + u'\n' + e.context() + u'\n' + QString::fromUtf8(e.what());
}

} // namespace

TEST(HttpSimulador, FalhasDoServidorViramErrosSemASenha)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    sim.defineCredenciaisEdoc("edoc", kSenha);
    const QString endereco = sim.base("edoc") + "/ManagerAPIWeb/nfe/conscad";

    const struct {
        const char* caso;
        Modo modo;
        int valor;
        int timeoutMs;
        QString causa; // of the error thrown by the exchange, or of exigeSucesso
        int status; // 0: the exchange itself fails
    } casos[] = {
        { "slower than the time-out", Modo::Lento, 2000, 300, "tempo esgotado: sem resposta em 300 ms", 0 },
        { "refused connection", Modo::Recusar, 0, 5000, "conexão recusada", 0 },
        { "400", Modo::Status, 400, 5000, "respondeu HTTP 400", 400 },
        { "403", Modo::Status, 403, 5000, "respondeu HTTP 403", 403 },
        { "500", Modo::Status, 500, 5000, "respondeu HTTP 500", 500 },
        { "503", Modo::Status, 503, 5000, "respondeu HTTP 503", 503 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sim.defineModo("edoc", c.modo, c.valor);
        HttpRequest r = consulta(sim);
        r.timeoutMs = c.timeoutMs;
        try {
            const HttpReply resposta = executa(r);
            EXPECT_EQ(resposta.status, c.status);
            EXPECT_FALSE(resposta.body.isEmpty());
            exigeSucesso(resposta);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(c.causa)) << e.what();
            EXPECT_TRUE(e.message().contains(endereco)) << e.what();
            EXPECT_FALSE(textos(e).contains(kSenha)) << textos(e).toStdString();
            EXPECT_TRUE(textos(e).contains("senha=****")) << textos(e).toStdString();
        }
    }
    // Back to normal on the same port, after refusing.
    sim.defineModo("edoc", Modo::Normal);
    const HttpReply resposta = executa(consulta(sim));
    EXPECT_EQ(resposta.status, 200);
    EXPECT_NO_THROW(exigeSucesso(resposta));
    EXPECT_TRUE(resposta.body.contains("<cStat>259</cStat>")) << resposta.body.toStdString();
}

TEST(HttpSimulador, SenhaErradaVoltaComo401)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    const HttpReply resposta = executa(consulta(sim)); // the simulator expects edoc-demo
    EXPECT_EQ(resposta.status, 401);
    try {
        exigeSucesso(resposta);
        ADD_FAILURE() << "a 401 passed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("HTTP 401")) << e.what();
        EXPECT_FALSE(textos(e).contains(kSenha)) << textos(e).toStdString();
    }
}

TEST(HttpSimulador, CabecalhoBasicChegaAoServidor)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    HttpRequest r = consulta(sim);
    r.user = QStringLiteral("usuária");
    r.password = QStringLiteral("s3nh@:x");
    executa(r);
    const auto log = sim.requisicoes("edoc");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].cabecalhos.value("authorization"), "Basic " + QByteArray("usuária:s3nh@:x").toBase64());
    EXPECT_EQ(log[0].cabecalhos.value("grupo"), "G");
}

TEST(HttpSimulador, CorpoSemFormatoVoltaComoVeio)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    sim.defineModo("edoc", Modo::Lixo);
    const HttpReply resposta = executa(consulta(sim));
    EXPECT_EQ(resposta.status, 200);
    EXPECT_NO_THROW(exigeSucesso(resposta));
    // The simulator's garbage, byte for byte: interpreting it is the client's business.
    EXPECT_EQ(resposta.body, QByteArray("%%LIXO%% \x01\x02 resposta corrompida <<< {{ ]] sem formato"));
}
