// The request shape every operation shares, and the buttons' error path that turns a
// failed operation into its log row.
#include "monitoring/CenarioMonitoramento.h"

#include <cstdio>
#include <QJsonDocument>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;
using Modo = SimuladorServicos::Modo;

namespace
{

// A Ravex operation as the master-data sends are written.
Chamada pontoReferencia()
{
    Chamada c;
    c.recurso = QStringLiteral("enviarPontoReferencia");
    c.rotulo = QStringLiteral("enviarPontoReferencia");
    c.progresso = QStringLiteral("Enviando Ponto de Referencia...");
    c.corpo = JsonOrdenado::objeto({ { "codigo", "100" }, { "nome", "Mercado Bom Preço Ltda" } });
    c.legendaSucesso = QStringLiteral("Envio de Ponto de Referência Concluído");
    c.textoSucesso = QStringLiteral("Ponto de Referência enviado com sucesso...");
    c.legendaFalha = QStringLiteral("Envio de Ponto de Referência Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - ");
    c.chave = QStringLiteral("100");
    c.sucesso = [](const RespostaApi& r) { return r.sucessoRavex(); };
    return c;
}

} // namespace

class ChamadaApi : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        insereRecurso(kApiRavex, "enviarPontoReferencia", "/pontos-referencia");
        insereRecurso(kApiRavex, "enviarItensPedido", "/pedidos/:id_pedido/itens");
    }
    MonitoramentoViagens& autenticado()
    {
        // A token of an earlier simulator run would be refused.
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_API SET TOKEN = NULL");
        auto& m = motor("X");
        EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
        saida = {};
        return m;
    }
};

TEST_F(ChamadaApi, SuccessUpdatesLogsAndPaintsGreen)
{
    simulador().defineRespostaMonitoramento(
        "ravex", "POST", "/ravex/api/pontos-referencia", 200, R"({"success":true,"data":"PR-88"})");
    auto& m = autenticado();
    QString gravado;
    Chamada c = pontoReferencia();
    c.aoSucesso = [&](const RespostaApi& r) { gravado = r.valor("data"); };
    const RespostaApi r = m.chamada(m.vIdApi, c);
    EXPECT_EQ(gravado, QStringLiteral("PR-88"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(m.vStatusCode, 200);
    ASSERT_EQ(saida.linhas().size(), 2);
    EXPECT_EQ(saida.linhas()[0].texto, QStringLiteral("Enviando Ponto de Referencia..."));
    EXPECT_EQ(saida.linhas()[0].cor, CorLog::Preto);
    EXPECT_EQ(saida.linhas()[1].texto, QStringLiteral("Ponto de Referência enviado com sucesso..."));
    EXPECT_EQ(saida.linhas()[1].cor, CorLog::Verde);

    const auto pedidos = simulador().requisicoes("ravex");
    ASSERT_EQ(pedidos.size(), 2); // the token, then the operation
    EXPECT_EQ(pedidos[1].cabecalhos.value("authorization"), "Bearer ravex-tk-0001");
    EXPECT_EQ(pedidos[1].cabecalhos.value("content-type"), "application/json");
    EXPECT_EQ(pedidos[1].corpo, R"({"codigo":"100","nome":"Mercado Bom Preço Ltda"})");
    const Result log = linhasLog();
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.value(0, "IDENTIFICADOR").toString(),
        QStringLiteral("Envio de Ponto de Referência Concluído INCLUSÃO"));
    EXPECT_EQ(log.value(0, "CHAVE").toString(), QStringLiteral("100"));
    // The answer exactly as the service sent it.
    EXPECT_EQ(log.value(0, "JSON_RETORNO").toString(), QStringLiteral(R"({"data":"PR-88","success":true})"));
    EXPECT_EQ(r.json, (QJsonObject { { "success", true }, { "data", "PR-88" } }));
    EXPECT_EQ(log.value(0, "JSON_ENVIO").toString(),
        QStringLiteral(R"({"codigo":"100","nome":"Mercado Bom Preço Ltda"})"));
}

// Values put into the address are percent-encoded: a "?" stays in its segment.
TEST_F(ChamadaApi, AddressPlaceholdersAreEncoded)
{
    simulador().defineRespostaMonitoramento(
        "ravex", "POST", "/ravex/api/pedidos/:id/itens", 200, R"({"success":true,"data":"IT-{{id}}"})");
    auto& m = autenticado();
    Chamada c = pontoReferencia();
    c.recurso = QStringLiteral("enviarItensPedido");
    c.substituicoes.insert(QStringLiteral(":id_pedido"), QStringLiteral("PD 7?x=1"));
    EXPECT_EQ(m.chamada(m.vIdApi, c).valor("data"), QStringLiteral("IT-PD 7?x=1"));
    const auto ultimo = simulador().requisicoes("ravex").last();
    EXPECT_EQ(ultimo.caminho, QStringLiteral("/ravex/api/pedidos/PD 7?x=1/itens"));
    EXPECT_TRUE(ultimo.consulta.isEmpty());
}

// Each way an operation can fail: the red line with the response, the fields of the
// failure, the abort; then the button's handler writes the failure row.
TEST_F(ChamadaApi, FailuresAbortAndTheButtonLogsThem)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int statusCampo; // vStatusCode
        const char* situacao;
        const char* trecho; // the red line after its prefix; only a part of it when not exata
        bool exata = true;
    };
    const QList<Caso> casos = {
        { "recusado pelo serviço",
            [] {
                simulador().defineRespostaMonitoramento("ravex", "POST", "/ravex/api/pontos-referencia", 200,
                    R"({"success":false,"message":"CNPJ inválido"})");
            },
            999, "Integração Pendente (Falha)", R"({"message":"CNPJ inválido","success":false})" },
        { "status 415",
            [] {
                simulador().defineRespostaMonitoramento("ravex", "POST", "/ravex/api/pontos-referencia", 415,
                    R"({"success":false,"message":"tipo"})");
            },
            415, "ERRO DESCONHECIDO", R"({"message":"tipo","success":false})" },
        { "status 302", [] { simulador().defineModo("ravex", Modo::Status, 302); }, 302,
            "Integração Pendente (Cliente)",
            "O serviço respondeu HTTP 302 e a resposta não é um objeto JSON" },
        { "status 503", [] { simulador().defineModo("ravex", Modo::Status, 503); }, 503,
            "Integração Pendente (Servidor)",
            "O serviço respondeu HTTP 503 (serviço indisponível) e a resposta não é um objeto JSON: Falha "
            "simulada: HTTP 503" },
        { "sem JSON", [] { simulador().defineModo("ravex", Modo::Lixo); }, 999, "Integração Pendente (Falha)",
            "%%LIXO%% \x01\x02 resposta corrompida <<< {{ ]] sem formato" },
        { "tempo esgotado", [] { simulador().defineModo("ravex", Modo::Lento, 3000); }, 999,
            "Integração Pendente (Falha)", "tempo esgotado", false },
        { "conexão recusada", [] { simulador().defineModo("ravex", Modo::Recusar); }, 999,
            "Integração Pendente (Falha)", "conexão recusada", false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        reiniciaSimulador();
        auto& m = autenticado();
        m.tempoLimiteMs = 800;
        c.prepara();
        const bool ok = m.executaBotao(
            QStringLiteral("Envia Pedido"), false, [&] { m.chamada(m.vIdApi, pontoReferencia()); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(m.actionButton, QStringLiteral("Envia Pedido"));
        EXPECT_EQ(m.vStatusCode, c.statusCampo);
        EXPECT_EQ(m.vRecurso, QStringLiteral("enviarPontoReferencia"));
        EXPECT_EQ(m.vIdentificador, QStringLiteral("Envio de Ponto de Referência Pendente"));
        EXPECT_EQ(m.vJsonEnvio, QStringLiteral(R"({"codigo":"100","nome":"Mercado Bom Preço Ltda"})"));
        const QStringList vermelhas = linhas(saida, CorLog::Vermelho);
        ASSERT_EQ(vermelhas.size(), 1);
        const QString prefixo = QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - ");
        if (c.exata) {
            EXPECT_EQ(vermelhas[0], prefixo + QString::fromUtf8(c.trecho));
        } else {
            EXPECT_TRUE(vermelhas[0].startsWith(prefixo));
            EXPECT_TRUE(vermelhas[0].contains(QString::fromUtf8(c.trecho))) << vermelhas[0].toStdString();
        }
        // The handler's black line repeats the failure; its row carries it.
        EXPECT_EQ(m.vJsonRetorno, vermelhas[0]);
        EXPECT_EQ(linhas(saida, CorLog::Preto).last(), vermelhas[0]);
        const Result log = linhasLog();
        ASSERT_EQ(log.rowCount(), 1);
        EXPECT_EQ(log.value(0, "RECURSO").toString(), QStringLiteral("ENVIARPONTOREFERENCIA"));
        EXPECT_EQ(log.value(0, "IDENTIFICADOR").toString(),
            QStringLiteral("Envio de Ponto de Referência Pendente INCLUSÃO"));
        EXPECT_EQ(log.value(0, "SITUACAO").toString(), QString::fromUtf8(c.situacao));
        EXPECT_EQ(log.value(0, "RESOLVE_INTEGRACAO").toInt(), 1);
        EXPECT_EQ(log.value(0, "JSON_RETORNO").toString(), vermelhas[0]);
        EXPECT_EQ(log.value(0, "CHAVE").toString(), QStringLiteral("500"));
        EXPECT_EQ(log.value(0, "JSON_ENVIO").toString(),
            QStringLiteral(R"({"codigo":"100","nome":"Mercado Bom Preço Ltda"})"));
    }
}

// A resource the API lacks stops the operation before any request; no row can be written.
TEST_F(ChamadaApi, MissingResourceRowStopsBeforeAnyRequest)
{
    auto& m = autenticado();
    Chamada c = pontoReferencia();
    c.recurso = QStringLiteral("enviarProdutos");
    EXPECT_FALSE(m.executaBotao(QStringLiteral("Envia Pedido"), false, [&] { m.chamada(m.vIdApi, c); }));
    EXPECT_EQ(m.vIdentificador, QStringLiteral("Recurso Pendente"));
    EXPECT_EQ(m.vStatusCode, 999);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção, recurso enviarProdutos não parametrizado na API 1, verifique no console de "
                      "Integração." });
    EXPECT_EQ(simulador().requisicoes("ravex").size(), 1); // the token only
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_MAT.INTEGRACAO_LOG"), 0);
}

// With no monitoring family the API id stays 0 and every operation fails at the resource.
TEST_F(ChamadaApi, NoFamilyFailsAtTheResourceCheck)
{
    auto& m = motor(QVariant());
    EXPECT_EQ(m.vIdApi, 0);
    EXPECT_FALSE(
        m.executaBotao(QStringLiteral("Envia"), true, [&] { m.chamada(m.vIdApi, pontoReferencia()); }));
    EXPECT_EQ(m.vIdentificador, QStringLiteral("Recurso Pendente"));
    EXPECT_TRUE(
        linhas(saida, CorLog::Vermelho).first().contains(QStringLiteral("não parametrizado na API 0")));
}

// Whatever a service sends back, no password or token reaches a log row, the progress
// lines or the messages, in the clear or inside a longer text.
TEST_F(ChamadaApi, NoSecretInAnyLogRowOrLine)
{
    db().exec("INSERT INTO NORAX.CONFIG_NORAX (ID_CONFIG_NORAX, CODIGO_PAIS_EMPRESA) VALUES (1, 5860)");
    simulador().defineRespostaMonitoramento("ravex", "POST", "/ravex/api/pontos-referencia", 400,
        QStringLiteral(
            R"({"success":false,"message":"token ravex-tk-0001 e senha %1 recusados","uuid":"%2"})")
            .arg(kSenhaContaRavex, kUuidPathfind)
            .toUtf8());
    auto& m = autenticado();
    EXPECT_FALSE(
        m.executaBotao(QStringLiteral("Envia"), true, [&] { m.chamada(m.vIdApi, pontoReferencia()); }));
    simulador().defineRespostaMonitoramento("ravex", "POST", "/ravex/api/pontos-referencia", 500,
        "falhou com Bearer ravex-tk-0001 / " + kSenhaApiRavex.toUtf8());
    EXPECT_FALSE(m.executaBotao(
        QStringLiteral("Envia Pedido"), false, [&] { m.chamada(m.vIdApi, pontoReferencia()); }));
    auto& p = motor("P");
    EXPECT_TRUE(p.Autenticacao(kApiPathfind, QStringLiteral("Authenticate")));

    EXPECT_GE(contagem("SELECT count(*) FROM NORAX_MAT.INTEGRACAO_LOG"), 2);
    EXPECT_FALSE(interacao.mensagens().isEmpty());
    const QString tudo = tudoQueFoiEscrito();
    EXPECT_TRUE(tudo.contains(QStringLiteral("****")));
    for (const QString& s : segredos())
        EXPECT_FALSE(tudo.contains(s)) << s.toStdString() << "\n" << tudo.toStdString();
}

// The batch tool's output: the same lines, printed, with nothing to unmask.
TEST_F(ChamadaApi, NoSecretInTheTerminalOutput)
{
    simulador().defineRespostaMonitoramento("ravex", "POST", "/ravex/api/pontos-referencia", 401,
        QStringLiteral(R"({"success":false,"message":"senha %1 e token ravex-tk-0001 não aceitos"})")
            .arg(kSenhaContaRavex)
            .toUtf8());
    defineLayout("X");
    std::FILE* arquivo = std::tmpfile();
    {
        SaidaTerminal terminal(arquivo, true);
        MonitoramentoViagens m(db(), terminal, interacao,
            CredenciaisInstalacao {
                QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex, kAplicacaoTrafegus });
        m.vCodigoEmpresa = 1;
        m.vSequencialRomaneio = kRomaneio;
        m.FormShow();
        EXPECT_TRUE(m.Autenticacao(m.vIdApi, QStringLiteral("Authenticate")));
        EXPECT_FALSE(
            m.executaBotao(QStringLiteral("Envia"), true, [&] { m.chamada(m.vIdApi, pontoReferencia()); }));
    }
    std::rewind(arquivo);
    QByteArray impresso;
    char bloco[512];
    for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, arquivo)) > 0;)
        impresso.append(bloco, qsizetype(n));
    std::fclose(arquivo);
    const QString texto = QString::fromUtf8(impresso);
    EXPECT_TRUE(texto.contains(QStringLiteral("\x1b[1;31mAtenção! Falha no Envio do Ponto de Referência - ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("senha **** e token **** não aceitos"))) << texto.toStdString();
    for (const QString& s : segredos())
        EXPECT_FALSE(texto.contains(s)) << s.toStdString();
}
