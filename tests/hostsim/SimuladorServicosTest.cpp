// The outside-service simulator (norax-servicos) over real loopback HTTP: its ports, the
// document manager's answers, each misbehaviour mode, the request log and the control
// port.
#include "support/servicos/SimuladorServicos.h"

#include "CaminhosTeste.h"
#include "common/Error.h"
#include "common/http/HttpExchange.h"
#include "common/http/UrlConsulta.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QXmlStreamReader>

using namespace rot;
using namespace rot::http;
using rot::test::SimuladorServicos;
using Modo = SimuladorServicos::Modo;

namespace
{

const QString kCaminho = QStringLiteral("/ManagerAPIWeb/nfe/conscad");

// The document manager's registration query as the client sends it.
HttpRequest consulta(const SimuladorServicos& sim, const QString& cnpj, const QString& uf,
    const QString& senha = QStringLiteral("edoc-demo"))
{
    HttpRequest r;
    r.url = montaUrl(sim.base("edoc") + kCaminho,
        { { "grupo", "ARAUCARIA" }, { "cnpj", "11222333000181" }, { "CNPJConsCad", cnpj }, { "UF", uf } });
    r.setHeader("encode", "true");
    r.setHeader("cnpj", "11222333000181");
    r.setHeader("grupo", "ARAUCARIA");
    r.auth = HttpAuth::Basic;
    r.user = QStringLiteral("edoc");
    r.password = senha;
    r.timeoutMs = 10000;
    return r;
}

// The message of an exchange that must fail.
QString falhaDe(const HttpRequest& r)
{
    try {
        executa(r);
    } catch (const Error& e) {
        return e.message();
    }
    ADD_FAILURE() << "no error for " << r.url.toString().toStdString();
    return {};
}

bool xmlBemFormado(const QByteArray& corpo)
{
    QXmlStreamReader leitor(corpo);
    while (!leitor.atEnd())
        leitor.readNext();
    return !leitor.hasError();
}

// The program run by hand, for what the fixture does not cover (fixed ports, failures).
struct Execucao {
    int codigo;
    QString saida;
    QString erro;
};

Execucao executaPrograma(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(ROT_NORAX_SERVICOS), argumentos);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "norax-servicos kept running with " << argumentos.join(' ').toStdString();
    }
    return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError()) };
}

} // namespace

TEST(SimuladorServicos, ServicosEControleEmPortasLivresDoLoopback)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    for (const char* nome : { "edoc", "controle" }) {
        EXPECT_TRUE(sim.base(nome).startsWith("http://127.0.0.1:")) << nome;
        EXPECT_NE(sim.porta(nome), 0) << nome;
    }
    EXPECT_NE(sim.porta("edoc"), sim.porta("controle"));
    EXPECT_EQ(executa(consulta(sim, "1", "SP")).status, 200);
}

TEST(SimuladorServicos, PortaOcupadaEPastaDeCenarioInexistenteSaoErrosClaros)
{
    QTcpServer ocupante;
    ASSERT_TRUE(ocupante.listen(QHostAddress::LocalHost, 0));
    const QString porta = QString::number(ocupante.serverPort());

    Execucao e = executaPrograma({ "--portas-livres", "--controle", porta });
    EXPECT_NE(e.codigo, 0);
    EXPECT_TRUE(e.erro.contains("porta " + porta + " já está em uso")) << e.erro.toStdString();
    EXPECT_FALSE(e.saida.contains("pronto"));

    // A service on its fixed port: whoever holds 18080 (this test or a demo), the program says so.
    QTcpServer ocupante18080;
    ocupante18080.listen(QHostAddress::LocalHost, 18080);
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const QString controle = QString::number(livre.serverPort());
    livre.close();
    e = executaPrograma({ "--controle", controle });
    EXPECT_NE(e.codigo, 0);
    EXPECT_TRUE(e.erro.contains("serviço edoc: porta 18080 já está em uso")) << e.erro.toStdString();

    SimuladorServicos semCenario(QStringLiteral("/nao/existe/cenario"));
    EXPECT_FALSE(semCenario.ok());
    EXPECT_TRUE(semCenario.erro().contains("pasta de cenário não encontrada"))
        << semCenario.erro().toStdString();
    EXPECT_THROW(semCenario.reinicia(), Error);
}

TEST(SimuladorServicos, ConsultaCadastroEdoc)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    const QByteArray registrada = "<retConsCad><infCons><cStat>111</cStat><xNome>A &amp; B Ltda</xNome>"
                                  "</infCons></retConsCad>";
    sim.defineCadastroEdoc("12.345.678/0001-95", "rs", registrada);

    const auto semCabecalho = [](const QByteArray& nome) {
        return [nome](HttpRequest& r) { r.headers.removeIf([&](const auto& h) { return h.first == nome; }); };
    };
    const auto semValor = [](const QString& nome) {
        return [nome](HttpRequest& r) {
            QUrlQuery q(r.url);
            q.removeAllQueryItems(nome);
            r.url.setQuery(q);
        };
    };
    const struct {
        const char* caso;
        QString cnpj;
        QString uf;
        std::function<void(HttpRequest&)> ajusta;
        int status;
        QByteArray corpo;
    } casos[] = {
        { "registered (punctuated CNPJ, state in lower case)", "12.345.678/0001-95", "Rs", {}, 200,
            registrada },
        { "no authentication", "12345678000195", "RS", [](HttpRequest& r) { r.auth = HttpAuth::None; }, 401,
            "Usuário ou senha inválidos" },
        { "wrong password", "12345678000195", "RS", [](HttpRequest& r) { r.password = "outra"; }, 401,
            "Usuário ou senha inválidos" },
        { "no grupo header", "12345678000195", "RS", semCabecalho("grupo"), 200,
            "EspdManNFeException|Parâmetro grupo não informado;" },
        { "no cnpj header", "12345678000195", "RS", semCabecalho("cnpj"), 200,
            "EspdManNFeException|Parâmetro cnpj não informado;" },
        { "no grupo value", "12345678000195", "RS", semValor("grupo"), 200,
            "EspdManNFeException|Parâmetro grupo não informado;" },
        { "no cnpj value", "12345678000195", "RS", semValor("cnpj"), 200,
            "EspdManNFeException|Parâmetro cnpj não informado;" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        HttpRequest r = consulta(sim, c.cnpj, c.uf);
        if (c.ajusta)
            c.ajusta(r);
        const HttpReply resposta = executa(r);
        EXPECT_EQ(resposta.status, c.status);
        EXPECT_EQ(resposta.body, c.corpo);
        if (c.status == 200) {
            EXPECT_EQ(resposta.header("Content-Type"), "text/xml; charset=utf-8");
        }
    }

    // Not registered: the registry's rejection, well-formed, for the consulted CNPJ and state.
    const HttpReply recusa = executa(consulta(sim, "98.765.432/0001-10", "sp"));
    EXPECT_EQ(recusa.status, 200);
    EXPECT_TRUE(xmlBemFormado(recusa.body)) << recusa.body.toStdString();
    for (const char* trecho : { "<cStat>259</cStat>",
             "<xMotivo>Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF</xMotivo>",
             "<CNPJ>98765432000110</CNPJ>", "<UF>SP</UF>" })
        EXPECT_TRUE(recusa.body.contains(trecho)) << trecho << " in " << recusa.body.toStdString();
    EXPECT_FALSE(recusa.body.contains("<infCad>"));

    // The same digits written otherwise are another document: the reply is for the CNPJ
    // exactly as it was registered (as the ERP stores it).
    const HttpReply soDigitos = executa(consulta(sim, "12345678000195", "RS"));
    EXPECT_TRUE(soDigitos.body.contains("<cStat>259</cStat>")) << soDigitos.body.toStdString();

    // A value with characters that mean something in XML never breaks the rejection.
    const HttpReply estranha = executa(consulta(sim, "1", "<&\""));
    EXPECT_TRUE(xmlBemFormado(estranha.body)) << estranha.body.toStdString();

    // New credentials: the old ones are refused from then on.
    sim.defineCredenciaisEdoc("outro", "s3nh@:nova");
    HttpRequest nova = consulta(sim, "12.345.678/0001-95", "RS", "s3nh@:nova");
    nova.user = "outro";
    EXPECT_EQ(executa(nova).body, registrada);
    EXPECT_EQ(executa(consulta(sim, "12345678000195", "RS")).status, 401);
}

TEST(SimuladorServicos, ModosDoServico)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    const quint16 porta = sim.porta("edoc");
    const HttpRequest r = consulta(sim, "1", "SP");

    sim.defineModo("edoc", Modo::Status, 503);
    HttpReply resposta = executa(r);
    EXPECT_EQ(resposta.status, 503);
    sim.defineModo("edoc", Modo::Status, 404);
    EXPECT_EQ(executa(r).status, 404);
    // A status without a body leaves the kept-alive connection usable.
    sim.defineModo("edoc", Modo::Status, 204);
    HttpExchange conexao;
    for (int i = 0; i < 2; ++i) {
        resposta = conexao.executa(r);
        EXPECT_EQ(resposta.status, 204);
        EXPECT_TRUE(resposta.body.isEmpty());
    }

    sim.defineModo("edoc", Modo::Lixo);
    resposta = executa(r);
    EXPECT_EQ(resposta.status, 200);
    EXPECT_FALSE(resposta.body.isEmpty());
    EXPECT_FALSE(xmlBemFormado(resposta.body)) << resposta.body.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(resposta.body).isNull()) << resposta.body.toStdString();

    // Slow: a client that waits less gives up; one that waits long enough gets the answer.
    sim.defineModo("edoc", Modo::Lento, 1500);
    HttpRequest impaciente = r;
    impaciente.timeoutMs = 300;
    EXPECT_TRUE(falhaDe(impaciente).contains("tempo esgotado")) << falhaDe(impaciente).toStdString();
    sim.defineModo("edoc", Modo::Lento, 300);
    resposta = executa(r);
    EXPECT_EQ(resposta.status, 200);
    EXPECT_GE(resposta.elapsedMs, 300);

    // Refused, then normal again on the same port, also after a kept-alive connection.
    sim.defineModo("edoc", Modo::Normal);
    HttpExchange mesmaConexao;
    EXPECT_EQ(mesmaConexao.executa(r).status, 200);
    sim.defineModo("edoc", Modo::Recusar);
    for (int i = 0; i < 2; ++i) {
        const QString falha = falhaDe(r);
        EXPECT_TRUE(falha.contains("conexão recusada")) << falha.toStdString();
    }
    try {
        mesmaConexao.executa(r);
        ADD_FAILURE() << "a kept-alive connection was still served";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("conexão recusada") || e.message().contains("fechou a conexão"))
            << e.what();
    }
    sim.defineModo("edoc", Modo::Normal);
    EXPECT_EQ(sim.porta("edoc"), porta);
    EXPECT_EQ(executa(r).status, 200);
    EXPECT_TRUE(executa(r).body.contains("<cStat>259</cStat>"));

    // Modes the control port refuses, loudly.
    EXPECT_THROW(sim.defineModo("edoc", Modo::Status, 299), Error);
    EXPECT_THROW(sim.defineModo("edoc", Modo::Status, 100), Error);
    EXPECT_THROW(sim.defineModo("edoc", Modo::Lento, -1), Error);
    EXPECT_THROW(sim.defineModo("nenhum", Modo::Normal), Error);
}

TEST(SimuladorServicos, RespostaLentaNaoPrendeOControle)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    sim.defineModo("edoc", Modo::Lento, 3000);

    QNetworkAccessManager rede;
    QNetworkRequest pedido(QUrl(sim.base("edoc") + kCaminho));
    std::unique_ptr<QNetworkReply> lenta(rede.get(pedido));
    // The control port answers while the slow reply is pending.
    QElapsedTimer relogio;
    relogio.start();
    while (sim.requisicoes("edoc").isEmpty() && relogio.elapsed() < 3000) { }
    EXPECT_EQ(sim.requisicoes("edoc").size(), 1);
    EXPECT_FALSE(lenta->isFinished());
    QEventLoop laco;
    QObject::connect(lenta.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec();
    EXPECT_EQ(lenta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
}

TEST(SimuladorServicos, RegistroDeRequisicoesEReinicio)
{
    SimuladorServicos sim;
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    sim.defineCadastroEdoc("12345678000195", "RS", "<cStat>111</cStat>");

    executa(consulta(sim, "12.345.678/0001-95", "RS", "errada"));
    HttpRequest comCorpo = consulta(sim, "a&b=c ç", "RS");
    comCorpo.method = "POST";
    comCorpo.body = "{\"x\":\"ç\"}";
    executa(comCorpo);

    const auto log = sim.requisicoes("edoc");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].metodo, "GET");
    EXPECT_EQ(log[0].caminho, kCaminho);
    EXPECT_EQ(log[0].consulta.value("CNPJConsCad"), "12.345.678/0001-95");
    EXPECT_EQ(log[0].consulta.value("grupo"), "ARAUCARIA");
    EXPECT_EQ(log[0].cabecalhos.value("grupo"), "ARAUCARIA");
    EXPECT_EQ(log[0].cabecalhos.value("authorization"), "Basic " + QByteArray("edoc:errada").toBase64());
    EXPECT_EQ(log[1].metodo, "POST");
    EXPECT_EQ(log[1].consulta.value("CNPJConsCad"), QStringLiteral("a&b=c ç"));
    EXPECT_EQ(log[1].corpo, comCorpo.body);

    sim.limpaRequisicoes("edoc");
    EXPECT_TRUE(sim.requisicoes("edoc").isEmpty());

    // Back to the scenario as loaded: the registration, the mode and the log are gone.
    executa(consulta(sim, "12345678000195", "RS"));
    sim.defineModo("edoc", Modo::Recusar);
    sim.defineCredenciaisEdoc("outro", "outra");
    sim.reinicia();
    EXPECT_TRUE(sim.requisicoes("edoc").isEmpty());
    const HttpReply resposta = executa(consulta(sim, "12345678000195", "RS"));
    EXPECT_EQ(resposta.status, 200);
    EXPECT_TRUE(resposta.body.contains("<cStat>259</cStat>")) << resposta.body.toStdString();
}

TEST(SimuladorServicos, CenarioDaDemonstracao)
{
    const QDir pasta(QStringLiteral(ROT_SOURCE_DIR "/hostsim/services/cenarios/demo"));
    SimuladorServicos sim(pasta.path());
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();

    const auto arquivo = [&](const QString& nome) {
        QFile f(pasta.filePath("edoc/" + nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    };
    const struct {
        const char* cnpj; // as the demo database stores it
        const char* uf;
        QByteArray corpo;
        const char* trecho;
    } casos[] = {
        { "26.217.557/0001-72", "MG", arquivo("26.217.557%2F0001-72_MG.xml"), "<cSit>1</cSit>" },
        { "35.634.203/0001-14", "MG", arquivo("35.634.203%2F0001-14_MG.xml"), "<cSit>0</cSit>" },
        { "48.189.731/0001-53", "RS", arquivo("48.189.731%2F0001-53_RS.xml"), "<cStat>112</cStat>" },
        { "76.439.669/0001-46", "PE", arquivo("76.439.669%2F0001-46_PE.txt"), "EspdManNFeException|" },
        { "85.856.315/0001-98", "PE", {}, "<cStat>259</cStat>" },
        // the digits of a registered customer, not as the ERP stores them
        { "26217557000172", "MG", {}, "<cStat>259</cStat>" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cnpj);
        const HttpReply resposta = executa(consulta(sim, c.cnpj, c.uf));
        EXPECT_EQ(resposta.status, 200);
        if (!c.corpo.isEmpty()) {
            EXPECT_EQ(resposta.body, c.corpo);
        }
        EXPECT_TRUE(resposta.body.contains(c.trecho)) << resposta.body.toStdString();
    }
    EXPECT_EQ(QByteArray(casos[2].corpo).count("<infCad>"), 2);
}

TEST(SimuladorServicos, CenarioProprioEArquivosForaDoPadrao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QDir(pasta.path()).mkdir("edoc");
    const auto grava = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    grava("cenario.json", R"({"edoc": {"usuario": "fiscal", "senha": "Pw-cenario"}})");
    grava("edoc/12345678000195_sc.xml", "<cStat>111</cStat>");
    grava("edoc/98.765.432%2F0001-10_SC.xml", "<cStat>112</cStat>");
    {
        SimuladorServicos sim(pasta.path());
        ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
        HttpRequest r = consulta(sim, "12345678000195", "SC", "Pw-cenario");
        r.user = "fiscal";
        EXPECT_EQ(executa(r).body, "<cStat>111</cStat>");
        EXPECT_EQ(executa(consulta(sim, "12345678000195", "SC")).status, 401); // the defaults are gone
        // A punctuated document, its slash percent-encoded in the file's name.
        HttpRequest pontuado = consulta(sim, "98.765.432/0001-10", "sc", "Pw-cenario");
        pontuado.user = "fiscal";
        EXPECT_EQ(executa(pontuado).body, "<cStat>112</cStat>");
    }

    grava("edoc/leia-me.xml", "x");
    SimuladorServicos comArquivoEstranho(pasta.path());
    EXPECT_FALSE(comArquivoEstranho.ok());
    EXPECT_TRUE(comArquivoEstranho.erro().contains("leia-me.xml")) << comArquivoEstranho.erro().toStdString();

    QFile::remove(pasta.filePath("edoc/leia-me.xml"));
    grava("cenario.json", "{ não é json");
    SimuladorServicos comJsonInvalido(pasta.path());
    EXPECT_FALSE(comJsonInvalido.ok());
    EXPECT_TRUE(comJsonInvalido.erro().contains("cenario.json")) << comJsonInvalido.erro().toStdString();
}

// The trip-monitoring answers: the query string plays no part in the match, the demo's
// Ravex routes and per-route orders come from its files, and when several answers match
// a path the most specific one answers, whichever was defined first.
TEST(SimuladorServicos, RespostasDeMonitoramentoPeloCaminhoMaisEspecifico)
{
    const QDir pasta(QStringLiteral(ROT_SOURCE_DIR "/hostsim/services/cenarios/demo"));
    SimuladorServicos sim(pasta.path());
    ASSERT_TRUE(sim.ok()) << sim.erro().toStdString();
    HttpRequest token;
    token.method = "POST";
    token.url = QUrl(sim.base("ravex") + "/ravex/api/token");
    token.body = "username=integracao%40centralgoiana.com.br&password=ravex-demo&grant_type=password";
    token.setHeader("Content-Type", "application/x-www-form-urlencoded");
    const HttpReply obtido = executa(token);
    ASSERT_EQ(obtido.status, 200) << obtido.body.toStdString();
    const QString acesso = QJsonDocument::fromJson(obtido.body).object().value("access_token").toString();
    const auto get = [&](const QString& caminho, const ValoresConsulta& consulta = {}) {
        HttpRequest r;
        r.method = "GET";
        r.url = montaUrl(sim.base("ravex") + caminho, consulta);
        r.auth = HttpAuth::Bearer;
        r.token = acesso;
        return executa(r);
    };
    const auto arquivo = [&](const QString& nome) {
        QFile f(pasta.filePath("ravex/" + nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    };

    const HttpReply rotas = get("/ravex/api/roteirizacao/rotas",
        { { "pDataInicial", "2026-03-10T11:00:00.000Z" }, { "pDataFinal", "2026-03-11T11:00:00.000Z" } });
    EXPECT_EQ(rotas.status, 200);
    EXPECT_EQ(rotas.body, arquivo("rotas.json"));
    EXPECT_EQ(get("/ravex/api/roteirizacao/rotas/rota-9102/itens").body, arquivo("itens-rota-9102.json"));

    // A pattern given after the scenario's exact paths, and exact paths after a pattern.
    sim.defineRespostaMonitoramento(
        "ravex", "GET", "/ravex/api/roteirizacao/rotas/:id/itens", 200, R"({"rota":"{{id}}"})");
    sim.defineRespostaMonitoramento("ravex", "GET", "/ravex/api/:a/fixo", 200, R"({"de":"a"})");
    sim.defineRespostaMonitoramento("ravex", "GET", "/ravex/api/x/:b", 200, R"({"de":"b {{b}}"})");
    sim.defineRespostaMonitoramento("ravex", "GET", "/ravex/api/x/y", 200, R"({"de":"y"})");
    const struct {
        const char* caminho;
        QByteArray corpo;
    } casos[] = {
        { "/ravex/api/roteirizacao/rotas/rota-9101/itens", arquivo("itens-rota-9101.json") },
        { "/ravex/api/roteirizacao/rotas/R7/itens", R"({"rota":"R7"})" },
        { "/ravex/api/x/fixo", R"({"de":"b fixo"})" }, // "x" fixed beats ":a" before "fixo" is reached
        { "/ravex/api/z/fixo", R"({"de":"a"})" },
        { "/ravex/api/x/y", R"({"de":"y"})" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(get(c.caminho).body, c.corpo) << c.caminho;

    // Answers of control calls forgotten: their paths answer nothing any more.
    sim.limpaRespostasMonitoramento("ravex");
    EXPECT_EQ(get("/ravex/api/x/y").status, 404);
    EXPECT_EQ(get("/ravex/api/roteirizacao/rotas/rota-9101/itens").body, arquivo("itens-rota-9101.json"));
}
