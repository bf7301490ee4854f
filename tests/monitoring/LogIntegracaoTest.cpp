// The integration log: its row for each outcome, the resource's pointer, the status texts.
#include "monitoring/LogIntegracao.h"
#include "monitoring/CenarioMonitoramento.h"

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

TEST(SituacaoIntegracao, TextAndResolveFlagOfEachStatusRange)
{
    struct Caso {
        int status;
        const char* situacao;
        int resolve;
    };
    for (const Caso c : {
             Caso { 200, "Integração Concluida", 0 },
             Caso { 201, "Integração Concluida", 0 },
             Caso { 299, "Integração Concluida", 0 },
             Caso { 300, "Integração Pendente (Cliente)", 1 },
             Caso { 302, "Integração Pendente (Cliente)", 1 },
             Caso { 404, "Integração Pendente (Cliente)", 1 },
             Caso { 414, "Integração Pendente (Cliente)", 1 },
             Caso { 415, "ERRO DESCONHECIDO", 1 },
             Caso { 499, "ERRO DESCONHECIDO", 1 },
             Caso { 500, "Integração Pendente (Servidor)", 1 },
             Caso { 503, "Integração Pendente (Servidor)", 1 },
             Caso { 511, "Integração Pendente (Servidor)", 1 },
             Caso { 512, "ERRO DESCONHECIDO", 1 },
             Caso { 999, "Integração Pendente (Falha)", 1 },
             Caso { 0, "ERRO DESCONHECIDO", 1 },
             Caso { 199, "ERRO DESCONHECIDO", 1 },
         }) {
        EXPECT_EQ(situacaoIntegracao(c.status), QString::fromUtf8(c.situacao)) << c.status;
        EXPECT_EQ(resolveIntegracao(c.status), c.resolve) << c.status;
    }
    EXPECT_EQ(palavraTipo(0), QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(palavraTipo(1), QStringLiteral("ALTERAÇÃO"));
    EXPECT_EQ(palavraTipo(2), QStringLiteral("CONSULTA"));
    EXPECT_EQ(palavraTipo(3), QStringLiteral("EXCLUSÃO"));
    EXPECT_EQ(palavraTipo(4), QStringLiteral("PATCH"));
}

using LogIntegracao = MonitoramentoTest;

// One row per status, every column as the log table keeps it, and the pointer moved.
TEST_F(LogIntegracao, RowColumnsForEachStatusAndThePointerMoved)
{
    auto& m = motor("X");
    const QDateTime agora(QDate(2026, 3, 10), QTime(14, 5, 9));
    m.relogio = [&] { return agora; };
    struct Caso {
        int status;
        int tipo;
        const char* legenda;
        const char* identificador;
        const char* situacao;
        int resolve;
    };
    const Caso casos[] = {
        { 200, 0, "Envio de Pedido Concluído", "Envio de Pedido Concluído INCLUSÃO", "Integração Concluida",
            0 },
        { 302, 1, "Redirecionado", "Redirecionado ALTERAÇÃO", "Integração Pendente (Cliente)", 1 },
        { 415, 2, "", "CONSULTA", "ERRO DESCONHECIDO", 1 },
        { 503, 3, "Servidor fora", "Servidor fora EXCLUSÃO", "Integração Pendente (Servidor)", 1 },
        { 999, 4, "Falha local", "Falha local PATCH", "Integração Pendente (Falha)", 1 },
    };
    for (const Caso& c : casos)
        m.gravarLogIntegracao(QStringLiteral("authenticate"), c.tipo, QString::fromUtf8(c.legenda),
            QStringLiteral("{\"retorno\":%1}").arg(c.status), QStringLiteral("{\"envio\":1}"),
            QStringLiteral("500"), c.status, kApiRavex);

    const Result r = linhasLog();
    ASSERT_EQ(r.rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.status);
        EXPECT_EQ(r.value(i, "IDENTIFICADOR").toString(), QString::fromUtf8(c.identificador));
        EXPECT_EQ(r.value(i, "SITUACAO").toString(), QString::fromUtf8(c.situacao));
        EXPECT_EQ(r.value(i, "RESOLVE_INTEGRACAO").toInt(), c.resolve);
        EXPECT_EQ(r.value(i, "CHAVE").toString(), QStringLiteral("500"));
        EXPECT_EQ(r.value(i, "JSON_ENVIO").toString(), QStringLiteral("{\"envio\":1}"));
        EXPECT_EQ(r.value(i, "JSON_RETORNO").toString(), QStringLiteral("{\"retorno\":%1}").arg(c.status));
        EXPECT_EQ(r.value(i, "MENSAGEM_RETORNO").toString(), r.value(i, "JSON_RETORNO").toString());
        EXPECT_EQ(r.value(i, "RECURSO").toString(), QStringLiteral("AUTHENTICATE"));
        EXPECT_EQ(r.value(i, "TIMESTAMP_LOG").toString(), QStringLiteral("10/03/2026 14:05:09"));
    }
    EXPECT_EQ(db().scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO"
                          " WHERE ID_INTEGRACAO_API = 1 AND NOME_RECURSO = 'Authenticate'")
                  .toString(),
        QStringLiteral("10/03/2026 14:05:09"));
    // The other API's resource of the same name keeps its pointer.
    EXPECT_EQ(db().scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO"
                          " WHERE ID_INTEGRACAO_API = 3 AND NOME_RECURSO = 'Authenticate'")
                  .toString(),
        QStringLiteral("01/03/2026 08:00:00"));
}

// A failure row is written but leaves the pointer at the last success: the pointer is the
// resource's time window, and a failure must not skip it.
TEST_F(LogIntegracao, OnlyASuccessMovesThePointer)
{
    auto& m = motor("X");
    QDateTime agora(QDate(2026, 3, 10), QTime(14, 0, 0));
    m.relogio = [&] { return agora; };
    const auto ponteiro = [&] {
        return db()
            .scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO"
                    " WHERE ID_INTEGRACAO_API = 1 AND NOME_RECURSO = 'Authenticate'")
            .toString();
    };
    m.gravarLogIntegracao(QStringLiteral("Authenticate"), 0, QStringLiteral("Atualização Token"),
        QStringLiteral("{}"), QString(), QStringLiteral("0"), 201, kApiRavex);
    ASSERT_EQ(ponteiro(), QStringLiteral("10/03/2026 14:00:00"));
    for (const int status : { 0, 199, 302, 401, 415, 500, 503, 999 }) {
        SCOPED_TRACE(status);
        agora = agora.addSecs(60);
        m.gravarLogIntegracao(QStringLiteral("Authenticate"), 0, QStringLiteral("Atualização Token Falha"),
            QStringLiteral("falhou"), QString(), QStringLiteral("0"), status, kApiRavex);
        EXPECT_EQ(ponteiro(), QStringLiteral("10/03/2026 14:00:00"));
    }
    EXPECT_EQ(linhasLog().rowCount(), 9);
}

TEST_F(LogIntegracao, AResourceTheApiLacksWritesNothing)
{
    auto& m = motor("X");
    m.gravarLogIntegracao(
        QStringLiteral("enviarPedido"), 0, QStringLiteral("Envio"), {}, {}, {}, 200, kApiRavex);
    m.gravarLogIntegracao(
        QStringLiteral("BuscarMotorista"), 0, QStringLiteral("Envio"), {}, {}, {}, 200, kApiRavex);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_MAT.INTEGRACAO_LOG"), 0);
}

TEST_F(LogIntegracao, SequenceDrawsOrNamesTheMissingSequence)
{
    auto& m = motor("X");
    const qlonglong primeiro = m.Sequence(QStringLiteral(" NORAX_MAT.SQ_INTEGRACAO_LOG "));
    EXPECT_EQ(m.Sequence(QStringLiteral("NORAX_MAT.SQ_INTEGRACAO_LOG")), primeiro + 1);
    try {
        m.Sequence(QStringLiteral(" NORAX_VEN.SQ_NADA "));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence NORAX_VEN.SQ_NADA não existe!"));
    }
}

// Installations of country 5860 also see every line of the log in a warning box.
TEST_F(LogIntegracao, EveryLineIsAlsoAWarningForCountry5860Only)
{
    db().exec("INSERT INTO NORAX.CONFIG_NORAX (ID_CONFIG_NORAX, CODIGO_PAIS_EMPRESA) VALUES (1, 1058)");
    {
        auto& m = motor("X");
        m.exibirLog(QStringLiteral("Enviando Pedido"), CorLog::Preto);
        EXPECT_TRUE(interacao.mensagens().isEmpty());
    }
    db().exec("UPDATE NORAX.CONFIG_NORAX SET CODIGO_PAIS_EMPRESA = 5860");
    auto& m = motor("X");
    m.exibirLog(QStringLiteral("Atenção! Falha no Envio do Pedido - "), CorLog::Vermelho);
    m.exibirLog(QString(), CorLog::Preto);
    m.exibirLog(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Verde);
    ASSERT_EQ(interacao.mensagens().size(), 2);
    EXPECT_EQ(interacao.mensagens()[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(interacao.mensagens()[0].texto,
        QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
                       "retornado.\rAtenção! Falha no Envio do Pedido - "));
    EXPECT_TRUE(interacao.mensagens()[1].texto.endsWith(QStringLiteral("\rPedido integrado com sucesso...")));
    EXPECT_EQ(saida.linhas().size(), 4);
}
