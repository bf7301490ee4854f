// Visilog's route service client: the envelope it sends (byte for byte), the "T" rule,
// faults and replies it refuses; against the simulated service and, for the parser, on
// its own.
#include "CaminhosTeste.h"
#include "common/Error.h"
#include "import/visilog/EnvelopeSoap.h"
#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <QFile>

using namespace rot;
using namespace rot::test;

namespace
{

const QString kCaminho = QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx");

class ClienteVisilog : public DatabaseTest
{
protected:
    static void SetUpTestSuite() { simulador_ = std::make_unique<SimuladorServicos>(); }
    static void TearDownTestSuite() { simulador_.reset(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(simulador_->ok()) << simulador_->erro().toStdString();
        simulador_->reinicia();
        simulador_->defineCredenciaisVisilog(QStringLiteral("transp"), QStringLiteral("s\"enh@"));
    }
    Result parametros(const QString& senha = QStringLiteral("s\"enh@"))
    {
        return db().exec(
            QStringLiteral("SELECT CAST(:senha AS text) AS SENHA_WS_VISILOG, 'transp' AS USUARIO_WS_VISILOG"),
            { { "senha", senha } });
    }
    QString busca(const Result& p)
    {
        return visilog::BuscaRotasVisilog(p, QStringLiteral("01/12/2026"), QStringLiteral("15/12/2026"),
            simulador_->base(QStringLiteral("visilog")) + kCaminho);
    }
    static std::unique_ptr<SimuladorServicos> simulador_;
};

std::unique_ptr<SimuladorServicos> ClienteVisilog::simulador_;

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(sem erro)");
}

} // namespace

TEST_F(ClienteVisilog, SendsTheEnvelopeTheServiceExpects)
{
    simulador_->defineRotasVisilog("T[]");
    EXPECT_EQ(busca(parametros()), "[]");
    const auto reqs = simulador_->requisicoes(QStringLiteral("visilog"));
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].metodo, "POST");
    EXPECT_EQ(reqs[0].caminho, kCaminho);
    EXPECT_EQ(reqs[0].cabecalhos.value("soapaction"), "\"http://tempuri.org/getRotasPer\"");
    EXPECT_EQ(reqs[0].cabecalhos.value("content-type"), "text/xml; charset=utf-8");
    QFile esperado(QStringLiteral(ROT_SOURCE_DIR "/tests/fixtures/visilog/getRotasPer.xml"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_EQ(reqs[0].corpo, esperado.readAll());
}

TEST_F(ClienteVisilog, LeadingTRule)
{
    struct Caso {
        QByteArray resposta;
        const char* resultado;
    } casos[] = {
        { "T[]", "[]" },
        { "[]", "[]" },
        { "T", "" },
        { "T[{\"ROT_PLACA\":\"ABC-1234\"}]", "[{\"ROT_PLACA\":\"ABC-1234\"}]" },
        { "texto qualquer", "texto qualquer" },
    };
    for (const Caso& c : casos) {
        simulador_->defineRotasVisilog(c.resposta);
        EXPECT_EQ(busca(parametros()), QString::fromUtf8(c.resultado)) << c.resposta.constData();
    }
    // Credentials the service does not know: its own answer, which is not a list.
    EXPECT_TRUE(busca(parametros(QStringLiteral("outra"))).startsWith(u'F'));
}

TEST_F(ClienteVisilog, FaultsAndTransportErrorsReachTheCallerWithoutThePassword)
{
    simulador_->defineFalhaVisilog(QStringLiteral("Lote inválido para a senha s\"enh@"));
    const QString falha = erroDe([&] { busca(parametros()); });
    EXPECT_TRUE(falha.startsWith(QStringLiteral("O serviço respondeu com uma falha SOAP: Lote inválido")))
        << falha.toStdString();
    EXPECT_FALSE(falha.contains(QStringLiteral("s\"enh@"))) << falha.toStdString();
    simulador_->defineFalhaVisilog({});

    simulador_->defineModo(QStringLiteral("visilog"), SimuladorServicos::Modo::Lixo);
    EXPECT_TRUE(
        erroDe([&] { busca(parametros()); }).contains(QStringLiteral("não é um envelope SOAP válido")));
    simulador_->defineModo(QStringLiteral("visilog"), SimuladorServicos::Modo::Recusar);
    EXPECT_TRUE(erroDe([&] { busca(parametros()); }).contains(QStringLiteral("127.0.0.1")));
    simulador_->defineModo(QStringLiteral("visilog"), SimuladorServicos::Modo::Normal);

    EXPECT_TRUE(
        erroDe([] { visilog::GetVisiLog_Rotas_PRO_WSSoap(false, QString()); }).contains("VISILOG_URL"));
}

// The reply parser on its own: no document type, no entity, a fault's text, the result.
TEST(EnvelopeSoap, RepliesItReadsAndRefuses)
{
    const auto le = [](const char* xml) {
        return erroDe([xml] { soap::leResultado("http://tempuri.org/", "getRotasPer", QByteArray(xml)); });
    };
    const char* cabeca
        = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
    EXPECT_EQ(soap::leResultado("http://tempuri.org/", "getRotasPer",
                  QByteArray(cabeca)
                      + "<getRotasPerResponse xmlns=\"http://tempuri.org/\"><getRotasPerResult>"
                        "T[{&quot;a&quot;:1}]</getRotasPerResult></getRotasPerResponse></soap:Body></"
                        "soap:Envelope>"),
        "T[{\"a\":1}]");
    EXPECT_TRUE(
        le("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>")
            .contains("DTD"));
    EXPECT_TRUE(
        le("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<getRotasPerResponse xmlns=\"http://tempuri.org/\"><getRotasPerResult>&e;</getRotasPerResult>"
           "</getRotasPerResponse></soap:Body></soap:Envelope>")
            .contains("válido"));
    EXPECT_TRUE(le(
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
        "<faultcode>soap:Server</faultcode><faultstring>Data inválida</faultstring></soap:Fault></soap:Body>"
        "</soap:Envelope>")
                    .endsWith("Data inválida"));
    EXPECT_TRUE(le("<soap:Envelope "
                   "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/></soap:Envelope>")
                    .contains("não traz o resultado"));
}
