/*
 * Prepares the ground for the monitoring tests: a service simulator shared by the suite, and
 * database rows that point the three integrations at it. Each test starts by resetting the
 * simulator and seeding the API, resource and romaneio rows. A test then calls motor(), which
 * writes the layout letter, builds the engine on the recorded output and opens its form. The
 * remaining helpers change the romaneio or read back what the engine wrote to the log and the
 * screen.
 */
#include "monitoring/CenarioMonitoramento.h"

#include "console/CenarioPedidos.h"

namespace rot::test
{

std::unique_ptr<SimuladorServicos> MonitoramentoTest::simulador_;

void MonitoramentoTest::SetUpTestSuite()
{
    simulador_ = std::make_unique<SimuladorServicos>();
}

void MonitoramentoTest::TearDownTestSuite()
{
    simulador_.reset();
}

void MonitoramentoTest::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // working simulator.
    ASSERT_TRUE(simulador().ok()) << simulador().erro().toStdString();
    // The simulator outlives each test, so answers and requests left by the one before must go.
    reiniciaSimulador();

    cadastroBase(db());
    // The ids 1, 2 and 3 are the ones defineLayout stores in the company's parameters. The
    // PathFind domain has spaces around it, while the simulator is given OP-01 without them.
    db().exec(QStringLiteral("INSERT INTO NORAX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, DOMINIO, "
                             "USUARIO, SENHA, URL) VALUES\n"
                             " (1, 'Ravex', NULL, 'distribuidora', :senhaRavex, :ravex),\n"
                             " (2, 'Trafegus', NULL, 'distribuidora.ws', :senhaTrafegus, :trafegus),\n"
                             " (3, 'PathFind', ' OP-01 ', 'distribuidora', :uuid, :pathfind)"),
        { { "senhaRavex", kSenhaApiRavex }, { "ravex", simulador().base("ravex") + "/ravex/api" },
            { "senhaTrafegus", kSenhaTrafegus },
            { "trafegus", simulador().base("trafegus") + "/ws_rest/public/api" }, { "uuid", kUuidPathfind },
            { "pathfind", simulador().base("pathfind") + "/pathfind/api" } });
    insereRecurso(kApiRavex, "Authenticate", "/token", "01/03/2026 08:00:00");
    insereRecurso(kApiPathfind, "Authenticate", "/auth/token", "01/03/2026 08:00:00");
    insereRecurso(kApiTrafegus, "Authenticate", "");
    insereRecurso(kApiTrafegus, "BuscarMotorista", "/motorista/");
    db().exec(
        QStringLiteral("INSERT INTO NORAX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO)"
                       " VALUES (500, 1, 'ABC-1234')"));
}

void MonitoramentoTest::reiniciaSimulador()
{
    simulador().reinicia();
    // This is the account password, which the engine receives through CredenciaisInstalacao. The
    // Ravex row in INTEGRACAO_API holds a different one, kSenhaApiRavex.
    simulador().defineCredenciaisRavex(QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex);
    simulador().defineCredenciaisTrafegus(
        QStringLiteral("distribuidora.ws"), kSenhaTrafegus, kAplicacaoTrafegus);
    simulador().defineCredenciaisPathfind(
        QStringLiteral("OP-01"), QStringLiteral("distribuidora"), kUuidPathfind);
}

void MonitoramentoTest::defineLayout(const QVariant& letra)
{
    // An UPDATE, so company 1 must already have its parameters row. The letter is bound, so a null
    // QVariant stores NULL.
    db().exec(
        QStringLiteral("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = :letra, ID_API_RAVEX = 1,\n"
                       " ID_API_CARGA_TRAFEGUS = 2, ID_API_CARGA_PATHFIND = 3, CODIGO_PGR_PADRAO = '1543'\n"
                       " WHERE CODIGO_EMPRESA = 1"),
        { { "letra", letra } });
}

monitoring::MonitoramentoViagens& MonitoramentoTest::motor(const QVariant& layout)
{
    defineLayout(layout);
    // Replaces any earlier engine, so a reference returned by a previous call is no longer valid.
    motor_ = std::make_unique<monitoring::MonitoramentoViagens>(db(), saida, interacao,
        monitoring::CredenciaisInstalacao {
            QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex, kAplicacaoTrafegus });
    motor_->vCodigoEmpresa = 1;
    motor_->vSequencialRomaneio = kRomaneio;
    motor_->vForm = QStringLiteral("Faturamento");
    // Comes last, once the layout, company, romaneio and form name are set, so the form opens on
    // complete data.
    motor_->FormShow();
    return *motor_;
}

void MonitoramentoTest::insereRecurso(
    qlonglong api, const QString& nome, const QString& caminho, const QVariant& ponteiro)
{
    db().exec(
        QStringLiteral("INSERT INTO NORAX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API, NOME_RECURSO,"
                       " STORED_PROCEDURE, PONTEIRO_INTEGRACAO) VALUES (:api, :nome, :caminho, :ponteiro)"),
        { { "api", api }, { "nome", nome }, { "caminho", caminho }, { "ponteiro", ponteiro } });
}

void MonitoramentoTest::defineStatusRomaneio(const QVariant& status)
{
    db().exec(QStringLiteral(
                  "UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :s WHERE SEQUENCIAL_ROMANEIO = 500"),
        { { "s", status } });
}

qlonglong MonitoramentoTest::contagem(const QString& sql)
{
    return db().scalar(sql).toLongLong();
}

Result MonitoramentoTest::linhasLog()
{
    // Ordering by id puts the newest row last, which callers rely on. The inner join leaves out a
    // log row whose resource does not exist.
    return db().exec(QStringLiteral(
        "SELECT L.IDENTIFICADOR, L.CHAVE, L.SITUACAO, L.JSON_ENVIO, L.JSON_RETORNO, L.MENSAGEM_RETORNO,\n"
        "       L.RESOLVE_INTEGRACAO, UPPER(R.NOME_RECURSO) AS RECURSO, L.TIMESTAMP_LOG\n"
        "  FROM NORAX_MAT.INTEGRACAO_LOG L\n"
        "  JOIN NORAX_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO\n"
        " ORDER BY L.ID_INTEGRACAO_LOG"));
}

QStringList MonitoramentoTest::segredos() const
{
    // The account password is also listed percent-encoded, because in a form body or URL its plain
    // text might not appear.
    QStringList s { kSenhaContaRavex, kSenhaApiRavex, kSenhaTrafegus, kUuidPathfind,
        QString::fromLatin1(QUrl::toPercentEncoding(kSenhaContaRavex)) };
    // Covers the first nine tokens of each service, padded to four digits: 3 gives ravex-tk-0003.
    for (int i = 1; i <= 9; ++i) {
        s << QStringLiteral("ravex-tk-%1").arg(i, 4, 10, QLatin1Char('0'))
          << QStringLiteral("pathfind-tk-%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    return s;
}

QString MonitoramentoTest::tudoQueFoiEscrito()
{
    // Joins the output, the interaction texts and every column of linhasLog(), so one search
    // covers them all.
    QString tudo = saida.texto() + interacao.textos().join(u'\n');
    const Result r = linhasLog();
    for (int i = 0; i < r.rowCount(); ++i)
        for (int c = 0; c < r.columnCount(); ++c)
            tudo += u'\n' + r.value(i, c).toString();
    return tudo;
}

QStringList linhas(const monitoring::SaidaGravada& saida, monitoring::CorLog cor)
{
    QStringList l;
    for (const auto& linha : saida.linhas())
        if (linha.cor == cor)
            l << linha.texto;
    return l;
}

} // namespace rot::test
