// The Trafegus trip of a manifest against the simulator: the master-data lookups and
// creates, the trip's body, the status moves and a refused create that stops the send.
#include "monitoring/CenarioMonitoramento.h"
#include "monitoring/CenarioViagem.h"

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

namespace
{

const QString kApi = QStringLiteral("/ws_rest/public/api");

QStringList chamadas(const QList<SimuladorServicos::Requisicao>& rs)
{
    QStringList out;
    for (const auto& r : rs)
        out << QString::fromLatin1(r.metodo) + u' ' + r.caminho.mid(kApi.size());
    return out;
}

} // namespace

class ViagemTrafegus : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        cenarioViagem(db());
        // The vehicle and the assistant are known to Trafegus, the driver and the carrier
        // are not; creates and trip succeed.
        resposta("GET", "/veiculo/:placa", 200, R"({"codigo":"V-77","placa":"{{placa}}"})");
        resposta("GET", "/motorista/:cpf", 404, R"({"error":[{"mensagem":"Motorista não encontrado"}]})");
        resposta("POST", "/motorista", 200, R"({"motorista":[{"codigo_motorista":"M-501"}]})");
        resposta("GET", "/ajudante/:cpf", 200, R"({"ajudante":[{"codigo":"A-9"}]})");
        resposta("GET", "/transportador/:doc", 200, R"({"transportador":[]})");
        resposta("POST", "/transportador", 200, R"({"transportador":[{"codigo_transportador":"T-3"}]})");
        resposta("POST", "/viagem", 200, R"({"viagem":[{"cod_viagem":"VG-1001"}]})");
        resposta("PUT", "/viagem/:id/status", 201, R"({"status":"ok","viagem":"{{id}}"})");
    }
    void resposta(const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo)
    {
        simulador().defineRespostaMonitoramento("trafegus", metodo, kApi + caminho, status, corpo);
    }
    MonitoramentoViagens& motorT()
    {
        auto& m = motor("T");
        m.relogio = [] { return QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0)); };
        return m;
    }
    QString idMotorista(qlonglong funcionario)
    {
        return db()
            .scalar("SELECT ID_MOTORISTA_TRAFEGUS FROM NORAX_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :f",
                { { "f", funcionario } })
            .toString();
    }
    QVariantList romaneio()
    {
        const Result r = db().exec("SELECT STATUS_MONITORAMENTO, ID_VIAGEM_TRAFEGUS FROM NORAX_VEN.ROMANEIO"
                                   " WHERE SEQUENCIAL_ROMANEIO = 500");
        return { r.value(0, 0).isNull() ? QVariant() : QVariant(r.value(0, 0).toInt()), r.value(0, 1) };
    }
};

// Envia: every lookup once, a create only for what Trafegus does not know, the trip
// inserted with its whole body and made effective; the ids written back.
TEST_F(ViagemTrafegus, EnviaCadastraOQueFaltaInsereEEfetivaAViagem)
{
    auto& m = motorT();
    EXPECT_TRUE(m.btn_EnviaClick()) << saida.texto().toStdString();
    EXPECT_FALSE(m.vErro);

    const auto rs = simulador().requisicoes("trafegus");
    EXPECT_EQ(chamadas(rs),
        (QStringList { "GET /veiculo/ABC1234", "GET /motorista/123.456.789-09", "POST /motorista",
            "GET /ajudante/987.654.321-00", "GET /transportador/44.444.444/0001-44", "POST /transportador",
            "POST /viagem", "PUT /viagem/VG-1001/status" }));
    for (const auto& r : rs) {
        EXPECT_EQ(r.cabecalhos.value("x-app-trafegus"), kAplicacaoTrafegus.toUtf8());
        EXPECT_TRUE(r.cabecalhos.value("authorization").startsWith("Basic "));
    }
    // Lookups carry an empty JSON object; creates the collection with one record. Every
    // body byte for byte, keys in the order the operation lists them.
    EXPECT_EQ(rs[0].corpo, "{}");
    EXPECT_EQ(rs[2].corpo, R"({"motorista":[{"cpf_motorista":"123.456.789-09","nome":"João Motorista"}]})");
    EXPECT_EQ(rs[5].corpo,
        R"({"transportador":[{"documento_transportador":"44.444.444/0001-44","tipo_pessoa":"pjur",)"
        R"("nome":"Transportes \"Águia\" \\ Cia Ltda","razao_social":"Transportes \"Águia\" \\ Cia Ltda"}]})");
    EXPECT_EQ(rs[7].corpo, R"({"status_viagem":{"id_novo_status":1}})");

    // The trip: capital Ç, Ã and Õ of the places replaced (small ones kept), the long
    // street cut to fit 50 characters with its number, the place abroad left out, the
    // active freight documents only; the origin as it is.
    const QByteArray mercado
        = R"({"vloc_descricao":"Mercado Bom Preço Ltda","logradouro":"Rua das Flores","complemento":"",)"
          R"("cep":"01.234-567","numero":"12","bairro":"Centro","cida_descricao_ibge":"3550308",)"
          R"("sigla_estado":"SP","pais":"","refe_latitude":"-23.6","refe_longitude":"-46.7",)"
          R"("conhecimentos":[{"vlco_numero":"7004","vlco_valor":"3.50","notas_fiscais":)"
          R"([{"vnfi_numero":"5004","vnfi_pedido":"9004","vnfi_valor":"99.99"}]}]})";
    const QByteArray esperado
        = R"({"viagem":{"viag_codigo_externo":"500","viag_ttra_codigo":"2","viag_pgpg_codigo":"1543",)"
          R"("documento_transportador":"44.444.444/0001-44","viag_valor_carga":"1920.34",)"
          R"("veiculos":[{"placa":"ABC1234"}],"motoristas":[{"cpf_moto":"123.456.789-09"}],)"
          R"("viag_previsao_inicio":"2026-03-01 08:10:00","viag_previsao_fim":"2026-03-02 08:00:00",)"
          R"("coordenadas":"a~b`c\\\\d",)"
          R"("origem":{"vloc_descricao":"Distribuidora Teste","logradouro":"Rua da Matriz","complemento":"",)"
          R"("cep":"01000-000","numero":"1000","bairro":"Centro","cida_descricao_ibge":"São Paulo",)"
          R"("sigla_estado":"SP","pais":"","refe_latitude":"-23.5505","refe_longitude":"-46.6333"},)"
          R"("locais":[{"vloc_descricao":"ACOUGUE SAO JOAO LTDA",)"
          R"("logradouro":"AVENIDA DOUTOR JOAO CONCEICAO DAS GRACAS MAGA","complemento":"",)"
          R"("cep":"04000-000","numero":"1234","bairro":"CONCEICAO","cida_descricao_ibge":"3550308",)"
          R"("sigla_estado":"SP","pais":"","refe_latitude":"-23.6","refe_longitude":"-46.7",)"
          R"("conhecimentos":[{"vlco_numero":"7001","vlco_valor":"52.51","notas_fiscais":)"
          R"([{"vnfi_numero":"5001","vnfi_pedido":"9001","vnfi_valor":"1500.25"}]}]},)"
          R"({"vloc_descricao":"Padaria Pão Quente ME","logradouro":"Rua do Depósito","complemento":"",)"
          R"("cep":"32000-000","numero":"77","bairro":"Distrito Industrial","cida_descricao_ibge":"3118601",)"
          R"("sigla_estado":"MG","pais":"","refe_latitude":"-19.9","refe_longitude":"-44.0"},)"
        + mercado + R"(],"destino":)" + mercado + "}}";
    EXPECT_EQ(rs[6].corpo, esperado);
    EXPECT_EQ(QByteArray("AVENIDA DOUTOR JOAO CONCEICAO DAS GRACAS MAGA").size() + 1 + 4, 50);

    // Ids written back: found and created alike; status 0 -> 1 -> 2.
    EXPECT_EQ(
        db().scalar("SELECT ID_INTEGRACAO_TRAFEGUS FROM NORAX_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 10")
            .toString(),
        "V-77");
    EXPECT_EQ(idMotorista(kMotorista), "M-501");
    EXPECT_EQ(idMotorista(kAjudante), "A-9");
    EXPECT_EQ(romaneio(), (QVariantList { 2, "VG-1001" }));

    const QStringList verdes = linhas(saida, CorLog::Verde);
    EXPECT_EQ(verdes,
        (QStringList { "Veículo encontrado, iniciando atualização do veículo",
            "Motorista enviado com sucesso!", "Ajudante encontrado, iniciando atualização do ajudante",
            "Transportador enviado com sucesso!", "Viagem enviado com sucesso!",
            "Viagem Efetivada com sucesso!" }));
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        (QStringList { "Motorista não encontrado, iniciando inclusão do motorista",
            "Transportador não encontrado, iniciando inclusão do transportador" }));

    // One log row per exchange: lookups as CONSULTA with the document as key.
    const Result log = linhasLog();
    QStringList identificadores;
    for (int i = 0; i < log.rowCount(); ++i)
        identificadores << log.value(i, "IDENTIFICADOR").toString() + u'|' + log.value(i, "CHAVE").toString();
    EXPECT_EQ(identificadores,
        (QStringList { "BuscarVeiculo Placa: ABC1234 CONSULTA|ABC1234",
            "BuscarMotorista Romaneio: 123.456.789-09 CONSULTA|123.456.789-09",
            "EnviarMotorista Romaneio: 500 INCLUSÃO|123.456.789-09",
            "BuscarAjudante Romaneio:987.654.321-00 CONSULTA|987.654.321-00",
            "BuscarTransportador Romaneio: 44.444.444/0001-44 CONSULTA|44.444.444/0001-44",
            "EnviarTransportador Romaneio: 500 INCLUSÃO|44.444.444/0001-44",
            "InserirViagem Romaneio: 500 INCLUSÃO|500", "Efetivando viagem ALTERAÇÃO|500" }));
    EXPECT_EQ(log.value(1, "SITUACAO").toString(), "Integração Pendente (Cliente)"); // the 404 of the lookup
    EXPECT_FALSE(tudoQueFoiEscrito().contains(kSenhaTrafegus));
}

// A refused create or trip: the service's error list in red (after "Falha! " for a create), vErro, a log
// row with status 999, and the steps after it skipped (no abort, nothing stored).
TEST_F(ViagemTrafegus, RecusaMarcaErroEPulaOsPassosSeguintes)
{
    struct Caso {
        const char* metodo;
        const char* caminho;
        const char* recurso;
        QStringList feitas;
        const char* vermelha; // a create's refusal says "Falha! ", the trip's shows the list alone
    };
    const QList<Caso> casos = {
        { "POST", "/motorista", "ENVIARMOTORISTA",
            { "GET /veiculo/ABC1234", "GET /motorista/123.456.789-09", "POST /motorista" },
            R"(Falha! [{"mensagem":"Documento inválido"}])" },
        { "POST", "/viagem", "INSERIRVIAGEM",
            { "GET /veiculo/ABC1234", "GET /motorista/123.456.789-09", "POST /motorista",
                "GET /ajudante/987.654.321-00", "GET /transportador/44.444.444/0001-44",
                "POST /transportador", "POST /viagem" },
            R"([{"mensagem":"Documento inválido"}])" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.recurso);
        simulador().limpaRequisicoes("trafegus");
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
        db().exec("UPDATE NORAX_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = NULL");
        saida = {};
        resposta(caso.metodo, caso.caminho, 200, R"({"error":[{"mensagem":"Documento inválido"}]})");

        auto& m = motorT();
        EXPECT_TRUE(m.btn_EnviaClick());
        EXPECT_TRUE(m.vErro);
        EXPECT_EQ(m.vStatusCode, 999);
        EXPECT_EQ(chamadas(simulador().requisicoes("trafegus")), caso.feitas);
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList { QString::fromUtf8(caso.vermelha) });
        EXPECT_EQ(romaneio(), (QVariantList { QVariant(), QVariant() }));
        const Result log = linhasLog();
        ASSERT_GT(log.rowCount(), 0);
        const int ultima = log.rowCount() - 1;
        EXPECT_EQ(log.value(ultima, "RECURSO").toString(), caso.recurso);
        EXPECT_EQ(log.value(ultima, "SITUACAO").toString(), "Integração Pendente (Falha)");
        EXPECT_EQ(log.value(ultima, "RESOLVE_INTEGRACAO").toInt(), 1);
        // restore the answer for the next case
        resposta("POST", "/motorista", 200, R"({"motorista":[{"codigo_motorista":"M-501"}]})");
    }
}

// Resolve makes an inserted trip effective; Cancela cancels it; a status change answered
// with anything but 201 fails with its red line and keeps the status.
TEST_F(ViagemTrafegus, ResolveECancelaMudamOStatus)
{
    db().exec("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 1, ID_VIAGEM_TRAFEGUS = 'VG 91'"
              " WHERE SEQUENCIAL_ROMANEIO = 500");
    resposta("PUT", "/viagem/:id/status", 200, R"({"status":"ok"})");
    auto& m = motorT();
    EXPECT_FALSE(m.btnCorrigeClick());
    EXPECT_EQ(romaneio().value(0), 1);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { R"(Atenção! Falha na efetivação da viagem - {"status":"ok"})" });
    EXPECT_EQ(linhasLog().value(0, "IDENTIFICADOR").toString(), "Efetivando viagem Pendente INCLUSÃO");

    resposta("PUT", "/viagem/:id/status", 201, R"({"status":"ok"})");
    saida = {};
    EXPECT_TRUE(m.btnCorrigeClick());
    EXPECT_EQ(romaneio().value(0), 2);
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Viagem Efetivada com sucesso!" });

    // An effective trip has nothing to resolve: said so, no request.
    const qsizetype feitas = simulador().requisicoes("trafegus").size();
    saida = {};
    EXPECT_TRUE(m.btnCorrigeClick());
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        QStringList { "Nada a resolver: romaneio 500 com situação de monitoramento 2" });
    EXPECT_EQ(simulador().requisicoes("trafegus").size(), feitas);

    interacao.enfileiraResposta(Resposta::Sim);
    saida = {};
    EXPECT_TRUE(m.btnCancelaClick());
    EXPECT_EQ(romaneio().value(0), 3);
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Viagem Cancelada com sucesso!" });
    const auto rs = simulador().requisicoes("trafegus");
    EXPECT_EQ(rs.last().caminho, kApi + "/viagem/VG 91/status");
    EXPECT_EQ(rs.last().corpo, R"({"status_viagem":{"id_novo_status":2}})");
    EXPECT_EQ(linhasLog().value(linhasLog().rowCount() - 1, "IDENTIFICADOR").toString(),
        "Cancelamento viagem ALTERAÇÃO");
}

// A lookup that did not answer whether the record exists (a server error, a refused
// login) is a failure, never a reason to create the record again.
TEST_F(ViagemTrafegus, BuscaComErroDoServicoNaoCria)
{
    resposta("GET", "/motorista/:cpf", 500, R"({"error":[{"mensagem":"Falha interna"}]})");
    auto& m = motorT();
    EXPECT_FALSE(m.btn_EnviaClick());
    EXPECT_EQ(chamadas(simulador().requisicoes("trafegus")),
        (QStringList { "GET /veiculo/ABC1234", "GET /motorista/123.456.789-09" }));
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { R"(Atenção! Falha na Busca de Motorista - {"error":[{"mensagem":"Falha interna"}]})" });
    EXPECT_EQ(idMotorista(kMotorista), "");
    const Result log = linhasLog();
    EXPECT_EQ(log.value(log.rowCount() - 1, "RECURSO").toString(), "BUSCARMOTORISTA");
    EXPECT_EQ(log.value(log.rowCount() - 1, "SITUACAO").toString(), "Integração Pendente (Servidor)");
}

// A manifest without a delivery place in Brazil is no trip: refused with a red line before
// any lookup or create, the manifest's status untouched, nothing logged.
TEST_F(ViagemTrafegus, ViagemSemLocaisDeEntregaERecusadaAntesDeQualquerChamada)
{
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO = 500");
    const int registros = linhasLog().rowCount();
    auto& m = motorT();
    m.btn_EnviaClick();
    EXPECT_TRUE(m.vErro);
    EXPECT_TRUE(simulador().requisicoes("trafegus").isEmpty());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Romaneio 500 sem locais de entrega: viagem não enviada" });
    EXPECT_EQ(romaneio(), (QVariantList { QVariant(), QVariant() }));
    EXPECT_EQ(linhasLog().rowCount(), registros);
    EXPECT_TRUE(idMotorista(kMotorista).isEmpty());
}
