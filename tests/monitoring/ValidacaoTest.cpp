// Choosing the API at show time and checking the parameters and the manifest's status
// before an operation.
#include "console/CenarioPedidos.h"
#include "monitoring/CenarioMonitoramento.h"

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

using Validacao = MonitoramentoTest;

// Each round stores the company's family, opens the form on a new engine and looks at what
// `FormShow` left behind: the chosen API in `vIdApi` and the manifest header in `romaneio()`.
TEST_F(Validacao, FormShowChoosesTheApiOfTheFamilyAndReadsTheManifest)
{
    struct Caso {
        QVariant layout;
        // The API expected in `vIdApi`; 0 where the company has no family or one that is not
        // known, as with "Z".
        qlonglong api;
        const char* form;
        // Whether the manifest header is read. It does not depend on finding an API: the rounds
        // with API 0 still expect the header.
        bool cabecalho;
    };
    for (const Caso& c : {
             Caso { "P", kApiPathfind, "", true },
             Caso { "T", kApiTrafegus, "", true },
             Caso { "X", kApiRavex, "Faturamento", true },
             Caso { "X", kApiRavex, "Roteirizacao", false }, // Ravex outside invoicing: no manifest
             Caso { QVariant(), 0, "", true },
             Caso { "Z", 0, "", true },
         }) {
        defineLayout(c.layout);
        // A new engine each round, so an API chosen in the round before cannot pass for this
        // round's result. Its fields have to be filled before `FormShow`, whose outcome for "X"
        // changes with `vForm`.
        MonitoramentoViagens m(db(), saida, interacao, {});
        m.vCodigoEmpresa = 1;
        m.vSequencialRomaneio = kRomaneio;
        m.vForm = QString::fromLatin1(c.form);
        m.FormShow();
        EXPECT_EQ(m.vIdApi, c.api) << c.layout.toString().toStdString();
        EXPECT_EQ(m.romaneio().encontrado, c.cabecalho) << c.layout.toString().toStdString() << c.form;
        if (c.cabecalho)
            EXPECT_EQ(m.romaneio().placa, QStringLiteral("ABC-1234"));
    }
}

// Every rule, its label, caption and red message; failing rules do not stop the later ones.
TEST_F(Validacao, EachRuleWithItsMessage)
{
    // The message is the same for the three families, so it is written once and used by each case
    // that lacks its API.
    const QString api
        = QStringLiteral("Atenção, API para comunicação com sistema de monitoramento não parametrizada. "
                         "Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");
    struct Caso {
        const char* nome;
        QString layout;
        const char* limpa; // a parameter column set to null, or ""
        // The manifest's status before the check. Null and 0 are both "not sent", and there is a
        // case for each.
        QVariant status;
        QString acao;
        // The red lines in the order they are printed; an empty list means the check has to pass.
        // The label and caption below are then not compared.
        QStringList vermelhas;
        QString rotulo;
        QString legenda;
    };
    // When two rules fail, both red lines stay but the label and caption are those of the later
    // one: "T sem API e agendada" prints the API message first and ends with the label "Validação
    // Romaneio Trafegus" and the caption "500".
    const QList<Caso> casos = {
        { "P sem API", "P", "ID_API_CARGA_PATHFIND", 0, "Envia", { api }, "Parametrização",
            "API não encontrada" },
        { "P cancela não liberada", "P", "", 2, "Cancela", { "Atenção viagem não liberada!" },
            "Validação Romaneio ", "Viagem não liberada" },
        { "X sem API", "X", "ID_API_RAVEX", 0, "Envia", { api }, "Parametrização", "API não encontrada" },
        { "T sem API", "T", "ID_API_CARGA_TRAFEGUS", 0, "Envia", { api }, "Parametrização",
            "API não encontrada" },
        { "T sem PGR", "T", "CODIGO_PGR_PADRAO", 0, "Envia",
            { "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. "
              "Verifique "
              "nos Parâmetros Comerciais, aba Sistema Monitoramento" },
            "Parametrização", "Código PGR Padrão não encontrada" },
        { "T agendada", "T", "", 1, "Envia", { "Atenção Viagem Agendada, utilize a opção resolve!" },
            "Validação Romaneio Trafegus", "500" },
        { "T cancelada", "T", "", 3, "Cancela", { "Atenção, Viagem Cancelada" },
            "Validação Romaneio Trafegus", "500" },
        { "T sem API e agendada", "T", "ID_API_CARGA_TRAFEGUS", 1, "Envia",
            { api, "Atenção Viagem Agendada, utilize a opção resolve!" }, "Validação Romaneio Trafegus",
            "500" },
        { "P não enviada", "P", "", QVariant(), "Resolve",
            { "Atenção, viagem não enviada, utilize o botão Envia" }, "Validação Romaneio Pathfind", "500" },
        { "T não enviada", "T", "", 0, "Resolve", { "Atenção, viagem não enviada, utilize o botão Envia" },
            "Validação Romaneio Trafegus", "500" },
        { "P liberada", "P", "", 3, "Envia", { "Viagem Liberada" }, "Validação Romaneio Pathfind", "500" },
        { "T cancelada resolve", "T", "", 3, "Resolve", { "Atenção Viagem Cancelada" },
            "Validação Romaneio Trafegus", "500" },
        { "P em liberação", "P", "", 2, "Envia", { "Viagem em Liberação, utilize a opção Resolve" },
            "Validação Romaneio Pathfind", "500" },
        { "T enviada", "T", "", 2, "Envia", { "Atenção Viagem Enviada!" }, "Validação Romaneio Trafegus",
            "500" },
        { "X não enviada resolve", "X", "", 0, "Resolve", {}, {}, {} },
        { "T atualizada resolve", "T", "", 1, "Resolve", {}, {}, {} },
        { "P cancela liberada", "P", "", 3, "Cancela", {}, {}, {} },
    };
    // PathFind also wants route ids and points of interest on the manifest's orders.
    const qlonglong pedido = inserePedido(db(), { .sequencial = 9001 });
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ROTA_MONITORAMENTO_ID = 'R-1',"
              " ROTA_MONITORAMENTO_POI = 'POI-1' WHERE SEQUENCIAL_PEDIDO = :p",
        { { "p", pedido } });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The output is emptied for each case because the red lines are compared as a whole list.
        saida = {};
        auto& m = motor(c.layout);
        // `FormShow` has to run after the column is cleared: it chooses the API again, so that
        // `vIdApi` is the one the changed parameters give.
        if (*c.limpa)
            db().exec(QStringLiteral("UPDATE NORAX_VEN.PARAMETROS SET %1 = NULL")
                          .arg(QString::fromLatin1(c.limpa)));
        m.FormShow();
        // The status is set after the form was opened, so the expected messages appear only if the
        // check works with the status as it is now.
        defineStatusRomaneio(c.status);
        m.actionButton = c.acao;
        // A leftover from an earlier operation. A failing check has to empty it, or the old body
        // would stay beside an error that sent nothing.
        m.vJsonEnvio = QStringLiteral("resto");
        const bool ok = m.ValidaParametrizacao(m.vIdApi, c.layout);
        EXPECT_EQ(ok, c.vermelhas.isEmpty());
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), c.vermelhas);
        // The return value and `vErro` are opposites here: a check that passes leaves `vErro`
        // false, and one red line is enough to set it.
        EXPECT_EQ(m.vErro, !c.vermelhas.isEmpty());
        if (!c.vermelhas.isEmpty()) {
            EXPECT_EQ(m.vStatusCode, 999);
            EXPECT_EQ(m.vRecurso, c.rotulo);
            EXPECT_EQ(m.vIdentificador, c.legenda);
            EXPECT_TRUE(m.vJsonEnvio.isEmpty());
        }
    }
}

// The two rules differ in reach. The route id is wanted on each order, and the message names the
// order without it; one point of interest is enough for the whole manifest, and with none the
// message names the first order.
TEST_F(Validacao, PathfindWantsRouteIdsAndPointsOfInterest)
{
    const qlonglong a = inserePedido(db(), { .sequencial = 9001 });
    const qlonglong b = inserePedido(db(), { .sequencial = 9002 });
    // There is no condition because the two orders just inserted are the ones meant to go into the
    // manifest.
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500");
    struct Caso {
        const char* nome;
        QVariant idA, idB, poiA, poiB;
        QString vermelha;
        QString legenda;
    };
    // Each failing case breaks one rule only: "sem id" has both points of interest and "sem poi"
    // has both route ids, so a single red line is expected.
    for (const Caso& c : {
             Caso { "sem id", "R-1", QVariant(), "P1", "P2",
                 QStringLiteral("Atenção, pedido %1 não possui id de monitoramento informado ").arg(b),
                 "Pedido sem id de monitoramento" },
             Caso { "sem poi", "R-1", "R-1", QVariant(), QVariant(),
                 QStringLiteral("Atenção, pedido %1 não possui poi de monitoramento informado ").arg(a),
                 "Pedido sem poi de monitoramento" },
             Caso { "um poi basta", "R-1", "R-1", QVariant(), "P2", {}, {} },
         }) {
        SCOPED_TRACE(c.nome);
        saida = {};
        // One statement writes both orders anew, nulls included, so nothing of the previous case
        // remains.
        db().exec("UPDATE NORAX_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = CASE SEQUENCIAL_PEDIDO WHEN :a THEN "
                  ":ia ELSE :ib END,"
                  " ROTA_MONITORAMENTO_POI = CASE SEQUENCIAL_PEDIDO WHEN :a THEN :pa ELSE :pb END",
            { { "a", a }, { "ia", c.idA }, { "ib", c.idB }, { "pa", c.poiA }, { "pb", c.poiB } });
        auto& m = motor("P");
        m.actionButton = QStringLiteral("Envia");
        EXPECT_EQ(m.ValidaParametrizacao(m.vIdApi, "P"), c.vermelha.isEmpty());
        EXPECT_EQ(linhas(saida, CorLog::Vermelho),
            c.vermelha.isEmpty() ? QStringList() : QStringList { c.vermelha });
        if (!c.vermelha.isEmpty()) {
            EXPECT_EQ(m.vIdentificador, c.legenda);
            // The label is compared exactly, and it has no blank at the end, unlike the one
            // expected when a PathFind trip not yet released is cancelled.
            EXPECT_EQ(m.vRecurso, QStringLiteral("Validação Romaneio"));
        }
    }
}
