// The vehicle load to Ravex ("Envia Carga"): the vehicle type, the owner's lookup as a
// carrier and the vehicle, each sent only when Ravex has no id for it, with the bodies,
// ids, lines and log rows of each step, and the refusals that end the load.
#include "monitoring/CenarioRavex.h"

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

namespace
{

// A 404 carrying this body means the carrier does not exist at Ravex. The load then goes on to
// send the vehicle with an empty transportadoraId. The 401, the 500 and the 200 without JSON used
// further down end the load instead.
const QByteArray kNaoEncontrada = R"({"success":false,"message":"Transportadora não encontrada"})";

// The body the load sends for vehicle 10 once its type has Ravex id `tipo`: weight and
// tare with a point, so the volume too (one separator per body).
QByteArray veiculo10(const char* transportadora, const char* tipo)
{
    // The arguments are spliced in as they are, so veiculo10("", "TV-1") yields
    // "transportadoraId":"" followed by "tipoVeiculoId":"TV-1". The key order matters because the
    // tests compare the whole body as text.
    return QByteArray(R"({"transportadoraId":")") + transportadora + R"(","tipoVeiculoId":")" + tipo
        + R"(","frota":"PAT-10","placa":"ABC1D23","peso":"6000.5","cubagem":"16.5","tara":"1234.5",)"
          R"("eixos":"2","spot":false,"estrangeiro":false})";
}

} // namespace

class CadastrosRavex : public RavexTest
{
protected:
    // The base goes first because frotaRavex writes through db(), which the base fixture prepares.
    void SetUp() override
    {
        RavexTest::SetUp();
        frotaRavex(db());
    }
    // "Envia Carga" for one vehicle of company 1 (layout X).
    bool enviaCarga(qlonglong veiculo)
    {
        // The engine is built once and kept, so a second enviaCarga in the same test runs on the
        // same object. A test that needs a fresh engine must reset motor_ first.
        if (!motor_)
            motor("X");
        motor_->vCodigoVeiculo = veiculo;
        return motor_->btnEnviaCargaClick();
    }
};

// Runs the whole chain twice for vehicle 10. The first load must store the type's and the
// vehicle's ids, and the second must find them and leave out both POSTs.
TEST_F(CadastrosRavex, SendsTypeAndVehicleThenSkipsWhatIsRegistered)
{
    responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
    responde("GET", "/transportadoras/documento/:doc", 404, kNaoEncontrada);
    responde("POST", "/veiculos", 200, R"({"success":true,"data":"VE-9"})");
    ASSERT_TRUE(enviaCarga(10)) << saida.texto().toStdString();

    auto r = chamadas();
    // One request each for the type, the owner's lookup and the vehicle. The token request is not
    // counted here, although it leaves the first row in the log below.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].metodo, "POST");
    EXPECT_EQ(r[0].caminho, "/ravex/api/tipos-veiculo");
    // The type's name and capacities as the ERP reads them; its tare is the largest of its vehicles.
    EXPECT_EQ(r[0].corpo,
        R"({"nome":"Toco Baú","peso":"6000,5","cubagem":"16,5","tara":"1500,75","descricao":"","ehCavalo":false})");
    EXPECT_EQ(r[1].metodo, "GET");
    EXPECT_EQ(r[1].caminho, "/ravex/api/transportadoras/documento/12.345.678/0001-90");
    EXPECT_EQ(r[1].corpo, "{}");
    EXPECT_EQ(r[2].caminho, "/ravex/api/veiculos");
    // The owner was not found, so its id goes out empty, while the type id TV-1 is the one
    // answered moments earlier in this same load.
    EXPECT_EQ(r[2].corpo, veiculo10("", "TV-1"));

    EXPECT_EQ(valor("NORAX_FRO.TIPO_FROTA", "ID_INTEGRACAO_RAVEX", "CODIGO_TIPO", 7), QStringLiteral("TV-1"));
    EXPECT_EQ(valor("NORAX_FRO.EQUIPAMENTO", "ID_INTEGRACAO_RAVEX", "CODIGO_EQUIPAMENTO", 10),
        QStringLiteral("VE-9"));
    // A failed lookup stores nothing for the owner, which is why the second load asks for it
    // again.
    EXPECT_TRUE(valor("NORAX_FRO.PROPRIETARIO", "ID_INTEGRACAO_RAVEX", "CODIGO_PROPRIETARIO", 5).isNull());
    EXPECT_EQ(linhas(saida, CorLog::Verde),
        (QStringList { "Tipo Veículo enviado com sucesso...", "Veículo enviado com sucesso..." }));
    EXPECT_EQ(linhas(saida, CorLog::Destaque), QStringList { "Transportadora não localizada" });
    EXPECT_TRUE(linhas(saida, CorLog::Vermelho).isEmpty());
    const Result log = linhasLog();
    QStringList legendas;
    for (int i = 0; i < log.rowCount(); ++i)
        legendas << log.value(i, "IDENTIFICADOR").toString() + u'|' + log.value(i, "CHAVE").toString();
    // Rows come in the order they were written. A row whose step got an id has that id as its key;
    // the lookup that found nothing has the owner's own code, 5.
    EXPECT_EQ(legendas,
        (QStringList { "Atualização Token INCLUSÃO|500", "Envio de Tipo Veículo Concluído INCLUSÃO|TV-1",
            "Transportadora não localizada INCLUSÃO|5", "VE-9 INCLUSÃO|VE-9" }));

    // Again: the type and the vehicle have their ids; only the owner is looked up.
    saida = {};
    // The answers registered above still apply, and saida was emptied so that only this load's
    // lines are compared.
    ASSERT_TRUE(enviaCarga(10));
    r = chamadas();
    // chamadas() gives only the requests made since it was last read, so the first load's three
    // are not in this count.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].metodo, "GET");
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        (QStringList { "Transportadora não localizada", "Veículo ABC1D23 já está integrado com Ravex" }));
}

// Covers the two owner cases that differ from a plain "not found": one with nothing to look up and
// one already known as a carrier. All three answers are registered beforehand, so a missing
// request means the load chose not to make it.
TEST_F(CadastrosRavex, OwnerDocumentDecidesTheLookupAndTheSend)
{
    responde("POST", "/veiculos", 200, R"({"success":true,"data":"VE-12"})");
    responde("GET", "/transportadoras/documento/:doc", 200,
        R"({"success":true,"data":{"id":"TR-77","nome":"Serra Azul"}})");
    responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");

    // Owner without a document: no lookup, the type already at Ravex, the vehicle sent.
    ASSERT_TRUE(enviaCarga(12));
    auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    // The type id is TV-8, already stored, and not the TV-1 that a new registration would have
    // been given. Whole quantities go out without decimals, as in "3000".
    EXPECT_EQ(r[0].corpo,
        R"({"transportadoraId":"","tipoVeiculoId":"TV-8","frota":"PAT-12","placa":"GHI7J89","peso":"3000",)"
        R"("cubagem":"12","tara":"2900","eixos":"3","spot":false,"estrangeiro":false})");
    EXPECT_EQ(valor("NORAX_FRO.EQUIPAMENTO", "ID_INTEGRACAO_RAVEX", "CODIGO_EQUIPAMENTO", 12),
        QStringLiteral("VE-12"));

    // Owner found at Ravex as a carrier: its id stored, the carrier's vehicle not sent.
    saida = {};
    ASSERT_TRUE(enviaCarga(10));
    r = chamadas();
    // The type and the lookup only. An answer for POST /veiculos is registered, yet the load
    // succeeds without using it.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].caminho, "/ravex/api/tipos-veiculo");
    EXPECT_EQ(r[1].metodo, "GET");
    EXPECT_EQ(valor("NORAX_FRO.PROPRIETARIO", "ID_INTEGRACAO_RAVEX", "CODIGO_PROPRIETARIO", 5),
        QStringLiteral("TR-77"));
    EXPECT_TRUE(valor("NORAX_FRO.EQUIPAMENTO", "ID_INTEGRACAO_RAVEX", "CODIGO_EQUIPAMENTO", 10).isNull());
    EXPECT_TRUE(linhas(saida, CorLog::Verde).contains("Atualização Transportadora enviado com sucesso..."));
    // The last row is the lookup's, captioned with the carrier's id, as no vehicle step follows
    // it.
    EXPECT_EQ(
        linhasLog().value(linhasLog().rowCount() - 1, "IDENTIFICADOR"), QStringLiteral("TR-77 INCLUSÃO"));
}

// Each case makes one step of the same load fail, then checks the result, the request count, the
// single red line and the last log row.
TEST_F(CadastrosRavex, RefusalsEndTheLoadWithTheirRedLine)
{
    struct Caso {
        const char* nome;
        // Kept as a function so that the answers are registered inside the loop, after those of
        // the case before have been cleared.
        std::function<void()> prepara;
        QString vermelha; // the red line
        // Stored without the " INCLUSÃO" ending, which the comparison in the loop adds.
        QString legenda; // the failure row's caption
        int requisicoes; // the load's requests
    };
    const Caso casos[] = {
        { "type refused",
            [&] {
                responde("POST", "/tipos-veiculo", 400, R"({"message":"Nome obrigatório","success":false})");
            },
            QStringLiteral(
                "Atenção! Falha no Envio do Tipo Veículo - {\"message\":\"Nome obrigatório\",\"success\":"
                "false}, verifique no console de integração"),
            QStringLiteral("Envio de Tipo Veículo Pendente"), 1 },
        { "lookup answered with no JSON",
            [&] {
                // With status 200 the red line quotes the body alone. The HTTP status is spelled
                // out only in the cases where an error status comes without JSON.
                responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
                responde("GET", "/transportadoras/documento/:doc", 200, "<html>manutenção</html>");
            },
            QStringLiteral(
                "Atenção! Falha na Consulta da Transportadora - <html>manutenção</html>, verifique no "
                "console de integração"),
            QStringLiteral("Consulta de Transportadora Pendente"), 2 },
        // A lookup that cannot tell whether the carrier exists ends the load: registering
        // it again would make a second one at Ravex.
        { "lookup refused without a body",
            [&] {
                responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
                responde("GET", "/transportadoras/documento/:doc", 401, "");
            },
            QStringLiteral(
                "Atenção! Falha na Consulta da Transportadora - O serviço respondeu HTTP 401 (não "
                "autorizado) e a resposta não é um objeto JSON, verifique no console de integração"),
            QStringLiteral("Consulta de Transportadora Pendente"),
            3 }, // a 401 is asked again once, with a new token
        { "lookup with a server error page",
            [&] {
                // Unlike a 401, a 500 is not asked again: one type request plus one lookup makes
                // 2.
                responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
                responde("GET", "/transportadoras/documento/:doc", 500, "<html>erro</html>");
            },
            QStringLiteral(
                "Atenção! Falha na Consulta da Transportadora - O serviço respondeu HTTP 500 (erro "
                "interno do servidor) e a resposta não é um objeto JSON: <html>erro</html>, verifique "
                "no console de integração"),
            QStringLiteral("Consulta de Transportadora Pendente"), 2 },
        { "lookup refused in JSON",
            [&] {
                responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
                // The answer has success before message, but the red line expects message first:
                // the JSON is written out again from its parsed form, not copied.
                responde("GET", "/transportadoras/documento/:doc", 401,
                    R"({"success":false,"message":"Token expirado"})");
            },
            QStringLiteral("Atenção! Falha na Consulta da Transportadora - {\"message\":\"Token expirado\","
                           "\"success\":false}, verifique no console de integração"),
            QStringLiteral("Consulta de Transportadora Pendente"), 3 },
        { "vehicle accepted without an id",
            [&] {
                responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
                responde("GET", "/transportadoras/documento/:doc", 404, kNaoEncontrada);
                // A 200 with success true still counts as a failure when data is missing, since
                // there would be no id to store for the vehicle.
                responde("POST", "/veiculos", 200, R"({"success":true})");
            },
            QStringLiteral("Atenção! Falha no Envio do Veículo - {\"success\":true}, verifique no console de "
                           "integração"),
            QStringLiteral("Envio de Veículo Pendente"), 3 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Most cases get as far as storing TV-1 for the type. Without this the next load would
        // skip that request and every count would be one lower.
        db().exec("UPDATE NORAX_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = NULL WHERE CODIGO_TIPO = 7");
        // Leaves only this case's rows, so that the last one can be taken as its failure row.
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
        simulador().limpaRespostasMonitoramento("ravex");
        c.prepara();
        saida = {};
        // Makes enviaCarga build a new engine, so no state passes from one case to the next.
        motor_.reset();
        EXPECT_FALSE(enviaCarga(10));
        EXPECT_EQ(chamadas().size(), c.requisicoes);
        // A fatal check here leaves the whole test, so the cases after a mismatch do not run.
        ASSERT_EQ(linhas(saida, CorLog::Vermelho), QStringList { c.vermelha });
        EXPECT_TRUE(valor("NORAX_FRO.EQUIPAMENTO", "ID_INTEGRACAO_RAVEX", "CODIGO_EQUIPAMENTO", 10).isNull());
        const Result log = linhasLog();
        // Guards the rowCount() - 1 index used below against an empty log.
        ASSERT_GT(log.rowCount(), 0);
        EXPECT_EQ(log.value(log.rowCount() - 1, "IDENTIFICADOR"), c.legenda + QStringLiteral(" INCLUSÃO"));
        EXPECT_EQ(log.value(log.rowCount() - 1, "RESOLVE_INTEGRACAO").toInt(), 1);
    }
}

TEST_F(CadastrosRavex, AnotherMonitoringFamilySendsNothingAndSaysWhy)
{
    auto& m = motor("T");
    m.vCodigoVeiculo = 10;
    // Both the vehicle and the order are filled in, so each button has its input and the layout
    // alone explains the refusal.
    m.vSequencialPedido = 1;
    // Member pointers let both buttons go through the same checks on one engine.
    for (bool (MonitoramentoViagens::*botao)() :
        { &MonitoramentoViagens::btnEnviaCargaClick, &MonitoramentoViagens::btnEnviaPedidosClick }) {
        saida = {};
        // Cleared before each click; otherwise the second button would pass on the flag left by
        // the first.
        m.vErro = false;
        (m.*botao)();
        EXPECT_TRUE(m.vErro);
        EXPECT_EQ(linhas(saida, CorLog::Vermelho),
            QStringList {
                "Atenção, pedidos e veículos são enviados somente ao monitoramento Ravex. Verifique nos "
                "Parâmetros Comerciais, aba Sistema Monitoramento" });
    }
    EXPECT_TRUE(simulador().requisicoes("trafegus").isEmpty());
    EXPECT_TRUE(chamadas().isEmpty());
}
