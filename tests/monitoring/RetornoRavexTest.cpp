// The Ravex route return through the engine, against the simulator: the window of the
// fetch, the rows of each route and order, the vehicle by plate, the order checks, the
// failures, and two runs at once over one order.
#include "common/Decimal.h"
#include "console/CenarioPedidos.h"
#include "import/GravacaoRetorno.h"
#include "monitoring/CenarioMonitoramento.h"
#include "monitoring/RotasRavex.h"

#include <functional>
#include <iterator>
#include <thread>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

namespace
{

const QString kConcluidoItens = QStringLiteral("Atualização de Ítens Rotas Concluído INCLUSÃO");
const QString kPendenteItens = QStringLiteral("Atualização de Ítens Rotas Pendente INCLUSÃO");
const QString kResumo = QStringLiteral("Rotas finalizada e Concluído INCLUSÃO");

QDateTime instante(const QString& texto)
{
    return QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The window's ends as the request carries them (the pointer is local time).
QString iso(const QString& ponteiro)
{
    return instante(ponteiro).toUTC().toString(Qt::ISODateWithMs);
}

// A numeric column exactly (whole numbers come as integers); never a double.
std::optional<Decimal> numero(const QVariant& v)
{
    return Decimal::deVariant(v);
}

} // namespace

class RetornoRavex : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        recursosRotasRavex(db(), kApiRavex, QStringLiteral("10/03/2026 08:00:00"));
        db().exec("UPDATE NORAX_VEN.PARAMETROS SET FRETE_PADRAO = '2' WHERE CODIGO_EMPRESA = 1");
        veiculo(1, "ABC-1234");
        veiculo(2, "XYZ 9876");
        veiculo(3, "ABC 1234", "I"); // inactive: never chosen
        for (qlonglong n : { 1001, 1002, 1003, 1004 })
            inserePedido(db(), { .sequencial = n });
    }

    void veiculo(qlonglong codigo, const QString& placa, const QString& ativo = "A")
    {
        db().exec("INSERT INTO NORAX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO)"
                  " VALUES (:codigo, :placa, :ativo)",
            { { "codigo", codigo }, { "placa", placa }, { "ativo", ativo } });
    }
    // What a run can leave: its rows, the orders' links and the inconsistencies.
    QString estadoRetorno()
    {
        return db()
            .scalar("SELECT concat_ws('/', (SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR),\n"
                    " (SELECT count(*) FROM NORAX_VEN.ROMANEIO), (SELECT count(*) FROM "
                    "NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO),\n"
                    " (SELECT count(*) FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL),\n"
                    " (SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS))")
            .toString();
    }
    // The engine of a Ravex company, handed the import wing's writer of its routes as the
    // plug-in and the batch tool hand it.
    MonitoramentoViagens& motorRetorno()
    {
        auto& m = motor("X");
        importacao = std::make_unique<retorno::ImportacaoRotaRavex>(db(), 1);
        m.importacaoRetorno = importacao.get();
        return m;
    }
    // One run of the button, at `agora` (the log's clock, which moves the pointer).
    MonitoramentoViagens& executa(const QString& agora = QStringLiteral("11/03/2026 09:30:00"))
    {
        auto& m = motorRetorno();
        m.relogio = [t = instante(agora)] { return t; };
        ultimoClique = m.btnProcessaRetornoClick();
        return m;
    }
    QList<SimuladorServicos::Requisicao> pedidosDe(const QString& trecho)
    {
        QList<SimuladorServicos::Requisicao> r;
        for (const auto& q : simulador().requisicoes("ravex"))
            if (q.caminho.contains(trecho))
                r << q;
        return r;
    }
    // The log's captions on a resource (upper case), oldest first.
    QStringList legendas(const QString& recurso)
    {
        QStringList l;
        const Result r = linhasLog();
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.value(i, "RECURSO").toString() == recurso)
                l << r.value(i, "IDENTIFICADOR").toString();
        return l;
    }
    QString ponteiroRotas()
    {
        return db()
            .scalar("SELECT PONTEIRO_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_RECURSO "
                    "WHERE NOME_RECURSO = 'obterRotas' AND ID_INTEGRACAO_API = 1")
            .toString();
    }

    bool ultimoClique = false;
    std::unique_ptr<retorno::ImportacaoRotaRavex> importacao;
};

// An empty window: the note, the summary entry moving the pointer, nothing else; each run
// asks for the day that starts at the previous run.
TEST_F(RetornoRavex, EmptyWindowWritesTheSummaryAndEachRunAsksFromThePrevious)
{
    defineRotas(simulador(), {});
    const QString antes = estadoRetorno();
    auto& m = executa(QStringLiteral("11/03/2026 09:30:00"));
    EXPECT_TRUE(ultimoClique);
    EXPECT_TRUE(m.vRetornoConcluido);
    EXPECT_EQ(linhas(saida, CorLog::Destaque), QStringList { "Nenhuma Roteirização Disponível..." });
    EXPECT_TRUE(linhas(saida, CorLog::Vermelho).isEmpty()) << saida.texto().toStdString();
    EXPECT_EQ(legendas("OBTERROTAS"), QStringList { kResumo });
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("11/03/2026 09:30:00"));
    EXPECT_EQ(estadoRetorno(), antes);
    EXPECT_FALSE(db().inTransaction());

    // Later runs, with and without routes: each window starts at the run before.
    defineRotas(simulador(), { { "R1", "ABC-1234", 1000, { { 1001, 1 } } } });
    executa(QStringLiteral("12/03/2026 07:15:00"));
    defineRotas(simulador(), {});
    executa(QStringLiteral("12/03/2026 18:00:00"));
    const auto pedidos = pedidosDe("/roteirizacao/rotas");
    QStringList janelas;
    for (const auto& p : pedidos)
        if (!p.caminho.endsWith("/itens")) {
            EXPECT_EQ(p.metodo, "GET");
            EXPECT_EQ(p.corpo, "{}");
            janelas << p.consulta.value("pDataInicial") + " " + p.consulta.value("pDataFinal");
        }
    EXPECT_EQ(janelas,
        QStringList({ iso("10/03/2026 08:00:00") + " " + iso("11/03/2026 08:00:00"),
            iso("11/03/2026 09:30:00") + " " + iso("12/03/2026 09:30:00"),
            iso("12/03/2026 07:15:00") + " " + iso("13/03/2026 07:15:00") }));
    EXPECT_TRUE(janelas[0].endsWith(".000Z")) << janelas[0].toStdString();
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("12/03/2026 18:00:00"));
}

// Two routes: every row and value; a plate sent with a hyphen finds the vehicle stored
// with a blank; 12 500 metres are 12.5 km exactly; a missing loading order repeats the
// previous one (0 first). A second run of the same routes imports nothing again.
TEST_F(RetornoRavex, TwoRoutesBecomeTwoManifestsWithTheirOrders)
{
    defineRotas(simulador(),
        { { "R1", "ABC-1234", 48213, { { 1001, 1 }, { "1002", QVariant() } } },
            { "R2", "XYZ-9876", 12500, { { 1003, QVariant() }, { 1004, 2.5 } } } });
    auto& m = executa();
    ASSERT_TRUE(ultimoClique) << saida.texto().toStdString();
    EXPECT_TRUE(m.vRetornoConcluido);
    EXPECT_TRUE(linhas(saida, CorLog::Vermelho).isEmpty()) << saida.texto().toStdString();
    EXPECT_EQ(linhas(saida, CorLog::Verde),
        QStringList({ "Roteirização id: R1 concluída...", "Roteirização id: R2 concluída..." }));

    const Result retornos = db().exec(
        "SELECT T.ID_RETORNO_ROTEIRIZADOR, T.CODIGO_EMPRESA, T.NOME_ARQUIVO, T.SITUACAO, T.DATA_IMPORTACAO,\n"
        "       R.SEQUENCIAL_ROMANEIO, R.ID_INTEGRACAO_RAVEX, R.CODIGO_EMPRESA AS EMPRESA_ROMANEIO, "
        "R.KM_FINAL,\n"
        "       R.CODIGO_VEICULO, R.TIPO_TRANSPORTE, R.LIBERADO, R.LOCAL_EXPEDICAO, "
        "R.CODIGO_MODALIDADE_FRETE,\n"
        "       R.FRETE, R.USUARIO_VISTO = session_user AS USUARIO, R.DATA, R.DATA_SAIDA,\n"
        "       R.EXPORTACAO + R.EXPEDIDO + R.VALOR_FRETE + R.POSSUI_ROMANEIO_TRANSBORDO + R.KM_INICIAL + "
        "R.VALE\n"
        "       + R.SOBRA + R.EM_EXPEDICAO + R.IMPRESSO_FATURAMENTO + R.IMPRESSO_ESTOQUE + R.NAO_POSSUI_BO\n"
        "       + R.NAO_POSSUI_CHEQUE + R.PAGAR_DESCARGA + R.PAGAR_ENTREGA + R.DESPESA_ADICIONAL_FRETE\n"
        "       + R.EXPEDICAO_PALM + R.VALOR_PEDAGIO AS ZEROS\n"
        "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR T\n"
        "  JOIN NORAX_VEN.ROMANEIO R ON R.ID_RETORNO_ROTEIRIZADOR = T.ID_RETORNO_ROTEIRIZADOR\n"
        " ORDER BY T.ID_RETORNO_ROTEIRIZADOR");
    ASSERT_EQ(retornos.rowCount(), 2);
    const struct {
        const char* rota;
        qlonglong veiculo;
        const char* km;
    } esperados[] = { { "R1", 1, "48.213" }, { "R2", 2, "12.5" } };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(esperados[i].rota);
        EXPECT_EQ(retornos.value(i, "ID_INTEGRACAO_RAVEX").toString(), esperados[i].rota);
        EXPECT_EQ(retornos.value(i, "CODIGO_EMPRESA").toInt(), 1);
        EXPECT_EQ(retornos.value(i, "EMPRESA_ROMANEIO").toInt(), 1);
        EXPECT_EQ(retornos.value(i, "NOME_ARQUIVO").toString(), QStringLiteral("Retorno Integração RAVEX"));
        EXPECT_EQ(retornos.value(i, "SITUACAO").toString(), "F");
        EXPECT_TRUE(retornos.value(i, "DATA_IMPORTACAO").toDateTime().isValid());
        EXPECT_EQ(retornos.value(i, "CODIGO_VEICULO").toLongLong(), esperados[i].veiculo);
        const std::optional<Decimal> km = numero(retornos.value(i, "KM_FINAL"));
        ASSERT_TRUE(km.has_value());
        EXPECT_EQ(*km, Decimal::deTexto(esperados[i].km));
        EXPECT_EQ(km->toString(), esperados[i].km);
        EXPECT_EQ(retornos.value(i, "TIPO_TRANSPORTE").toString(), "PR");
        EXPECT_EQ(retornos.value(i, "LIBERADO").toInt(), 1);
        EXPECT_EQ(retornos.value(i, "LOCAL_EXPEDICAO").toString(), "L");
        EXPECT_EQ(retornos.value(i, "CODIGO_MODALIDADE_FRETE").toString(), "2");
        EXPECT_EQ(retornos.value(i, "FRETE").toString(), "E");
        EXPECT_TRUE(retornos.value(i, "USUARIO").toBool());
        EXPECT_TRUE(retornos.value(i, "DATA").toDateTime().isValid());
        EXPECT_TRUE(retornos.value(i, "DATA_SAIDA").toDateTime().isValid());
        EXPECT_EQ(numero(retornos.value(i, "ZEROS")), Decimal(0));
    }

    const Result ligados
        = db().exec("SELECT L.SEQUENCIAL_PEDIDO, L.PLACA, L.ORDEM_CARREGAMENTO, L.CODIGO_EMPRESA, "
                    "R.ID_INTEGRACAO_RAVEX,\n"
                    "       P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AS NO_ROMANEIO,\n"
                    "       P.USUARIO_INCLUSAO_ROMANEIO = session_user AS USUARIO, P.DATA_INCLUSAO_ROMANEIO\n"
                    "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO L\n"
                    "  JOIN NORAX_VEN.ROMANEIO R ON R.ID_RETORNO_ROTEIRIZADOR = L.ID_RETORNO_ROTEIRIZADOR\n"
                    "  JOIN NORAX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = L.SEQUENCIAL_PEDIDO\n"
                    " ORDER BY L.ID_RETORNO_ROTEIRIZADOR_PEDIDO");
    ASSERT_EQ(ligados.rowCount(), 4);
    const struct {
        qlonglong pedido;
        const char* placa;
        const char* ordem;
        const char* rota;
    } pedidos[] = { { 1001, "ABC-1234", "1", "R1" }, { 1002, "ABC-1234", "1", "R1" },
        { 1003, "XYZ-9876", "0", "R2" }, { 1004, "XYZ-9876", "2.5", "R2" } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pedidos[i].pedido);
        EXPECT_EQ(ligados.value(i, "SEQUENCIAL_PEDIDO").toLongLong(), pedidos[i].pedido);
        EXPECT_EQ(ligados.value(i, "PLACA").toString(), pedidos[i].placa);
        EXPECT_EQ(numero(ligados.value(i, "ORDEM_CARREGAMENTO")), Decimal::deTexto(pedidos[i].ordem));
        EXPECT_EQ(ligados.value(i, "CODIGO_EMPRESA").toInt(), 1);
        EXPECT_EQ(ligados.value(i, "ID_INTEGRACAO_RAVEX").toString(), pedidos[i].rota);
        EXPECT_TRUE(ligados.value(i, "NO_ROMANEIO").toBool());
        EXPECT_TRUE(ligados.value(i, "USUARIO").toBool());
        EXPECT_TRUE(ligados.value(i, "DATA_INCLUSAO_ROMANEIO").toDateTime().isValid());
    }
    EXPECT_EQ(legendas("OBTERITENSROTA"), QStringList(4, kConcluidoItens));
    const Result log = linhasLog();
    EXPECT_EQ(log.value(log.rowCount() - 1, "IDENTIFICADOR").toString(), kResumo);
    EXPECT_EQ(log.value(log.rowCount() - 1, "CHAVE").toString(), "R1");
    EXPECT_EQ(log.value(log.rowCount() - 2, "CHAVE").toString(), "R2-1"); // the items' first id
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"), 0);
    EXPECT_FALSE(db().inTransaction());

    // The window comes back with the same routes: they are imported already.
    saida = {};
    executa(QStringLiteral("11/03/2026 10:00:00"));
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        QStringList({ "Roteirização id: R1 já importada.", "Roteirização id: R2 já importada." }));
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL"), 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 4);
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("11/03/2026 10:00:00"));
}

// Every stamp of a route is the person who logged in, also when the connection took on
// the application role: the manifest and the orders linked to it.
TEST_F(RetornoRavex, StampsAreTheLoginUnderTheApplicationRole)
{
    const QString login = db().scalar("SELECT session_user").toString();
    defineRotas(simulador(), { { "R1", "ABC-1234", 1000, { { 1001, 1 }, { 1002, 2 } } } });
    db().exec("SET ROLE norax_user");
    ASSERT_NE(login, db().scalar("SELECT current_user").toString());
    executa();
    db().exec("RESET ROLE");
    ASSERT_TRUE(ultimoClique) << saida.texto().toStdString();
    EXPECT_EQ(
        db().scalar("SELECT string_agg(DISTINCT USUARIO_VISTO, ',') FROM NORAX_VEN.ROMANEIO").toString(),
        login);
    EXPECT_EQ(db().scalar("SELECT string_agg(DISTINCT USUARIO_INCLUSAO_ROMANEIO, ',') FROM NORAX_VEN.PEDIDO"
                          " WHERE SEQUENCIAL_ROMANEIO IS NOT NULL")
                  .toString(),
        login);
}

// An order number is read whole, as a JSON number or as text: 1002.0 is order 1002; a
// text with a NUL inside, a sign, or a fraction names no order (it is rejected, never cut
// to the digits before the NUL).
TEST_F(RetornoRavex, OrderNumbersAreReadWhole)
{
    defineRotas(simulador(),
        { { "R1", "ABC-1234", 1000,
            { { QStringLiteral("1001") + QChar(0) + QStringLiteral("9"), 1 }, { 1002.0, 2 },
                { QStringLiteral("-1003"), 3 }, { 1004.5, 4 }, { QStringLiteral(" 1004 "), 5 } } } });
    executa();
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList({ "Pedido não é da empresa corrente", "Pedido não é da empresa corrente",
            "Pedido não é da empresa corrente" }));
    EXPECT_EQ(db().scalar("SELECT string_agg(SEQUENCIAL_PEDIDO::text, ',' ORDER BY SEQUENCIAL_PEDIDO)"
                          " FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")
                  .toString(),
        "1002,1004");
}

// The plate as stored and as sent differ by a hyphen or a blank, either way, or by the
// blanks around it; only active vehicles count.
TEST_F(RetornoRavex, PlateMatchesWithHyphenOrBlankEitherWay)
{
    veiculo(4, "QRS-5T67", "I");
    auto& m = motorRetorno();
    const struct {
        const char* enviada;
        qlonglong veiculo;
    } casos[]
        = { { "ABC 1234", 1 }, { "ABC-1234", 1 }, { " ABC-1234 ", 1 }, { "XYZ-9876", 2 }, { "XYZ 9876", 2 } };
    for (const auto& c : casos)
        EXPECT_EQ(m.localizarVeiculoPlaca(c.enviada), c.veiculo) << c.enviada;
    EXPECT_THROW(m.localizarVeiculoPlaca("QRS 5T67"), FalhaMonitoramento);
    EXPECT_THROW(m.localizarVeiculoPlaca("ABC1234"), FalhaMonitoramento); // not a hyphen or blank apart
}

// An unregistered plate ends the run once its inconsistency is committed; the routes
// before it stay imported, the ones after it are never fetched.
TEST_F(RetornoRavex, UnregisteredPlateEndsTheRunAfterItsInconsistency)
{
    defineRotas(simulador(),
        { { "R1", "ABC-1234", 1000, { { 1001, 1 } } }, { "R2", "NAO-0000", 2000, { { 1002, 1 } } },
            { "R3", "XYZ 9876", 3000, { { 1003, 1 } } } });
    auto& m = executa();
    EXPECT_FALSE(ultimoClique);
    EXPECT_FALSE(m.vRetornoConcluido);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Veículo não cadastrado, verifique no console de integração" });
    EXPECT_EQ(linhas(saida, CorLog::Verde), QStringList { "Roteirização id: R1 concluída..." });

    const Result inconsistencia
        = db().exec("SELECT SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA,\n"
                    "       CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA\n"
                    "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS");
    ASSERT_EQ(inconsistencia.rowCount(), 1);
    EXPECT_EQ(inconsistencia.value(0, "SEQUENCIAL_ROMANEIO").toLongLong(), qlonglong(m.vSequencialRomaneio));
    EXPECT_EQ(inconsistencia.value(0, "SEQUENCIAL_PEDIDO").toLongLong(), 0);
    EXPECT_EQ(inconsistencia.value(0, "DESCRICAO_INCONSISTENCIA").toString(),
        QStringLiteral("Veículo não cadastrado."));
    EXPECT_EQ(inconsistencia.value(0, "CODIGO_EMPRESA").toInt(), 1);
    EXPECT_TRUE(inconsistencia.value(0, "DATA_IMPORTACAO").toDateTime().isValid());
    EXPECT_EQ(inconsistencia.value(0, "PLACA").toString(), "NAO-0000");
    // The manifest number drawn for R2 names no manifest.
    EXPECT_EQ(
        contagem(QStringLiteral("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = %1")
                     .arg(qlonglong(m.vSequencialRomaneio))),
        0);

    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R1'"), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX <> 'R1'"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR"), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), 1);
    EXPECT_TRUE(pedidosDe("/R3/").isEmpty());
    EXPECT_TRUE(pedidosDe("/R2/").isEmpty());
    // No summary: the button's failure row, as a local failure.
    const Result log = linhasLog();
    EXPECT_FALSE(legendas("OBTERROTAS").contains(kResumo));
    EXPECT_EQ(log.value(log.rowCount() - 1, "IDENTIFICADOR").toString(),
        QStringLiteral("Veículo não cadastrado INCLUSÃO"));
    EXPECT_EQ(
        log.value(log.rowCount() - 1, "SITUACAO").toString(), QStringLiteral("Integração Pendente (Falha)"));
}

// Rejected orders write nothing but their red line and log entry; the route's other
// orders are linked and its manifest stays; no further route is fetched.
TEST_F(RetornoRavex, RejectedOrdersLeaveTheRestOfTheRouteLinked)
{
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500 WHERE SEQUENCIAL_PEDIDO = 1002");
    db().exec("UPDATE NORAX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 1004");
    inserePedido(db(), { .sequencial = 2001, .empresa = 2 });
    inserePedido(db(), { .sequencial = 1005, .situacao = "R" });
    defineRotas(simulador(),
        { { "R1", "ABC-1234", 1000,
              { { 1001, 1 }, { 1002, 2 }, { 2001, 3 }, { 1003, 4 }, { 1004, 5 }, { 1005, 6 }, { 9999, 7 } } },
            { "R2", "XYZ 9876", 1000, { { 1003, 1 } } } });
    auto& m = executa();
    EXPECT_TRUE(ultimoClique);
    EXPECT_FALSE(m.vRetornoConcluido);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList({ "Pedido já está vinculado a um romaneio", "Pedido não é da empresa corrente",
            "Pedido cancelado", "Pedido cancelado", "Pedido não é da empresa corrente" }));
    EXPECT_TRUE(linhas(saida, CorLog::Verde).isEmpty());

    const Result pedidos
        = db().exec("SELECT P.SEQUENCIAL_PEDIDO, R.ID_INTEGRACAO_RAVEX FROM NORAX_VEN.PEDIDO P\n"
                    "  JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
                    " ORDER BY P.SEQUENCIAL_PEDIDO");
    QStringList vinculos;
    for (int i = 0; i < pedidos.rowCount(); ++i)
        vinculos << pedidos.value(i, 0).toString() + ":" + pedidos.value(i, 1).toString();
    EXPECT_EQ(vinculos, QStringList({ "1001:R1", "1002:", "1003:R1" }));
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR"), 1);
    EXPECT_EQ(legendas("OBTERITENSROTA"),
        QStringList({ kConcluidoItens, kPendenteItens, kPendenteItens, kConcluidoItens, kPendenteItens,
            kPendenteItens, kPendenteItens }));
    EXPECT_FALSE(legendas("OBTERROTAS").contains(kResumo));
    EXPECT_TRUE(pedidosDe("/R2/").isEmpty());

    // Each rejected order is a failure to resolve, under its own number.
    const struct {
        const char* chave;
        const char* situacao;
        int resolve;
    } linhasItens[] = { { "R1-1", "Integração Concluida", 0 }, { "1002", "Integração Pendente (Falha)", 1 },
        { "2001", "Integração Pendente (Falha)", 1 }, { "R1-1", "Integração Concluida", 0 },
        { "1004", "Integração Pendente (Falha)", 1 }, { "1005", "Integração Pendente (Falha)", 1 },
        { "9999", "Integração Pendente (Falha)", 1 } };
    const Result log
        = db().exec("SELECT L.CHAVE, L.SITUACAO, L.RESOLVE_INTEGRACAO FROM NORAX_MAT.INTEGRACAO_LOG L\n"
                    "  JOIN NORAX_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = "
                    "L.ID_INTEGRACAO_RECURSO\n"
                    " WHERE R.NOME_RECURSO = 'obterItensRota' ORDER BY L.ID_INTEGRACAO_LOG");
    ASSERT_EQ(log.rowCount(), int(std::size(linhasItens)));
    for (int i = 0; i < log.rowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.value(i, "CHAVE").toString(), QString::fromUtf8(linhasItens[i].chave));
        EXPECT_EQ(log.value(i, "SITUACAO").toString(), QString::fromUtf8(linhasItens[i].situacao));
        EXPECT_EQ(log.value(i, "RESOLVE_INTEGRACAO").toInt(), linhasItens[i].resolve);
    }
    // The window was not completed: the next run fetches it again.
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("10/03/2026 08:00:00"));
}

// A route the service returns without orders is refused: no return row, no manifest, its
// red line and a failure entry under its id. The routes around it are imported, and the
// window completes, so the next run does not stop at the refused route again; the run
// still reports that not every route went through.
TEST_F(RetornoRavex, RouteWithoutOrdersIsRefusedAndTheOthersImported)
{
    defineRotas(simulador(),
        { { "R1", "ABC-1234", 1000, { { 1001, 1 } } }, { "R2", "XYZ 9876", 2000, {} },
            { "R3", "XYZ 9876", 3000, { { 1003, 1 } } } });
    auto& m = executa(QStringLiteral("11/03/2026 09:30:00"));
    EXPECT_TRUE(ultimoClique) << saida.texto().toStdString();
    EXPECT_FALSE(m.vRetornoConcluido);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { QStringLiteral("Atenção! Rota R2 sem pedidos: romaneio não criado") });
    EXPECT_EQ(linhas(saida, CorLog::Verde),
        QStringList({ "Roteirização id: R1 concluída...", "Roteirização id: R3 concluída..." }));
    EXPECT_EQ(pedidosDe("/R2/itens").size(), 1);

    const Result romaneios = db().exec("SELECT R.ID_INTEGRACAO_RAVEX FROM NORAX_VEN.ROMANEIO R\n"
                                       "  JOIN NORAX_VEN.RETORNO_ROTEIRIZADOR T\n"
                                       "    ON T.ID_RETORNO_ROTEIRIZADOR = R.ID_RETORNO_ROTEIRIZADOR\n"
                                       " ORDER BY R.ID_INTEGRACAO_RAVEX");
    QStringList rotas;
    for (int i = 0; i < romaneios.rowCount(); ++i)
        rotas << romaneios.value(i, 0).toString();
    EXPECT_EQ(rotas, QStringList({ "R1", "R3" }));
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR"), 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"), 0);

    const Result log
        = db().exec("SELECT L.IDENTIFICADOR, L.CHAVE, L.SITUACAO FROM NORAX_MAT.INTEGRACAO_LOG L\n"
                    "  JOIN NORAX_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = "
                    "L.ID_INTEGRACAO_RECURSO\n"
                    " WHERE R.NOME_RECURSO = 'obterItensRota' ORDER BY L.ID_INTEGRACAO_LOG");
    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.value(1, "IDENTIFICADOR").toString(), kPendenteItens);
    EXPECT_EQ(log.value(1, "CHAVE").toString(), "R2");
    EXPECT_EQ(log.value(1, "SITUACAO").toString(), QStringLiteral("Integração Pendente (Falha)"));
    EXPECT_EQ(legendas("OBTERROTAS"), QStringList { kResumo });
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("11/03/2026 09:30:00"));
}

// A run that fails before its window is done leaves the window's pointer alone, wherever
// the failure happened: the next run fetches the same window and imports its routes.
TEST_F(RetornoRavex, AFailedRunLeavesTheWindowForTheNextRun)
{
    const struct {
        const char* nome;
        std::function<void()> prepara; // the first run's failure
    } casos[] = {
        { "routes refused",
            [] {
                simulador().defineRespostaMonitoramento(
                    "ravex", "GET", kCaminhoRotas, 500, R"({"message":"fora do ar","success":false})");
            } },
        { "routes garbled",
            [] {
                simulador().defineRespostaMonitoramento("ravex", "GET", kCaminhoRotas, 200, "<html>erro");
            } },
        { "unknown plate on the first route",
            [] {
                defineRotas(simulador(), { { "R1", "NAO-0000", 1000, { { 1001, 1 } } } });
            } },
        { "items refused",
            [this] {
                defineRotas(simulador(), { { "R1", "NAO-0000", 1000, { { 1001, 1 } } } });
                simulador().defineRespostaMonitoramento("ravex", "GET", kCaminhoRotas + "/R1/itens", 503,
                    R"({"message":"fora do ar","success":false})");
                veiculo(9, "NAO-0000");
            } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO <> 0");
        db().exec("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO");
        db().exec("DELETE FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL");
        db().exec("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR");
        db().exec("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS");
        db().exec("DELETE FROM NORAX_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 9");
        db().exec("UPDATE NORAX_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '10/03/2026 08:00:00'"
                  " WHERE NOME_RECURSO = 'obterRotas' AND ID_INTEGRACAO_API = 1");
        simulador().limpaRespostasMonitoramento("ravex");
        simulador().limpaRequisicoes("ravex");
        c.prepara();
        saida = {};
        EXPECT_FALSE(executa(QStringLiteral("11/03/2026 09:30:00")).vRetornoConcluido);
        EXPECT_FALSE(ultimoClique) << saida.texto().toStdString();
        EXPECT_FALSE(linhas(saida, CorLog::Vermelho).isEmpty());
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("10/03/2026 08:00:00"));

        // The service is back and the vehicle registered.
        simulador().limpaRespostasMonitoramento("ravex");
        defineRotas(simulador(), { { "R1", "NAO-0000", 1000, { { 1001, 1 } } } });
        if (contagem("SELECT count(*) FROM NORAX_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 9") == 0)
            veiculo(9, "NAO-0000");
        auto& m = executa(QStringLiteral("11/03/2026 10:00:00"));
        EXPECT_TRUE(ultimoClique) << saida.texto().toStdString();
        EXPECT_TRUE(m.vRetornoConcluido);
        QStringList janelas;
        for (const auto& p : pedidosDe("/roteirizacao/rotas"))
            if (!p.caminho.endsWith("/itens"))
                janelas << p.consulta.value("pDataInicial");
        EXPECT_EQ(janelas, QStringList(2, iso("10/03/2026 08:00:00")));
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R1'"), 1);
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.PEDIDO P JOIN NORAX_VEN.ROMANEIO R"
                           " ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
                           " WHERE P.SEQUENCIAL_PEDIDO = 1001 AND R.ID_INTEGRACAO_RAVEX = 'R1'"),
            1);
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("11/03/2026 10:00:00"));
    }
}

// A refused or malformed answer: the red line with the answer, the failure row, and no
// row of the route whose orders could not be fetched (the routes before it stay).
TEST_F(RetornoRavex, FailuresOfTheRoutesAndOfTheItems)
{
    const QString ravex = QStringLiteral("ravex");
    struct Caso {
        const char* nome;
        QString caminho; // the answer that fails
        int status;
        QByteArray corpo;
        QString linha;
        QString legenda;
        int romaneios; // manifests left
    };
    const QString itensR2 = kCaminhoRotas + "/R2/itens";
    for (const Caso& c :
        {
            // (keys in the order the simulator sends them)
            Caso { "routes refused", kCaminhoRotas, 500, R"({"message":"fora do ar","success":false})",
                R"(Atenção! Falha na Atualização de Rotas - {"message":"fora do ar","success":false}, verifique no console de integração)",
                "Atualização de Rotas Pendente INCLUSÃO", 0 },
            Caso { "routes not a list", kCaminhoRotas, 200, R"({"data":{"id":"R1"},"success":true})",
                R"(Atenção! Falha na Atualização de Rotas - {"data":{"id":"R1"},"success":true}, verifique no console de integração)",
                "Atualização de Rotas Pendente INCLUSÃO", 0 },
            Caso { "items not a success", itensR2, 200, R"({"data":[],"success":false})",
                R"(Atenção! Falha na Atualização de Ítens Rotas - {"data":[],"success":false}, verifique no console de integração)",
                "Atualização de Ítens Rotas Pendente INCLUSÃO", 1 },
        }) {
        SCOPED_TRACE(c.nome);
        db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO <> 0");
        db().exec("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO");
        db().exec("DELETE FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL");
        db().exec("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR");
        db().exec("DELETE FROM NORAX_MAT.INTEGRACAO_LOG");
        saida = {};
        defineRotas(simulador(),
            { { "R1", "ABC-1234", 1000, { { 1001, 1 } } }, { "R2", "XYZ 9876", 1000, { { 1002, 1 } } } });
        simulador().defineRespostaMonitoramento(ravex, "GET", c.caminho, c.status, c.corpo);

        auto& m = executa();
        EXPECT_FALSE(ultimoClique);
        EXPECT_FALSE(m.vRetornoConcluido);
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(m.vStatusCode, c.status == 200 ? 999 : c.status);
        EXPECT_EQ(m.vRecurso, QStringLiteral("obterRotas"));
        EXPECT_EQ(m.vJsonEnvio, QStringLiteral("{}"));
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList { c.linha });
        const Result log = linhasLog();
        EXPECT_EQ(log.value(log.rowCount() - 1, "IDENTIFICADOR").toString(), c.legenda);
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL"),
            c.romaneios);
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR"), c.romaneios);
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), c.romaneios);
    }
}

// Two runs at once, each on its own connection and API, while a third connection holds
// order 1001 until both wait for a lock; then it lets go.
struct LadoConcorrente {
    qlonglong api;
    std::unique_ptr<Database> db;
    SaidaGravada saida;
    bool concluido = false;
};

class RetornoRavexConcorrente : public RetornoRavex
{
protected:
    void SetUp() override
    {
        RetornoRavex::SetUp();
        db().exec(QStringLiteral(
            "INSERT INTO NORAX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, USUARIO, SENHA, URL)"
            " SELECT 4, NOME, USUARIO, SENHA, URL FROM NORAX_MAT.INTEGRACAO_API"
            " WHERE ID_INTEGRACAO_API = 1"));
        insereRecurso(4, "Authenticate", "/token");
        recursosRotasRavex(
            db(), 4, QStringLiteral("10/03/2026 08:00:00"), QStringLiteral("/roteirizacao/outras?"));
        defineLayout("X");
    }

    // Both runs; false when they did not both wait.
    bool executaJuntos(LadoConcorrente (&lados)[2])
    {
        auto trava = testDatabase().connect();
        trava->begin();
        trava->exec("SELECT 1 FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001 FOR UPDATE");
        std::vector<std::thread> threads;
        for (LadoConcorrente& lado : lados)
            threads.emplace_back([&lado] {
                InteracaoRoteirizada ui;
                retorno::ImportacaoRotaRavex importacao(*lado.db, 1);
                MonitoramentoViagens m(*lado.db, lado.saida, ui,
                    { QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex,
                        kAplicacaoTrafegus });
                m.vCodigoEmpresa = 1;
                m.importacaoRetorno = &importacao;
                m.FormShow();
                m.vIdApi = lado.api;
                lado.concluido = m.btnProcessaRetornoClick() && m.vRetornoConcluido;
            });
        const int esperando = esperaSessoesEmTrava(*trava, 2);
        trava->rollback();
        for (std::thread& t : threads)
            t.join();
        return esperando == 2;
    }
};

// Two routes sharing an order: the order's row is locked while it is checked and linked,
// so one run links it and the other rejects it as already in a manifest.
TEST_F(RetornoRavexConcorrente, TwoRunsAtOnceLinkAnOrderOnce)
{
    defineRotas(simulador(), { { "RA", "ABC-1234", 1000, { { 1001, 1 } } } });
    defineRotas(
        simulador(), { { "RB", "XYZ 9876", 1000, { { 1001, 1 } } } }, "/ravex/api/roteirizacao/outras");
    LadoConcorrente lados[2] = { { 1, testDatabase().connect() }, { 4, testDatabase().connect() } };
    ASSERT_TRUE(executaJuntos(lados)) << "both runs should have waited for the order";

    EXPECT_EQ(
        contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001"),
        1);
    EXPECT_NE(lados[0].concluido, lados[1].concluido);
    const LadoConcorrente& perdedor = lados[0].concluido ? lados[1] : lados[0];
    EXPECT_EQ(
        linhas(perdedor.saida, CorLog::Vermelho), QStringList { "Pedido já está vinculado a um romaneio" });
    const LadoConcorrente& vencedor = lados[0].concluido ? lados[0] : lados[1];
    EXPECT_EQ(
        db().scalar("SELECT R.ID_INTEGRACAO_RAVEX FROM NORAX_VEN.PEDIDO P JOIN NORAX_VEN.ROMANEIO R"
                    " ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO WHERE P.SEQUENCIAL_PEDIDO = 1001")
            .toString(),
        vencedor.api == 1 ? "RA" : "RB");
    EXPECT_EQ(
        contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IN ('RA', 'RB')"), 2);
}

// The same route fetched by two runs at once: the second waits for the first and finds
// it imported, so the route has one manifest.
TEST_F(RetornoRavexConcorrente, TwoRunsAtOnceImportARouteOnce)
{
    defineRotas(simulador(), { { "RA", "ABC-1234", 1000, { { 1001, 1 } } } });
    LadoConcorrente lados[2] = { { 1, testDatabase().connect() }, { 1, testDatabase().connect() } };
    ASSERT_TRUE(executaJuntos(lados)) << "one run should have waited for the order, the other for the route";

    EXPECT_TRUE(lados[0].concluido);
    EXPECT_TRUE(lados[1].concluido);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'RA'"), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR"), 1);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 1);
    EXPECT_EQ(linhas(lados[0].saida, CorLog::Destaque) + linhas(lados[1].saida, CorLog::Destaque),
        QStringList { "Roteirização id: RA já importada." });
}
