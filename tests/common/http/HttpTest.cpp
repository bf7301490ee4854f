// The HTTP layer against a real server on loopback.
#include "common/Error.h"
#include "common/http/HttpExchange.h"
#include "common/http/Segredos.h"
#include "common/http/UrlConsulta.h"
#include "support/http/ServidorTeste.h"

#include <gtest/gtest.h>
#include <QSslCertificate>
#include <QSslConfiguration>

using namespace rot;
using namespace rot::http;
using rot::test::PedidoRecebido;
using rot::test::RespostaTeste;
using rot::test::ServidorTeste;

namespace
{

QUrl em(const ServidorTeste& s, const QString& caminho)
{
    return QUrl(s.base() + caminho);
}

HttpRequest get(const QUrl& url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

// The rot::Error an exchange throws; fails the test when it returns instead.
Error erroDe(const HttpRequest& r)
{
    try {
        executa(r);
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << r.url.toString().toStdString();
    return Error({});
}

// Routes of the server most tests use.
RespostaTeste rotas(const PedidoRecebido& p)
{
    if (p.target == "/eco")
        return { 200, "OK", { { "X-Resposta", "sim" }, { "Content-Type", "text/plain; charset=utf-8" } },
            "recebi " + p.method + ": " + p.body };
    if (p.target == "/antigo")
        return { 302, "Found", { { "Location", "/novo" } }, {} };
    if (p.target == "/novo")
        return { 200, "OK", {}, "novo" };
    if (p.target.startsWith("/laco")) { // /laco<loop>/<step> -> the next step
        const qsizetype barra = p.target.lastIndexOf('/');
        const QByteArray proximo
            = p.target.left(barra + 1) + QByteArray::number(p.target.mid(barra + 1).toInt() + 1);
        return { 302, "Found", { { "Location", proximo } }, {} };
    }
    if (p.target.startsWith("/lento"))
        return { 200, "OK", {}, "tarde", 3000 };
    if (p.target.startsWith("/status/")) {
        const int status = p.target.mid(8).toInt();
        return { status, "Motivo", {}, "corpo do erro" };
    }
    return { 404, "Not Found", {}, {} };
}

} // namespace

TEST(HttpTroca, GetEPostLevamCabecalhosECorpo)
{
    ServidorTeste servidor(rotas);

    HttpRequest r = get(em(servidor, "/eco"));
    r.setHeader("X-Pedido", "42");
    HttpReply resposta = executa(r);
    EXPECT_EQ(resposta.status, 200);
    EXPECT_EQ(resposta.header("x-resposta"), "sim");
    EXPECT_EQ(resposta.body, "recebi GET: ");
    EXPECT_EQ(resposta.finalUrl, r.url);
    EXPECT_GE(resposta.elapsedMs, 0);

    r.method = "POST";
    r.body = "{\"pedido\":\"São Paulo\"}";
    r.setHeader("Content-Type", "application/json");
    resposta = executa(r);
    EXPECT_EQ(resposta.body, "recebi POST: " + r.body);

    const auto pedidos = servidor.pedidos();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].method, "GET");
    EXPECT_EQ(pedidos[0].header("X-Pedido"), "42");
    EXPECT_EQ(pedidos[1].method, "POST");
    EXPECT_EQ(pedidos[1].header("Content-Type"), "application/json");
    EXPECT_EQ(pedidos[1].body, r.body);
}

TEST(HttpTroca, StatusHttpVoltamNaRespostaEExigeSucessoRecusaOsQueNaoSao2xx)
{
    ServidorTeste servidor(rotas);
    const struct {
        int status;
        bool sucesso;
    } casos[] = { { 200, true }, { 204, true }, { 400, false }, { 401, false }, { 404, false },
        { 500, false }, { 503, false } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        const HttpReply resposta = executa(get(em(servidor, QStringLiteral("/status/%1").arg(c.status))));
        EXPECT_EQ(resposta.status, c.status);
        if (c.sucesso) {
            EXPECT_NO_THROW(exigeSucesso(resposta));
            continue;
        }
        EXPECT_EQ(resposta.body, "corpo do erro");
        try {
            exigeSucesso(resposta);
            ADD_FAILURE() << "a non-2xx reply passed";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("HTTP %1").arg(c.status))) << e.what();
            EXPECT_TRUE(e.message().contains(servidor.base() + QStringLiteral("/status/"))) << e.what();
        }
    }
}

TEST(HttpTroca, RedirecionamentoSeguidoOuDevolvido)
{
    ServidorTeste servidor(rotas);
    HttpRequest r = get(em(servidor, "/antigo"));
    HttpReply resposta = executa(r);
    EXPECT_EQ(resposta.status, 200);
    EXPECT_EQ(resposta.body, "novo");
    EXPECT_EQ(resposta.finalUrl, em(servidor, "/novo"));

    r.followRedirects = false;
    resposta = executa(r);
    EXPECT_EQ(resposta.status, 302);
    EXPECT_EQ(resposta.header("Location"), "/novo");
}

TEST(HttpTroca, CredenciaisNaoSeguemRedirecionamentoParaOutraOrigem)
{
    ServidorTeste outro([](const PedidoRecebido&) { return RespostaTeste { 200, "OK", {}, "outro" }; });
    const QByteArray destino = (outro.base() + "/alvo").toLatin1();
    ServidorTeste servidor([&](const PedidoRecebido&) {
        return RespostaTeste { 302, "Found", { { "Location", destino } }, {} };
    });

    HttpRequest r = get(em(servidor, "/desvio"));
    EXPECT_EQ(executa(r).body, "outro"); // without credentials it goes on
    ASSERT_EQ(outro.pedidos().size(), 1);

    r.auth = HttpAuth::Bearer;
    r.token = "tok-secreto";
    const Error e = erroDe(r);
    EXPECT_TRUE(e.message().contains("redirecionamento recusado")) << e.what();
    EXPECT_EQ(outro.pedidos().size(), 1);
}

// A body with a secret (a login form, a password in JSON) behind a 307, which resends the
// body: the other server receives nothing; the same origin still works.
TEST(HttpTroca, CorpoComSegredoNaoSegueRedirecionamentoParaOutraOrigem)
{
    ServidorTeste outro([](const PedidoRecebido&) { return RespostaTeste { 200, "OK", {}, "outro" }; });
    const QByteArray destino = (outro.base() + "/token").toLatin1();
    ServidorTeste servidor([&](const PedidoRecebido& p) {
        if (p.target == "/local")
            return RespostaTeste { 200, "OK", {}, "local" };
        if (p.target == "/mesma")
            return RespostaTeste { 307, "Temporary Redirect", { { "Location", "/local" } }, {} };
        return RespostaTeste { 307, "Temporary Redirect", { { "Location", destino } }, {} };
    });
    const struct {
        const char* nome;
        QByteArray tipo;
        QByteArray corpo;
    } casos[] = {
        { "form", "application/x-www-form-urlencoded",
            "username=conta%40empresa.com&password=Senha-Secreta&grant_type=password" },
        { "json", "application/json", R"({"operationCode":"OP","userCode":"u","uuid":"uuid-secreto"})" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        HttpRequest r;
        r.method = "POST";
        r.url = em(servidor, "/desvio");
        r.setHeader("Content-Type", c.tipo);
        r.body = c.corpo;
        r.bodyCarriesSecret = true;
        const Error e = erroDe(r);
        EXPECT_TRUE(e.message().contains("redirecionamento recusado")) << e.what();
        EXPECT_TRUE(outro.pedidos().isEmpty());

        r.url = em(servidor, "/mesma");
        const HttpReply resposta = executa(r);
        EXPECT_EQ(resposta.status, 200);
        EXPECT_EQ(resposta.body, "local");
    }
    // A body without a secret still follows to the other server, body and all.
    HttpRequest r;
    r.method = "POST";
    r.url = em(servidor, "/desvio");
    r.body = "pagina=2";
    EXPECT_EQ(executa(r).body, "outro");
    ASSERT_EQ(outro.pedidos().size(), 1);
    EXPECT_EQ(outro.pedidos()[0].body, "pagina=2");
}

TEST(HttpTroca, FalhasDeRedeSaoErrosComEnderecoECausa)
{
    ServidorTeste servidor(rotas);
    const QString fechada = QStringLiteral("http://127.0.0.1:%1/x").arg(rot::test::portaFechada());
    const struct {
        const char* nome;
        QUrl url;
        int timeoutMs;
        int maxRedirects;
        QString causa;
    } casos[] = {
        { "time-out", em(servidor, "/lento"), 300, 10, "tempo esgotado: sem resposta em 300 ms" },
        { "connection refused", QUrl(fechada), 5000, 10, "conexão recusada" },
        { "redirect loop", em(servidor, "/lacoA/0"), 5000, 4, "redirecionamentos demais (mais de 4)" },
        { "redirect loop, one allowed", em(servidor, "/lacoB/0"), 5000, 1,
            "redirecionamentos demais (mais de 1)" },
        { "redirect, none allowed", em(servidor, "/antigo"), 5000, 0,
            "redirecionamentos demais (mais de 0)" },
        { "no host", QUrl("http:///sem-servidor"), 5000, 10, "endereço inválido" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        HttpRequest r = get(c.url);
        r.timeoutMs = c.timeoutMs;
        r.maxRedirects = c.maxRedirects;
        const Error e = erroDe(r);
        EXPECT_TRUE(e.message().contains(c.causa)) << e.what();
        EXPECT_TRUE(e.message().contains(c.url.toString())) << e.what();
        EXPECT_TRUE(e.context().startsWith("GET ")) << e.context().toStdString();
    }
    // The loops stopped at their limits (steps 4 and 1 reached, never the next); the
    // redirect none was allowed was never followed.
    QList<QByteArray> alvos;
    for (const auto& p : servidor.pedidos())
        alvos << p.target;
    EXPECT_TRUE(alvos.contains("/lacoA/4"));
    EXPECT_FALSE(alvos.contains("/lacoA/5"));
    EXPECT_TRUE(alvos.contains("/lacoB/1"));
    EXPECT_FALSE(alvos.contains("/lacoB/2"));
    EXPECT_FALSE(alvos.contains("/novo"));
}

TEST(HttpTroca, CertificadoAutoassinadoERecusado)
{
    rot::test::CertificadoAutoassinado certificado;
    if (!certificado.ok())
        GTEST_SKIP() << "no self-signed certificate for the TLS server: " << certificado.erro().toStdString();
    ServidorTeste servidor(rotas, certificado.certificado(), certificado.chave());
    ASSERT_TRUE(servidor.base().startsWith("https://"));

    const Error e = erroDe(get(em(servidor, "/eco")));
    EXPECT_TRUE(e.message().contains("falha de TLS")) << e.what();
    EXPECT_TRUE(e.message().contains(servidor.base())) << e.what();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

namespace
{

// The authority's certificate trusted by every exchange while it lives (the default TLS
// configuration), as an installation would trust its company's own authority.
class ConfiancaNaAutoridade
{
public:
    explicit ConfiancaNaAutoridade(const QString& certificado)
        : anterior_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration conf = anterior_;
        conf.addCaCertificates(QSslCertificate::fromPath(certificado));
        QSslConfiguration::setDefaultConfiguration(conf);
    }
    ~ConfiancaNaAutoridade() { QSslConfiguration::setDefaultConfiguration(anterior_); }

private:
    QSslConfiguration anterior_;
};

} // namespace

TEST(HttpTroca, CertificadoDeAutoridadeConfiavelAceitoSoParaOSeuEndereco)
{
    rot::test::AutoridadeCertificadoraTeste autoridade;
    const auto local = autoridade.emite("local", "IP:127.0.0.1");
    const auto outroNome = autoridade.emite("outro", "DNS:outro.exemplo");
    if (!autoridade.ok())
        GTEST_SKIP() << "no private certificate authority: " << autoridade.erro().toStdString();
    ServidorTeste servidor(rotas, local.certificado, local.chave);
    ServidorTeste outro(rotas, outroNome.certificado, outroNome.chave);

    // Not trusted yet: refused.
    EXPECT_TRUE(erroDe(get(em(servidor, "/eco"))).message().contains("falha de TLS"));
    {
        ConfiancaNaAutoridade confianca(autoridade.certificado());
        const HttpReply resposta = executa(get(em(servidor, "/eco")));
        EXPECT_EQ(resposta.status, 200);
        EXPECT_EQ(resposta.body, "recebi GET: ");
        // Signed by the trusted authority, but for another host name.
        const Error e = erroDe(get(em(outro, "/eco")));
        EXPECT_TRUE(e.message().contains("falha de TLS")) << e.what();
        EXPECT_TRUE(e.message().contains(outro.base())) << e.what();
        EXPECT_TRUE(outro.pedidos().isEmpty());
    }
    // The trust ended with the test's scope.
    EXPECT_TRUE(erroDe(get(em(servidor, "/eco"))).message().contains("falha de TLS"));
    EXPECT_EQ(servidor.pedidos().size(), 1);
}

TEST(HttpTroca, AutenticacaoChegaAoServidorNoCabecalho)
{
    ServidorTeste servidor(rotas);
    const struct {
        HttpAuth auth;
        QByteArray esperado;
    } casos[] = {
        { HttpAuth::None, {} },
        { HttpAuth::Basic, "Basic " + QByteArray("usuária:s3nh@:x").toBase64() },
        { HttpAuth::Bearer, "Bearer abc.def-ghi" },
    };
    for (const auto& c : casos) {
        HttpRequest r = get(em(servidor, "/eco"));
        r.auth = c.auth;
        r.user = QStringLiteral("usuária");
        r.password = QStringLiteral("s3nh@:x");
        r.token = QStringLiteral("abc.def-ghi");
        executa(r);
        EXPECT_EQ(servidor.pedidos().constLast().header("Authorization"), c.esperado);
    }
}

TEST(HttpSegredos, MascaradosEmCadaCopiaRegistrada)
{
    const QStringList segredos = { "Pw-URL", "S3nhaQ", "K3yQ", "T0kQ", "Pw-basica", "T0k-bearer", "Cab-Auth",
        "Cab-Api", "Biscoito", "CorpoSenha", "CorpoToken", "XmlSenha" };
    HttpRequest r;
    r.method = "POST";
    r.url = QUrl("http://ana:Pw-URL@127.0.0.1:1/api?usuario=ana&Senha=S3nhaQ&apiKey=K3yQ&access_token=T0kQ");
    r.auth = HttpAuth::Basic;
    r.user = "ana";
    r.password = "Pw-basica";
    r.token = "T0k-bearer";
    r.headers = { { "Authorization", "Cab-Auth" }, { "X-Api-Key", "Cab-Api" }, { "Cookie", "Biscoito" },
        { "Accept", "json" } };
    r.body = R"({"usuario":"ana","dados":[{"senha":"CorpoSenha","accessToken":"CorpoToken"}]})";

    HttpReply resposta;
    resposta.status = 200;
    resposta.finalUrl = r.url;
    resposta.headers = { { "Set-Cookie", "sessao=Biscoito" }, { "Location", "/x?token=T0kQ&pagina=2" } };
    resposta.body = "<soap:Envelope><soap:Body><login><ns:senha tipo=\"x\">XmlSenha</ns:senha>"
                    "<usuario>ana</usuario></login></soap:Body></soap:Envelope>";

    const QString copias[] = { descreve(r), descreve(resposta) };
    for (const QString& copia : copias) {
        for (const QString& segredo : segredos)
            EXPECT_FALSE(copia.contains(segredo)) << segredo.toStdString() << " in " << copia.toStdString();
        EXPECT_TRUE(copia.contains("****")) << copia.toStdString();
        EXPECT_TRUE(copia.contains("ana")) << copia.toStdString(); // what is not secret stays
    }
    EXPECT_TRUE(copias[0].contains("usuario=ana&Senha=****&apiKey=****&access_token=****"))
        << copias[0].toStdString();
    EXPECT_TRUE(copias[0].contains("Accept: json"));
    EXPECT_TRUE(copias[1].contains("pagina=2"));
    // The original is untouched: the masked copy is a copy.
    EXPECT_EQ(r.password, "Pw-basica");
}

TEST(HttpSegredos, CorposDeFormularioJsonEXml)
{
    const struct {
        QByteArray corpo;
        QByteArray mascarado;
    } casos[] = {
        { "usuario=ana&senha=abc%26d&apikey=k", "usuario=ana&senha=****&apikey=****" },
        { R"({"login":"ana","password":"abc","n":1})", R"({"login":"ana","n":1,"password":"****"})" },
        { "<a><Token>abc</Token><b>1</b></a>", "<a><Token>****</Token><b>1</b></a>" },
        { "texto livre com senha=abc no meio", "texto livre com senha=abc no meio" },
        // Nothing to mask: the body exactly as sent, spacing and key order kept.
        { R"({ "z": 1,  "a": [ "x" ] })", R"({ "z": 1,  "a": [ "x" ] })" },
        { R"([{"idRoute":"R1","uuid":"3f2b-8c1e"}])", R"([{"idRoute":"R1","uuid":"****"}])" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(mascaraCorpo(c.corpo), c.mascarado);
}

TEST(HttpSegredos, TextosDeErroSemSegredos)
{
    ServidorTeste servidor(rotas);
    const QString consulta = QStringLiteral("?cnpj=1&senha=Segredo1&token=Segredo2");
    const QUrl urls[] = {
        QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(rot::test::portaFechada()) + consulta),
        QUrl(servidor.base() + "/lento" + consulta),
    };
    QList<Error> erros;
    for (const QUrl& url : urls) {
        HttpRequest r = get(url);
        r.timeoutMs = 300;
        r.auth = HttpAuth::Basic;
        r.user = "ana";
        r.password = "Segredo3";
        erros << erroDe(r);
    }
    HttpReply negada;
    negada.status = 401;
    negada.finalUrl = urls[0];
    try {
        exigeSucesso(negada);
    } catch (const Error& e) {
        erros << e;
    }
    ASSERT_EQ(erros.size(), 3);
    for (const Error& e : erros) {
        const QString texto = e.message() + e.context() + QString::fromUtf8(e.what());
        for (const char* segredo : { "Segredo1", "Segredo2", "Segredo3" })
            EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
        EXPECT_TRUE(texto.contains("cnpj=1&senha=****&token=****")) << texto.toStdString();
    }
}

TEST(HttpUrl, ValoresCodificadosChegamIntactos)
{
    const struct {
        QString valor;
        QByteArray codificado;
    } casos[] = {
        { "1+1", "1%2B1" },
        { "a&b=c", "a%26b%3Dc" },
        { QStringLiteral("São Paulo"), "S%C3%A3o%20Paulo" },
        { "50%/#?", "50%25%2F%23%3F" },
        { "", "" },
    };
    ServidorTeste servidor(rotas);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        const QUrl url
            = montaUrl(servidor.base() + "/eco?fixo=1", { { "valor", c.valor }, { "outro", "x" } });
        const QByteArray alvo = "/eco?fixo=1&valor=" + c.codificado + "&outro=x";
        EXPECT_EQ(url.toEncoded(), servidor.base().toLatin1() + alvo);
        HttpRequest r = get(url);
        r.followRedirects = false;
        executa(r);
        EXPECT_EQ(servidor.pedidos().constLast().target, alvo);
    }
}
