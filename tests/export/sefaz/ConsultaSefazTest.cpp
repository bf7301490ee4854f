// The registration check over a real database and the simulated document manager.
#include "export/sefaz/CenarioSefaz.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/sefaz/GravacaoSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

#include <QDate>

using namespace rot;
using namespace rot::sefaz;
using namespace rot::test;
using Modo = SimuladorServicos::Modo;

namespace
{

const QString kSp = QStringLiteral("SP");

struct Saida {
    QString situacao;
    QString bloqueado;
    QString cor;
};

Saida saidaDe(const QList<ResultadoSefaz>& resultados, qlonglong pedido)
{
    for (const ResultadoSefaz& r : resultados)
        if (r.pedido == pedido)
            return { r.situacao, r.bloqueado, r.cor };
    return { QStringLiteral("(sem linha)"), {}, {} };
}

} // namespace

class ConsultaSefaz : public SefazTest
{
protected:
    QList<ResultadoSefaz> consulta(ModeloGrade& modelo, int tempoLimiteMs = 12000)
    {
        TF_SEFAZ sefaz(db());
        sefaz.tempoLimiteMs = tempoLimiteMs;
        return consultarDadosSefaz(db(), sefaz, pedidosDoModelo(modelo));
    }
    qlonglong ocorrencias(qlonglong cliente)
    {
        return contagem(
            QStringLiteral("SELECT count(*) FROM norax_fin.ocorrencia_cliente WHERE codigo_cliente = %1")
                .arg(cliente));
    }
    qlonglong bloqueios(qlonglong cliente)
    {
        return contagem(QStringLiteral(
            "SELECT count(*) FROM norax_fin.historico_bloqueio_cliente WHERE codigo_cliente = %1")
                            .arg(cliente));
    }
    QString historico(qlonglong cliente)
    {
        return db()
            .scalar(QStringLiteral("SELECT string_agg(historico, ' | ') FROM norax_fin.ocorrencia_cliente "
                                   "WHERE codigo_cliente = :c"),
                { { "c", cliente } })
            .toString();
    }
    bool marcado(const ModeloGrade& modelo, qlonglong pedido)
    {
        for (int i = 0; i < modelo.totalLinhas(); ++i)
            if (modelo.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong() == pedido)
                return modelo.marcado(i);
        ADD_FAILURE() << "pedido " << pedido << " fora da lista";
        return false;
    }
};

// Every outcome that can occur, in one run: the rows, their colours, the order states,
// the histories written and the ticks left.
TEST_F(ConsultaSefaz, EachOutcomeRowWithItsRecords)
{
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    simulador().defineCadastroEdoc(
        QStringLiteral("21.000.000/0001-21"), kSp, respostaCadastro("111", { { "110000021", "0" } }));
    // 22: nothing registered, the registry says "not a taxpayer in the state" (259).
    simulador().defineCadastroEdoc(
        QStringLiteral("23.000.000/0001-23"), kSp, "EspdManNFeException|Falha ao consultar a SEFAZ-SP;");
    const qlonglong habilitado = pedidoDe(1001, 20);
    const qlonglong bloqueado = pedidoDe(1002, 21);
    const qlonglong isento = pedidoDe(1003, 22);
    const qlonglong semConsulta = pedidoDe(1004, 23);
    const qlonglong pessoa = pedidoDe(1005, 26);
    const qlonglong categoriaSemConsulta = pedidoDe(1006, 24, 2);

    auto modelo = pendentesMarcados();
    const QList<ResultadoSefaz> r = consulta(*modelo);

    ASSERT_EQ(r.size(), 5); // the category without the check has no row
    struct Esperado {
        qlonglong pedido;
        const char* situacao;
        const char* bloqueado;
        const char* cor;
        const char* sintegra;
        bool ticado;
    } esperados[] = {
        { habilitado, "HABILITADO", "NÃO", "Green", "H", true },
        { bloqueado, "BLOQUEADO", "SIM", "Red", "B", false },
        { isento, "ISENTO", "NÃO", "Green", "H", true },
        { semConsulta, "NAO CONSULTADO", "NÃO", "clBlack", "N", true },
        { pessoa, "HABILITADO", "NÃO", "Green", "H", true },
    };
    for (const Esperado& e : esperados) {
        const Saida s = saidaDe(r, e.pedido);
        EXPECT_EQ(s.situacao, QString::fromUtf8(e.situacao)) << e.pedido;
        EXPECT_EQ(s.bloqueado, QString::fromUtf8(e.bloqueado)) << e.pedido;
        EXPECT_EQ(s.cor, QString::fromUtf8(e.cor)) << e.pedido;
        EXPECT_EQ(sintegra(e.pedido).toString(), QString::fromUtf8(e.sintegra)) << e.pedido;
        EXPECT_EQ(marcado(*modelo, e.pedido), e.ticado) << e.pedido;
    }
    EXPECT_EQ(r.first().cliente, QStringLiteral("      20-Vendedor Um"));
    EXPECT_TRUE(sintegra(categoriaSemConsulta).isNull());
    EXPECT_TRUE(marcado(*modelo, categoriaSemConsulta));

    // Occurrences for every consulted company, none for the person; one block.
    for (qlonglong cliente : { 20, 21, 22, 23 })
        EXPECT_EQ(ocorrencias(cliente), 1) << cliente;
    EXPECT_EQ(ocorrencias(26), 0);
    EXPECT_EQ(ocorrencias(24), 0);
    EXPECT_EQ(bloqueios(21), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_fin.historico_bloqueio_cliente"), 1);
    EXPECT_EQ(historico(20), QStringLiteral("Consulta Automática Sefaz"));
    EXPECT_EQ(historico(23),
        QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição "
                       "por problemas com conexão na Internet."));
    const Result bloqueio
        = db().exec(QStringLiteral("SELECT motivo, tipo, tipo_motivo, usuario = current_user FROM "
                                   "norax_fin.historico_bloqueio_cliente"));
    EXPECT_EQ(bloqueio.value(0, 0).toString(), "NEGATIVADO - INATIVO NA SEFAZ");
    EXPECT_EQ(bloqueio.value(0, 1).toString(), "B");
    EXPECT_EQ(bloqueio.value(0, 2).toInt(), 7);
    EXPECT_TRUE(bloqueio.value(0, 3).toBool());
    // The person was never asked about.
    for (const auto& req : simulador().requisicoes(QStringLiteral("edoc")))
        EXPECT_NE(req.consulta.value(QStringLiteral("CNPJConsCad")), QStringLiteral("12345678909"));
}

// The occurrence keeps the reply as its file, lines ended by CR LF, named after the CNPJ.
TEST_F(ConsultaSefaz, OccurrenceKeepsTheReplyAsAFile)
{
    QByteArray resposta = respostaCadastro("111", { { "110000020", "1" } });
    resposta.replace("<infCons>", "<infCons>\n").replace("</infCad>", "</infCad>\n");
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), kSp, resposta);
    pedidoDe(1001, 20);
    auto modelo = pendentesMarcados();
    consulta(*modelo);

    const Result o = db().exec(
        QStringLiteral("SELECT arquivo, nome_arquivo, tipo_consulta, tipo_ocorrencia, usuario = current_user "
                       "FROM norax_fin.ocorrencia_cliente WHERE codigo_cliente = 20"));
    ASSERT_EQ(o.rowCount(), 1);
    QString esperado;
    for (const QString& linha : QString::fromUtf8(resposta).split(QLatin1Char('\n')))
        esperado += linha + QStringLiteral("\r\n");
    EXPECT_EQ(o.value(0, 0).toString(), esperado);
    EXPECT_EQ(o.value(0, 1).toString(),
        QStringLiteral("20.000.000/0001-20") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
            + ".xml");
    EXPECT_EQ(o.value(0, 2).toString(), "Z");
    EXPECT_EQ(o.value(0, 3).toInt(), 0);
    EXPECT_TRUE(o.value(0, 4).toBool());
}

// The stored reply keeps its lines exactly: each ends with CR LF, whatever ended it in the
// reply; a final line break adds no empty line, inner empty lines stay.
TEST_F(ConsultaSefaz, StoredReplyKeepsItsLines)
{
    struct Caso {
        const char* resposta;
        const char* arquivo;
    } casos[] = {
        { "<a>\n<b/>\n</a>", "<a>\r\n<b/>\r\n</a>\r\n" },
        { "<a>\n<b/>\n</a>\n", "<a>\r\n<b/>\r\n</a>\r\n" },
        { "<a>\r\n<b/>\r\n</a>\r\n", "<a>\r\n<b/>\r\n</a>\r\n" },
        { "<a>\r<b/>\r</a>\r", "<a>\r\n<b/>\r\n</a>\r\n" },
        { "<a>\n\n</a>\n\n", "<a>\r\n\r\n</a>\r\n\r\n" },
        { "<a/>", "<a/>\r\n" },
        { "\n", "\r\n" },
    };
    for (const Caso& c : casos) {
        db().exec(QStringLiteral("DELETE FROM norax_fin.ocorrencia_cliente"));
        GravaOcorrenciaCliente(db(), 20, QStringLiteral("20.000.000/0001-20"),
            QStringLiteral("Consulta Automática Sefaz"), QString::fromLatin1(c.resposta));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT arquivo FROM norax_fin.ocorrencia_cliente")).toString(),
            QString::fromLatin1(c.arquivo))
            << QByteArray(c.resposta).toPercentEncoding().constData();
    }
}

// A reply of the document manager ending in a line break is stored without an extra line.
TEST_F(ConsultaSefaz, ReplyEndingInALineBreakIsStoredWithoutAnEmptyLine)
{
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), kSp,
        "<retConsCad>\n"
        "<infCons><cStat>111</cStat><infCad><IE>110000020</IE><cSit>1</cSit></infCad></infCons>\n"
        "</retConsCad>\n");
    pedidoDe(1001, 20);
    auto modelo = pendentesMarcados();
    ASSERT_EQ(consulta(*modelo).first().situacao, "HABILITADO");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT arquivo FROM norax_fin.ocorrencia_cliente")).toString(),
        "<retConsCad>\r\n"
        "<infCons><cStat>111</cStat><infCad><IE>110000020</IE><cSit>1</cSit></infCad></infCons>\r\n"
        "</retConsCad>\r\n");
}

// Several registrations ("112"): an enabled one clears the customer; the customer's own
// registration not enabled blocks it; only others not enabled block too.
TEST_F(ConsultaSefaz, SeveralRegistrationsWalk)
{
    struct Caso {
        const char* nome;
        QList<std::pair<QString, QString>> registros;
        int esperado;
    } casos[] = {
        { "outra IE inativa, depois uma habilitada", { { "999", "0" }, { "888", "1" } }, Habilitado },
        { "a própria IE inativa antes de uma habilitada", { { "110000020", "0" }, { "888", "1" } },
            NaoHabilitado },
        { "só outras IEs inativas", { { "999", "0" }, { "777", "2" } }, NaoHabilitado },
        { "nenhum bloco", {}, Habilitado },
    };
    TF_SEFAZ sefaz(db());
    for (const Caso& c : casos) {
        simulador().defineCadastroEdoc(
            QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("112", c.registros));
        db().exec(QStringLiteral("DELETE FROM norax.cache_cadastro"));
        EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), c.esperado) << c.nome;
    }
}

// Failed consultations end as "not consulted", never as exempt: the order stays ticked.
TEST_F(ConsultaSefaz, FailedConsultationsAreNotConsulted)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    } casos[] = {
        { "conexão recusada", [] { simulador().defineModo(QStringLiteral("edoc"), Modo::Recusar); } },
        { "erro HTTP 500", [] { simulador().defineModo(QStringLiteral("edoc"), Modo::Status, 500); } },
        { "senha errada (401)",
            [] { simulador().defineCredenciaisEdoc(QStringLiteral("edoc"), QStringLiteral("outra")); } },
        { "resposta que não é do registro",
            [] { simulador().defineModo(QStringLiteral("edoc"), Modo::Lixo); } },
        { "tempo esgotado", [] { simulador().defineModo(QStringLiteral("edoc"), Modo::Lento, 3000); } },
        // Last: the settings do not come back.
        { "sem parâmetros", [this] { db().exec(QStringLiteral("DELETE FROM norax_nfe.parametros")); } },
    };
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "0" } }));
    const qlonglong pedido = pedidoDe(1001, 20);
    for (const Caso& c : casos) {
        simulador().reinicia();
        simulador().defineCadastroEdoc(
            QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "0" } }));
        simulador().defineCredenciaisEdoc(QStringLiteral("edoc"), QStringLiteral("segredo-edoc"));
        c.prepara();
        auto modelo = pendentesMarcados();
        const QList<ResultadoSefaz> r = consulta(*modelo, 500);
        ASSERT_EQ(r.size(), 1) << c.nome;
        EXPECT_EQ(r.first().situacao, "NAO CONSULTADO") << c.nome;
        EXPECT_EQ(r.first().cor, "clBlack") << c.nome;
        // The reason is shown, the password never.
        EXPECT_FALSE(r.first().motivo.isEmpty()) << c.nome;
        EXPECT_FALSE(r.first().motivo.contains(QStringLiteral("segredo-edoc"))) << c.nome;
        EXPECT_EQ(sintegra(pedido).toString(), "N") << c.nome;
        EXPECT_TRUE(marcado(*modelo, pedido)) << c.nome;
        EXPECT_EQ(bloqueios(20), 0) << c.nome;
        simulador().defineModo(QStringLiteral("edoc"), Modo::Normal);
    }
    EXPECT_EQ(ocorrencias(20), qlonglong(std::size(casos)));
    // Whatever was written, the password never was.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_fin.ocorrencia_cliente "
                       "WHERE historico || coalesce(arquivo, '') LIKE '%segredo-edoc%'"),
        0);
}

// Each registry status and what it leaves: only the "not a taxpayer in the state" answers
// are exempt; a paused or refusing service, or a status nobody knows, is "not consulted",
// its status shown, and never cached, so the next check asks again.
TEST_F(ConsultaSefaz, RegistryStatusTable)
{
    struct Caso {
        const char* cStat;
        const char* xMotivo;
        const char* cSit; // of the one infCad block; nullptr: no block
        const char* situacao;
        const char* bloqueado;
        const char* cor;
        const char* sintegra;
        bool ticado;
        const char* motivo;
        const char* historico;
        int bloqueios;
        int emCache;
    } casos[] = {
        { "111", "Consulta cadastro com uma ocorrência", "1", "HABILITADO", "NÃO", "Green", "H", true, "",
            "Consulta Automática Sefaz", 0, 1 },
        { "111", "Consulta cadastro com uma ocorrência", "0", "BLOQUEADO", "SIM", "Red", "B", false, "",
            "Consulta Automática Sefaz", 1, 1 },
        { "259", "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF", nullptr, "ISENTO",
            "NÃO", "Green", "H", true, "", "Consulta Automática Sefaz", 0, 1 },
        { "261", "Rejeição: IE da consulta não cadastrada como contribuinte na UF", nullptr, "ISENTO", "NÃO",
            "Green", "H", true, "", "Consulta Automática Sefaz", 0, 1 },
        { "264", "Rejeição: CPF da consulta não cadastrado como contribuinte na UF", nullptr, "ISENTO", "NÃO",
            "Green", "H", true, "", "Consulta Automática Sefaz", 0, 1 },
        { "108", "Serviço Paralisado Momentaneamente (curto prazo)", nullptr, "NAO CONSULTADO", "NÃO",
            "clBlack", "N", true, "108 - Serviço Paralisado Momentaneamente (curto prazo)",
            "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
            "na Internet.",
            0, 0 },
        { "109", "Serviço Paralisado sem Previsão", nullptr, "NAO CONSULTADO", "NÃO", "clBlack", "N", true,
            "109 - Serviço Paralisado sem Previsão",
            "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
            "na Internet.",
            0, 0 },
        { "257", "Rejeição: Solicitante não habilitado para emissão da NF-e", nullptr, "NAO CONSULTADO",
            "NÃO", "clBlack", "N", true, "257 - Rejeição: Solicitante não habilitado para emissão da NF-e",
            "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
            "na Internet.",
            0, 0 },
        { "656", "Rejeição: Consumo Indevido", nullptr, "NAO CONSULTADO", "NÃO", "clBlack", "N", true,
            "656 - Rejeição: Consumo Indevido",
            "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
            "na Internet.",
            0, 0 },
        { "9999", "Situação desconhecida", nullptr, "NAO CONSULTADO", "NÃO", "clBlack", "N", true,
            "9999 - Situação desconhecida",
            "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão "
            "na Internet.",
            0, 0 },
    };
    const qlonglong pedido = pedidoDe(1001, 20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cStat) + (c.cSit ? std::string(" cSit ") + c.cSit : std::string()));
        for (const char* tabela : { "norax_fin.ocorrencia_cliente", "norax_fin.historico_bloqueio_cliente",
                 "norax.cache_cadastro" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        db().exec(QStringLiteral("UPDATE norax_ven.pedido SET situacao_sintegra = NULL"));
        QString resposta = QStringLiteral("<retConsCad versao=\"2.00\"><infCons><cStat>%1</cStat>"
                                          "<xMotivo>%2</xMotivo><UF>SP</UF>")
                               .arg(QString::fromUtf8(c.cStat), QString::fromUtf8(c.xMotivo));
        if (c.cSit)
            resposta += QStringLiteral("<infCad><IE>110000020</IE><UF>SP</UF><cSit>%1</cSit></infCad>")
                            .arg(QString::fromUtf8(c.cSit));
        resposta += QStringLiteral("</infCons></retConsCad>");
        simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), kSp, resposta.toUtf8());
        simulador().limpaRequisicoes(QStringLiteral("edoc"));

        auto modelo = pendentesMarcados();
        const QList<ResultadoSefaz> r = consulta(*modelo);

        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().situacao, QString::fromUtf8(c.situacao));
        EXPECT_EQ(r.first().bloqueado, QString::fromUtf8(c.bloqueado));
        EXPECT_EQ(r.first().cor, QString::fromUtf8(c.cor));
        EXPECT_EQ(r.first().motivo, QString::fromUtf8(c.motivo));
        EXPECT_EQ(sintegra(pedido).toString(), QString::fromUtf8(c.sintegra));
        EXPECT_EQ(marcado(*modelo, pedido), c.ticado);
        EXPECT_EQ(historico(20), QString::fromUtf8(c.historico));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT arquivo FROM norax_fin.ocorrencia_cliente")).toString(),
            resposta + QStringLiteral("\r\n"));
        EXPECT_EQ(bloqueios(20), c.bloqueios);
        EXPECT_EQ(
            contagem("SELECT count(*) FROM norax.cache_cadastro WHERE cnpj = '20000000000120'"), c.emCache);
        EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 1);
    }
}

// A status that is no answer, cached by an earlier version, is not used: the registry is
// asked again.
TEST_F(ConsultaSefaz, CachedStatusThatIsNoAnswerIsAskedAgain)
{
    const QString cnpj = digitos("20.000.000/0001-20");
    db().exec(QStringLiteral("INSERT INTO norax.cache_cadastro (cnpj, uf, xml) VALUES (:cnpj, 'SP', "
                             "'<retConsCad><infCons><cStat>108</cStat><xMotivo>Paralisado</xMotivo></infCons>"
                             "</retConsCad>')"),
        { { "cnpj", cnpj } });
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    TF_SEFAZ sefaz(db());
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), Habilitado);
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 1);
}

// The request: address, query values encoded, the document manager's headers and the
// basic credentials.
TEST_F(ConsultaSefaz, RequestCarriesSettingsEncoded)
{
    db().exec(QStringLiteral("UPDATE norax_nfe.parametros SET edoc_grupo = 'A&B=C D', "
                             "edoc_host = '  http://127.0.0.1'"));
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    TF_SEFAZ sefaz(db());
    ASSERT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), QStringLiteral("sp"), 1), Habilitado);

    const auto reqs = simulador().requisicoes(QStringLiteral("edoc"));
    ASSERT_EQ(reqs.size(), 1);
    const auto& req = reqs.first();
    EXPECT_EQ(req.metodo, "GET");
    EXPECT_EQ(req.caminho, "/ManagerAPIWeb/nfe/conscad");
    EXPECT_EQ(req.consulta.value("grupo"), "A&B=C D");
    // The documents as the ERP stores them, the slash percent-encoded on the way.
    EXPECT_EQ(req.consulta.value("cnpj"), "01.111.111/0001-11");
    EXPECT_EQ(req.consulta.value("CNPJConsCad"), "20.000.000/0001-20");
    EXPECT_EQ(req.consulta.value("UF"), "SP");
    EXPECT_EQ(req.cabecalhos.value("encode"), "true");
    EXPECT_EQ(req.cabecalhos.value("cnpj"), "01.111.111/0001-11");
    EXPECT_EQ(req.cabecalhos.value("grupo"), "A&B=C D");
    EXPECT_EQ(req.cabecalhos.value("authorization"), "Basic " + QByteArray("edoc:segredo-edoc").toBase64());
    EXPECT_EQ(sefaz.XMLCadastro.CEP, "13010-100");
    EXPECT_EQ(sefaz.XMLCadastro.Cidade, "CAMPINAS");
}

// The one-day cache: a reply of 23 hours is used, one of 25 hours asked again; long
// replies are never kept; storing drops what is older than the day before yesterday.
TEST_F(ConsultaSefaz, CacheOfOneDay)
{
    const QString cnpj = digitos("20.000.000/0001-20");
    const QByteArray cacheada = respostaCadastro("111", { { "110000020", "0" } }); // blocked when used
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    const auto guarda = [&](const QString& idade) {
        db().exec(QStringLiteral("DELETE FROM norax.cache_cadastro"));
        db().exec(QStringLiteral("INSERT INTO norax.cache_cadastro (cnpj, uf, xml, data) "
                                 "VALUES (:cnpj, 'SP', :xml, LOCALTIMESTAMP(0) - CAST(:idade AS interval))"),
            { { "cnpj", cnpj }, { "xml", QString::fromUtf8(cacheada) }, { "idade", idade } });
    };
    TF_SEFAZ sefaz(db());

    guarda(QStringLiteral("23 hours"));
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), NaoHabilitado);
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 0);

    guarda(QStringLiteral("25 hours"));
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), Habilitado);
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 1);
    // The fresh reply replaced the stale one.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro WHERE xml LIKE '%<cSit>1</cSit>%' "
                       "AND data > LOCALTIMESTAMP(0) - INTERVAL '1 minute'"),
        1);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro"), 1);

    // A cached text without cStat is ignored.
    db().exec(QStringLiteral("UPDATE norax.cache_cadastro SET xml = 'sem situação'"));
    simulador().limpaRequisicoes(QStringLiteral("edoc"));
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), Habilitado);
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 1);

    // Cleanup on store: three days old goes, yesterday's of another customer stays.
    db().exec(QStringLiteral(
        "INSERT INTO norax.cache_cadastro (cnpj, uf, xml, data) VALUES "
        "('1', 'SP', '<cStat>111</cStat>', DATE_TRUNC('day', LOCALTIMESTAMP(0)) - INTERVAL '3 day'), "
        "('2', 'SP', '<cStat>111</cStat>', LOCALTIMESTAMP(0) - INTERVAL '1 day')"));
    db().exec(QStringLiteral("DELETE FROM norax.cache_cadastro WHERE cnpj = :c"), { { "c", cnpj } });
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("20.000.000/0001-20"), kSp, 1), Habilitado);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro WHERE cnpj = '1'"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro WHERE cnpj = '2'"), 1);

    // Over 4,000 characters: used, never stored.
    const QByteArray longa
        = respostaCadastro("111", { { "110000021", "1" } }, QString(4000, QLatin1Char('N')));
    simulador().defineCadastroEdoc(QStringLiteral("21.000.000/0001-21"), kSp, longa);
    EXPECT_EQ(sefaz.ConsultaCNPJ(QStringLiteral("21.000.000/0001-21"), kSp, 1), Habilitado);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro WHERE cnpj = '21000000000121'"), 0);
}

// Two orders of one customer: one request (the second from the cache), two occurrences.
TEST_F(ConsultaSefaz, SameCustomerTwiceAsksOnce)
{
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    pedidoDe(1001, 20);
    pedidoDe(1002, 20);
    auto modelo = pendentesMarcados();
    const QList<ResultadoSefaz> r = consulta(*modelo);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(1).situacao, "HABILITADO");
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 1);
    EXPECT_EQ(ocorrencias(20), 2);
}

// An error outside the document manager's call: the error row, nothing written for that
// order, the order ticked, and the next order still checked.
TEST_F(ConsultaSefaz, ErrorRowWritesNothingAndGoesOn)
{
    simulador().defineCadastroEdoc(
        QStringLiteral("21.000.000/0001-21"), kSp, respostaCadastro("111", { { "110000021", "0" } }));
    simulador().defineCadastroEdoc(
        QStringLiteral("22.000.000/0001-22"), kSp, respostaCadastro("111", { { "110000022", "1" } }));
    // The block of customer 21 cannot be written.
    db().exec(QStringLiteral("ALTER TABLE norax_fin.historico_bloqueio_cliente "
                             "ADD CONSTRAINT ck_teste CHECK (codigo_cliente <> 21)"));
    const qlonglong falha = pedidoDe(1001, 21);
    const qlonglong seguinte = pedidoDe(1002, 22);
    auto modelo = pendentesMarcados();
    const QList<ResultadoSefaz> r = consulta(*modelo);

    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).situacao, "***ERRO NA CONSULTA A SEFAZ***");
    EXPECT_EQ(r.at(0).cor, "Red");
    EXPECT_EQ(r.at(0).bloqueado, QStringLiteral("NÃO"));
    EXPECT_TRUE(sintegra(falha).isNull());
    EXPECT_EQ(ocorrencias(21), 0); // the occurrence written before the failure was undone
    EXPECT_TRUE(marcado(*modelo, falha));
    EXPECT_EQ(r.at(1).situacao, "HABILITADO");
    EXPECT_EQ(sintegra(seguinte).toString(), "H");
}

// Nothing ticked that asks for the check: no consultation is due.
TEST_F(ConsultaSefaz, NothingToConsult)
{
    pedidoDe(1001, 20, 2);
    pedidoDe(1002, 21);
    auto modelo = pendentesMarcados();
    for (int i = 0; i < modelo->totalLinhas(); ++i)
        if (modelo->valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong() == 1002)
            modelo->defineMarca(i, false);
    EXPECT_FALSE(ExistePedidoParaConsulta(pedidosDoModelo(*modelo).linhas));
    modelo->defineMarca(1, true);
    EXPECT_TRUE(ExistePedidoParaConsulta(pedidosDoModelo(*modelo).linhas));
}

// The customers are asked for together and their replies come back in reverse: each
// answer is still applied in the list's order (rows, histories, follow-up), and each
// order gets its own customer's answer.
TEST_F(ConsultaSefaz, AnswersAppliedInTheListsOrderWhateverTheirArrival)
{
    for (qlonglong cliente : { 20, 21, 22, 23, 24 })
        pedidoDe(1000 + cliente, cliente);
    auto modelo = pendentesMarcados();
    QList<qlonglong> lista;
    QList<qlonglong> clientesDaLista;
    for (int i = 0; i < modelo->totalLinhas(); ++i) {
        lista << modelo->valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        clientesDaLista << modelo->valor(i, QStringLiteral("CODIGO_CLIENTE")).toLongLong();
    }
    ASSERT_EQ(lista.size(), 5);
    // The first of the list answers last, and is the one not enabled.
    const qlonglong naoHabilitado = clientesDaLista.first();
    for (int i = 0; i < clientesDaLista.size(); ++i) {
        const qlonglong c = clientesDaLista.at(i);
        const QString cgc = QStringLiteral("%1.000.000/0001-%1").arg(c);
        simulador().defineCadastroEdoc(cgc, kSp,
            respostaCadastro(
                "111", { { QStringLiteral("1100000%1").arg(c), c == naoHabilitado ? "0" : "1" } }),
            (clientesDaLista.size() - i) * 250);
    }

    TF_SEFAZ sefaz(db());
    sefaz.simultaneas = 5;
    QList<qlonglong> mostrados;
    AcompanhamentoSefaz acompanhamento;
    acompanhamento.resultado = [&mostrados](const ResultadoSefaz& r) { mostrados << r.pedido; };
    const QList<ResultadoSefaz> r
        = consultarDadosSefaz(db(), sefaz, pedidosDoModelo(*modelo), acompanhamento);

    QList<qlonglong> devolvidos;
    for (const ResultadoSefaz& linha : r)
        devolvidos << linha.pedido;
    EXPECT_EQ(devolvidos, lista);
    EXPECT_EQ(mostrados, lista);
    // Written in the list's order, each with its own customer's reply.
    QList<qlonglong> ocorrenciasEmOrdem;
    const Result o
        = db().exec(QStringLiteral("SELECT codigo_cliente, arquivo FROM norax_fin.ocorrencia_cliente "
                                   "ORDER BY sequencial_ocorrencia_cliente"));
    for (int i = 0; i < o.rowCount(); ++i) {
        ocorrenciasEmOrdem << o.value(i, 0).toLongLong();
        EXPECT_TRUE(o.value(i, 1).toString().contains(
            QStringLiteral("<IE>1100000%1</IE>").arg(o.value(i, 0).toLongLong())))
            << o.value(i, 0).toLongLong();
    }
    EXPECT_EQ(ocorrenciasEmOrdem, clientesDaLista);
    for (int i = 0; i < lista.size(); ++i) {
        const bool bloqueado = clientesDaLista.at(i) == naoHabilitado;
        EXPECT_EQ(saidaDe(r, lista.at(i)).situacao, bloqueado ? "BLOQUEADO" : "HABILITADO") << lista.at(i);
        EXPECT_EQ(sintegra(lista.at(i)).toString(), bloqueado ? "B" : "H") << lista.at(i);
        EXPECT_EQ(marcado(*modelo, lista.at(i)), !bloqueado) << lista.at(i);
    }
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), 5);
}

// Two orders of one customer: the second takes the first's answer from the cache when it
// was kept there, and asks again when it was not (a status that is no answer), as a check
// of one order at a time does.
TEST_F(ConsultaSefaz, SecondOrderOfACustomerAsksAgainOnlyWhenNothingWasKept)
{
    struct Caso {
        const char* cStat;
        const char* situacao;
        int requisicoes;
    } casos[] = {
        { "111", "HABILITADO", 1 },
        { "108", "NAO CONSULTADO", 2 },
    };
    const qlonglong primeiro = pedidoDe(1001, 20);
    const qlonglong segundo = pedidoDe(1002, 20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        db().exec(QStringLiteral("DELETE FROM norax.cache_cadastro"));
        db().exec(QStringLiteral("DELETE FROM norax_fin.ocorrencia_cliente"));
        simulador().limpaRequisicoes(QStringLiteral("edoc"));
        simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), kSp,
            respostaCadastro(QString::fromLatin1(c.cStat), { { "110000020", "1" } }), 100);
        auto modelo = pendentesMarcados();
        const QList<ResultadoSefaz> r = consulta(*modelo);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(saidaDe(r, primeiro).situacao, QString::fromLatin1(c.situacao));
        EXPECT_EQ(saidaDe(r, segundo).situacao, QString::fromLatin1(c.situacao));
        EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), c.requisicoes);
        EXPECT_EQ(ocorrencias(20), 2);
    }
}

// The check's whole time is bounded: the customers still unanswered when it runs out are
// "not consulted", with the reason, and nothing of them is cached; what came in time is
// applied as usual.
TEST_F(ConsultaSefaz, CustomersUnansweredWhenTheTimeRunsOutAreNotConsulted)
{
    simulador().defineCadastroEdoc(
        QStringLiteral("20.000.000/0001-20"), kSp, respostaCadastro("111", { { "110000020", "1" } }));
    simulador().defineCadastroEdoc(
        QStringLiteral("21.000.000/0001-21"), kSp, respostaCadastro("111", { { "110000021", "0" } }), 5000);
    simulador().defineCadastroEdoc(
        QStringLiteral("22.000.000/0001-22"), kSp, respostaCadastro("111", { { "110000022", "1" } }), 5000);
    const qlonglong aTempo = pedidoDe(1001, 20);
    const qlonglong lentos[] = { pedidoDe(1002, 21), pedidoDe(1003, 22) };
    const qlonglong pessoa = pedidoDe(1004, 26);
    auto modelo = pendentesMarcados();

    TF_SEFAZ sefaz(db());
    sefaz.tempoLimiteMs = 10000;
    sefaz.tempoTotalMs = 1000;
    const QList<ResultadoSefaz> r = consultarDadosSefaz(db(), sefaz, pedidosDoModelo(*modelo));

    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(saidaDe(r, aTempo).situacao, "HABILITADO");
    EXPECT_EQ(saidaDe(r, pessoa).situacao, "HABILITADO");
    for (qlonglong pedido : lentos) {
        for (const ResultadoSefaz& linha : r)
            if (linha.pedido == pedido) {
                EXPECT_EQ(linha.situacao, "NAO CONSULTADO");
                EXPECT_EQ(linha.cor, "clBlack");
                EXPECT_EQ(linha.motivo,
                    QStringLiteral(
                        "Tempo total da consulta à Sefaz esgotado (1 s): cliente não consultado."));
            }
        EXPECT_EQ(sintegra(pedido).toString(), "N") << pedido;
        EXPECT_TRUE(marcado(*modelo, pedido)) << pedido;
    }
    EXPECT_EQ(bloqueios(21), 0);
    EXPECT_EQ(historico(21),
        QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas "
                       "com conexão na Internet."));
    EXPECT_EQ(contagem("SELECT count(*) FROM norax.cache_cadastro"), 1); // customer 20's answer only
}
