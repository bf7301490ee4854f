// Authentication against the simulated services: the token of Ravex and PathFind, kept
// for 120 minutes after the last "Authenticate" log entry; Trafegus's basic login.
#include "monitoring/CenarioMonitoramento.h"
#include "support/http/ServidorTeste.h"

#include <QJsonDocument>
#include <QUrlQuery>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;
using Modo = SimuladorServicos::Modo;
using rot::test::PedidoRecebido;
using rot::test::RespostaTeste;
using rot::test::ServidorTeste;

namespace
{

const QDateTime kPonteiro(QDate(2026, 3, 10), QTime(8, 0, 0));

} // namespace

class Autenticacao : public MonitoramentoTest
{
protected:
    void tokenGuardado(qlonglong api, const QString& token)
    {
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_API SET TOKEN = :t WHERE ID_INTEGRACAO_API = :a",
            { { "t", token }, { "a", api } });
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '10/03/2026 08:00:00'"
                  " WHERE ID_INTEGRACAO_API = :a AND NOME_RECURSO = 'Authenticate'",
            { { "a", api } });
    }
    QString ponteiroAutenticacao(qlonglong api)
    {
        return db()
            .scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO"
                    " WHERE ID_INTEGRACAO_API = :a AND NOME_RECURSO = 'Authenticate'",
                { { "a", api } })
            .toString();
    }
    QString tokenNoBanco(qlonglong api)
    {
        return db()
            .scalar(
                "SELECT TOKEN FROM NORAX_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :a", { { "a", api } })
            .toString();
    }
};

// At 120 minutes the stored token is used without a request; one second later a new one
// is asked for, stored and logged.
TEST_F(Autenticacao, TokenReusedUntil120MinutesAfterTheLastAuthenticateEntry)
{
    struct Caso {
        const char* layout;
        qlonglong api;
        const char* servico;
        const char* caminho;
        const char* novo;
    };
    for (const Caso c : { Caso { "X", kApiRavex, "ravex", "/ravex/api/token", "ravex-tk-0001" },
             Caso { "P", kApiPathfind, "pathfind", "/pathfind/api/auth/token", "pathfind-tk-0001" } }) {
        SCOPED_TRACE(c.layout);
        reiniciaSimulador();
        tokenGuardado(c.api, QStringLiteral("token-guardado-antigo"));
        auto& m = motor(c.layout);
        QDateTime agora = kPonteiro.addSecs(120 * 60);
        m.relogio = [&] { return agora; };

        EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
        EXPECT_EQ(m.accessToken, QStringLiteral("token-guardado-antigo"));
        EXPECT_TRUE(simulador().requisicoes(c.servico).isEmpty());
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_MAT.INTEGRACAO_LOG"), 0);

        agora = kPonteiro.addSecs(120 * 60 + 1);
        EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
        EXPECT_EQ(m.accessToken, QString::fromLatin1(c.novo));
        EXPECT_EQ(tokenNoBanco(c.api), QString::fromLatin1(c.novo));
        const auto pedidos = simulador().requisicoes(c.servico);
        ASSERT_EQ(pedidos.size(), 1);
        EXPECT_EQ(pedidos[0].metodo, "POST");
        EXPECT_EQ(pedidos[0].caminho, QString::fromLatin1(c.caminho));
        const Result log = linhasLog();
        ASSERT_EQ(log.rowCount(), 1);
        EXPECT_EQ(log.value(0, "IDENTIFICADOR").toString(), QStringLiteral("Atualização Token INCLUSÃO"));
        EXPECT_EQ(log.value(0, "SITUACAO").toString(), QStringLiteral("Integração Concluida"));
        EXPECT_EQ(log.value(0, "CHAVE").toString(), QStringLiteral("500"));
        // The entry moved the pointer: the new token counts from now.
        EXPECT_EQ(db().scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO"
                              " WHERE ID_INTEGRACAO_API = :a AND NOME_RECURSO = 'Authenticate'",
                          { { "a", c.api } })
                      .toString(),
            agora.toString("dd/MM/yyyy HH:mm:ss"));
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
    }
}

// The two request bodies as the services receive them, and their logged copies masked.
TEST_F(Autenticacao, RequestBodiesOfRavexAndPathfindWithTheirSecretsMaskedInTheLog)
{
    auto& ravex = motor("X");
    ASSERT_TRUE(ravex.Autenticacao(kApiRavex, QStringLiteral("Authenticate")));
    const auto r = simulador().requisicoes("ravex");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].cabecalhos.value("content-type"), "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromUtf8(r[0].corpo));
    EXPECT_EQ(form.queryItemValue("username", QUrl::FullyDecoded),
        QStringLiteral("integracao@distribuidora.com.br"));
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), kSenhaContaRavex);
    EXPECT_EQ(form.queryItemValue("grant_type"), QStringLiteral("password"));

    auto& pathfind = motor("P");
    ASSERT_TRUE(pathfind.Autenticacao(kApiPathfind, QStringLiteral("authenticate")));
    const auto p = simulador().requisicoes("pathfind");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].cabecalhos.value("content-type"), "application/json");
    EXPECT_EQ(p[0].corpo,
        R"({"operationCode":"OP-01","userCode":"distribuidora","uuid":")" + kUuidPathfind.toUtf8() + R"("})");

    const Result log = linhasLog();
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.value(0, "JSON_ENVIO").toString(),
        QStringLiteral("username=integracao%40distribuidora.com.br&password=****&grant_type=password"));
    EXPECT_EQ(
        QJsonDocument::fromJson(log.value(0, "JSON_RETORNO").toByteArray()).object().value("access_token"),
        QStringLiteral("****"));
    EXPECT_EQ(QJsonDocument::fromJson(log.value(1, "JSON_ENVIO").toByteArray()).object(),
        (QJsonObject { { "operationCode", "OP-01" }, { "userCode", "distribuidora" }, { "uuid", "****" } }));
    EXPECT_EQ(log.value(1, "JSON_RETORNO").toString(), QStringLiteral("{\"token\":\"****\"}"));
    for (const QString& s : segredos())
        EXPECT_FALSE(tudoQueFoiEscrito().contains(s)) << s.toStdString();
}

// Trafegus logs in with the API's login on every call and never asks for a token.
TEST_F(Autenticacao, TrafegusUsesBasicLoginAndNeverAsksForAToken)
{
    simulador().defineRespostaMonitoramento(
        "trafegus", "GET", "/ws_rest/public/api/motorista/:cpf", 200, R"({"codigo":"77","cpf":"{{cpf}}"})");
    tokenGuardado(kApiTrafegus, QStringLiteral("nunca-usado"));
    auto& m = motor("T");
    EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
    EXPECT_TRUE(m.accessToken.isEmpty());
    Chamada c;
    c.recurso = QStringLiteral("BuscarMotorista");
    c.rotulo = QStringLiteral("BuscarMotorista");
    c.metodo = "GET";
    c.sufixo = QStringLiteral("123.456.789-09");
    c.corpoVazioJson = true;
    c.tipo = Consulta;
    c.legendaSucesso = QStringLiteral("BuscarMotorista Romaneio: 500");
    c.sucesso = [](const RespostaApi& r) { return !r.valor("codigo").isEmpty(); };
    const RespostaApi resposta = m.chamada(m.vIdApi, c);
    EXPECT_EQ(resposta.valor("codigo"), QStringLiteral("77"));
    EXPECT_EQ(resposta.valor("cpf"), QStringLiteral("123.456.789-09"));

    const auto pedidos = simulador().requisicoes("trafegus");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].caminho, QStringLiteral("/ws_rest/public/api/motorista/123.456.789-09"));
    EXPECT_EQ(pedidos[0].cabecalhos.value("authorization"),
        "Basic " + QStringLiteral("distribuidora.ws:%1").arg(kSenhaTrafegus).toUtf8().toBase64());
    EXPECT_EQ(pedidos[0].cabecalhos.value("x-app-trafegus"), kAplicacaoTrafegus.toUtf8());
    EXPECT_EQ(pedidos[0].corpo, "{}");
    const Result log = linhasLog();
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(
        log.value(0, "IDENTIFICADOR").toString(), QStringLiteral("BuscarMotorista Romaneio: 500 CONSULTA"));
    EXPECT_EQ(log.value(0, "RECURSO").toString(), QStringLiteral("BUSCARMOTORISTA"));
    EXPECT_EQ(tokenNoBanco(kApiTrafegus), QStringLiteral("nunca-usado"));
}

// No resource row, or a row without login: both messages, no request.
TEST_F(Autenticacao, MissingResourceAndMissingLogin)
{
    db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_API = 1");
    auto& m = motor("X");
    EXPECT_FALSE(m.Autenticacao(kApiRavex, QStringLiteral("Authenticate")));
    EXPECT_TRUE(m.vErro);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho).mid(0, 2),
        (QStringList { "Atenção, recurso login não parametrizado no Console de Integração",
            "Atenção, recurso Authenticate não parametrizado na API 1, verifique no console de "
            "Integração." }));
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_MAT.INTEGRACAO_LOG"), 0);

    saida = {};
    db().exec("UPDATE NORAX_MAT.INTEGRACAO_API SET SENHA = NULL WHERE ID_INTEGRACAO_API = 3");
    auto& p = motor("P");
    EXPECT_FALSE(p.Autenticacao(kApiPathfind, QStringLiteral("Authenticate")));
    EXPECT_EQ(p.vIdentificador, QStringLiteral("Validação Token Pendente"));
    EXPECT_EQ(linhas(saida, CorLog::Vermelho).first(),
        QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração"));
}

// A refused login, a time-out, a reply that is no JSON, a refused connection: a red line,
// false, the failure entry with 999, the stored token cleared and the pointer left alone.
TEST_F(Autenticacao, FailuresOfTheTokenRequest)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* trecho; // part of the red line; the whole line after "Erro ao executar " when exata
        int status;
        bool exata = false;
    };
    // With an answer, the red line is the answer itself; without one, what kept it away.
    const QList<Caso> casos = {
        { "login recusado", [] { simulador().defineCredenciaisRavex("outro@x.com", "outra"); },
            R"({"error":"invalid_grant","error_description":"Usuário ou senha inválidos"})", 400, true },
        { "tempo esgotado", [] { simulador().defineModo("ravex", Modo::Lento, 3000); }, "tempo esgotado",
            999 },
        { "resposta sem JSON", [] { simulador().defineModo("ravex", Modo::Lixo); },
            "%%LIXO%% \x01\x02 resposta corrompida <<< {{ ]] sem formato", 999, true },
        { "conexão recusada", [] { simulador().defineModo("ravex", Modo::Recusar); }, "recusada", 999 },
        { "status 503", [] { simulador().defineModo("ravex", Modo::Status, 503); },
            "Falha simulada: HTTP 503", 503, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        reiniciaSimulador();
        c.prepara();
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
        tokenGuardado(kApiRavex, QStringLiteral("token-expirado"));
        saida = {};
        auto& m = motor("X");
        m.tempoLimiteMs = 800;
        EXPECT_FALSE(m.Autenticacao(kApiRavex, QStringLiteral("Authenticate")));
        EXPECT_TRUE(m.vErro);
        EXPECT_EQ(m.vStatusCode, c.status);
        EXPECT_EQ(m.vRecurso, QStringLiteral("Authenticate"));
        EXPECT_EQ(m.vIdentificador, QStringLiteral("Validação Token Pendente"));
        EXPECT_EQ(m.vJsonEnvio,
            QStringLiteral("username=integracao%40distribuidora.com.br&password=****&grant_type=password"));
        const QStringList vermelhas = linhas(saida, CorLog::Vermelho);
        ASSERT_EQ(vermelhas.size(), 1);
        EXPECT_TRUE(vermelhas[0].startsWith(QStringLiteral("Erro ao executar ")))
            << vermelhas[0].toStdString();
        if (c.exata) {
            EXPECT_EQ(vermelhas[0], QStringLiteral("Erro ao executar ") + QString::fromUtf8(c.trecho));
        } else {
            EXPECT_TRUE(vermelhas[0].contains(QString::fromUtf8(c.trecho))) << vermelhas[0].toStdString();
        }
        const Result log = linhasLog();
        ASSERT_EQ(log.rowCount(), 1);
        EXPECT_EQ(
            log.value(0, "IDENTIFICADOR").toString(), QStringLiteral("Atualização Token Falha INCLUSÃO"));
        EXPECT_EQ(log.value(0, "SITUACAO").toString(), QStringLiteral("Integração Pendente (Falha)"));
        EXPECT_EQ(log.value(0, "RESOLVE_INTEGRACAO").toInt(), 1);
        EXPECT_TRUE(tokenNoBanco(kApiRavex).isEmpty());
        EXPECT_TRUE(m.accessToken.isEmpty());
        EXPECT_EQ(ponteiroAutenticacao(kApiRavex), QStringLiteral("10/03/2026 08:00:00"));
        for (const QString& s : segredos())
            EXPECT_FALSE(tudoQueFoiEscrito().contains(s)) << s.toStdString();
    }
}

// A refresh that fails drops the dead token: a few minutes later, well inside the window
// the failure would have opened, the next call asks for a token again and gets one.
TEST_F(Autenticacao, AfterAFailedRefreshTheNextCallAsksAgain)
{
    struct Caso {
        const char* layout;
        qlonglong api;
        const char* servico;
        const char* novo;
    };
    for (const Caso c : { Caso { "X", kApiRavex, "ravex", "ravex-tk-0001" },
             Caso { "P", kApiPathfind, "pathfind", "pathfind-tk-0001" } }) {
        SCOPED_TRACE(c.layout);
        reiniciaSimulador();
        tokenGuardado(c.api, QStringLiteral("token-morto"));
        simulador().defineModo(QString::fromLatin1(c.servico), Modo::Status, 503);
        auto& m = motor(c.layout);
        QDateTime agora = kPonteiro.addSecs(121 * 60);
        m.relogio = [&] { return agora; };
        EXPECT_FALSE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));

        reiniciaSimulador();
        agora = agora.addSecs(5 * 60);
        EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
        EXPECT_EQ(simulador().requisicoes(QString::fromLatin1(c.servico)).size(), 1);
        EXPECT_EQ(m.accessToken, QString::fromLatin1(c.novo));
        EXPECT_EQ(tokenNoBanco(c.api), QString::fromLatin1(c.novo));
        EXPECT_EQ(ponteiroAutenticacao(c.api), agora.toString("dd/MM/yyyy HH:mm:ss"));
    }
}

// The token request carries the account's password in its body; a 307 would resend it,
// so it is never followed to another server.
TEST_F(Autenticacao, TokenRequestNeverFollowsARedirectToAnotherServer)
{
    ServidorTeste outro([](const PedidoRecebido&) {
        return RespostaTeste { 200, "OK", {}, R"({"token":"x"})" };
    });
    const QByteArray destino = (outro.base() + "/token").toLatin1();
    ServidorTeste desvio([&](const PedidoRecebido&) {
        return RespostaTeste { 307, "Temporary Redirect", { { "Location", destino } }, {} };
    });
    for (const auto& [layout, api] : { std::pair { "X", kApiRavex }, std::pair { "P", kApiPathfind } }) {
        SCOPED_TRACE(layout);
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_API SET URL = :url WHERE ID_INTEGRACAO_API = :a",
            { { "url", desvio.base() }, { "a", api } });
        saida = {};
        auto& m = motor(layout);
        EXPECT_FALSE(m.Autenticacao(api, QStringLiteral("Authenticate")));
        EXPECT_TRUE(outro.pedidos().isEmpty());
        ASSERT_EQ(linhas(saida, CorLog::Vermelho).size(), 1);
        EXPECT_TRUE(linhas(saida, CorLog::Vermelho)[0].contains(QStringLiteral("redirecionamento recusado")))
            << linhas(saida, CorLog::Vermelho)[0].toStdString();
    }
    EXPECT_EQ(desvio.pedidos().size(), 2);
}

// Without the Ravex account in the installation's settings nothing is sent.
TEST_F(Autenticacao, RavexAccountMissingFromTheSettings)
{
    defineLayout("X");
    MonitoramentoViagens m(db(), saida, interacao, CredenciaisInstalacao { {}, {}, {} });
    m.vCodigoEmpresa = 1;
    m.FormShow();
    EXPECT_FALSE(m.Autenticacao(kApiRavex, QStringLiteral("Authenticate")));
    EXPECT_TRUE(simulador().requisicoes("ravex").isEmpty());
    EXPECT_TRUE(linhas(saida, CorLog::Vermelho).first().contains(QStringLiteral("ravex_usuario")));
}

// Without the Trafegus application code in the settings no Trafegus call leaves.
TEST_F(Autenticacao, TrafegusCodeMissingFromTheSettings)
{
    defineLayout("T");
    MonitoramentoViagens m(db(), saida, interacao, CredenciaisInstalacao { {}, {}, {} });
    m.vCodigoEmpresa = 1;
    m.FormShow();
    ASSERT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
    Chamada c;
    c.recurso = c.rotulo = QStringLiteral("BuscarMotorista");
    c.metodo = "GET";
    c.textoFalha = QStringLiteral("Atenção! Falha na Busca de Motorista - ");
    EXPECT_FALSE(m.executaBotao(QStringLiteral("Envia"), true, [&] { m.chamada(m.vIdApi, c); }));
    EXPECT_TRUE(simulador().requisicoes("trafegus").isEmpty());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Falha na Busca de Motorista - código de aplicação Trafegus não configurado "
                      "nesta instalação (configuração trafegus_aplicacao)" });
    EXPECT_EQ(m.vStatusCode, 999);
}

// A stored token the service no longer takes, though inside its two hours: the call's 401
// makes the engine ask for a token once and repeat the call with it; when the service
// refuses that one too, the call fails with the 401.
TEST_F(Autenticacao, A401AsksForATokenOnceThenFailsWithTheStatus)
{
    insereRecurso(kApiRavex, "consultaTeste", "/teste");
    simulador().defineRespostaMonitoramento(
        "ravex", "GET", "/ravex/api/teste", 200, R"({"success":true,"data":"ok"})");
    tokenGuardado(kApiRavex, QStringLiteral("token-revogado"));
    auto& m = motor("X");
    m.relogio = [] { return kPonteiro.addSecs(10 * 60); };
    ASSERT_TRUE(m.Autenticacao(kApiRavex, QStringLiteral("Authenticate")));
    EXPECT_EQ(m.accessToken, QStringLiteral("token-revogado"));
    Chamada c;
    c.recurso = c.rotulo = QStringLiteral("consultaTeste");
    c.metodo = "GET";
    c.corpoVazioJson = true;
    c.textoFalha = QStringLiteral("Atenção! Falha na consulta - ");
    EXPECT_EQ(m.chamada(kApiRavex, c).valor("data"), QStringLiteral("ok"));
    QStringList feitos;
    for (const auto& r : simulador().requisicoes("ravex"))
        feitos << QString::fromLatin1(r.metodo) + u' ' + r.caminho + u' '
                + QString::fromLatin1(r.cabecalhos.value("authorization"));
    EXPECT_EQ(feitos,
        (QStringList { "GET /ravex/api/teste Bearer token-revogado", "POST /ravex/api/token ",
            "GET /ravex/api/teste Bearer ravex-tk-0001" }));
    EXPECT_EQ(tokenNoBanco(kApiRavex), QStringLiteral("ravex-tk-0001"));

    // The service refuses every token now: one new token asked for, then the 401.
    simulador().defineRespostaMonitoramento(
        "ravex", "GET", "/ravex/api/teste", 401, R"({"message":"Token revogado","success":false})");
    simulador().limpaRequisicoes("ravex");
    saida = {};
    EXPECT_THROW(m.chamada(kApiRavex, c), FalhaMonitoramento);
    EXPECT_EQ(simulador().requisicoes("ravex").size(), 3);
    EXPECT_EQ(m.vStatusCode, 401);
    EXPECT_EQ(m.vRecurso, QStringLiteral("consultaTeste"));
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { R"(Atenção! Falha na consulta - {"message":"Token revogado","success":false})" });
}
