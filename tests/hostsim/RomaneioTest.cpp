// PKG_ROMANEIO: loading-order adjustment after an import, and the undo of an import run,
// which takes back exactly the run's own romaneios, orders and toll expenses.
#include "hostsim/HostDbDados.h"
#include "support/TestDatabase.h"

using rot::Params;
using rot::test::DatabaseTest;
using rot::test::novaImportacao;
using rot::test::novoPedido;
using rot::test::novoRomaneio;
using rot::test::vinculaPedido;

namespace
{

QVariant ordem(rot::Database& db, qlonglong pedido)
{
    return db.scalar(
        QStringLiteral("SELECT ordem_carregamento FROM norax_ven.pedido WHERE sequencial_pedido = :p"),
        { { QStringLiteral("p"), pedido } });
}

int conta(rot::Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

// The company the user works in is the session's unless the caller names one.
bool desfaz(rot::Database& db, qlonglong idRetorno, int empresa = 1)
{
    return db
        .scalar(
            QStringLiteral("SELECT NORAX_VEN.PKG_ROMANEIO_DESFAZER_ROTEIRIZADOS(p_id_retorno_roteirizador => "
                           ":p_id, p_codigo_empresa => :empresa)"),
            { { QStringLiteral("p_id"), idRetorno }, { QStringLiteral("empresa"), empresa } })
        .toBool();
}

QString inconsistencias(rot::Database& db, qlonglong idRetorno)
{
    return db
        .scalar(QStringLiteral("SELECT inconsistencias FROM norax_ven.retorno_roteirizador "
                               "WHERE id_retorno_roteirizador = :id"),
            { { QStringLiteral("id"), idRetorno } })
        .toString();
}

// A trip record of the manifest with one item of the given origin.
void despesa(rot::Database& db, qlonglong controle, qlonglong romaneio, const QString& origem)
{
    const rot::Params p { { QStringLiteral("c"), controle }, { QStringLiteral("r"), romaneio },
        { QStringLiteral("o"), origem } };
    db.exec(QStringLiteral("INSERT INTO norax_fro.tipo_despesa (sequencial_tipo_despesa, descricao) "
                           "VALUES (1, 'Pedágio') ON CONFLICT DO NOTHING"));
    db.exec(
        QStringLiteral("INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, "
                       "data_viagem, sequencial_romaneio) VALUES (:c, 7, CURRENT_DATE, :r)"),
        p);
    db.exec(QStringLiteral(
                "INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, "
                "sequencial_controle, sequencial_tipo_despesa, data_ocorrencia, valor_despesa, origem) "
                "VALUES (:c, :c, 1, CURRENT_DATE, 12.5, :o)"),
        p);
}

} // namespace

class Romaneio : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        rot::test::cadastroMinimo(db());
    }
};

TEST_F(Romaneio, AjustaSequenciaRenumeraPelaOrdemDoRetorno)
{
    novaImportacao(db(), 1);
    novoRomaneio(db(), 100);
    for (qlonglong p : { 11, 12, 13, 14 })
        novoPedido(db(), p);
    vinculaPedido(db(), 1, 100, 11, 7.5);
    vinculaPedido(db(), 1, 100, 12, 2);
    vinculaPedido(db(), 1, 100, 13, 10);
    // an order put into the manifest by hand keeps its own loading order
    db().exec(QStringLiteral("UPDATE norax_ven.pedido SET sequencial_romaneio = 100, ordem_carregamento = 8 "
                             "WHERE sequencial_pedido = 14"));
    // an order of another manifest is left alone
    novoRomaneio(db(), 101);
    novoPedido(db(), 15);
    vinculaPedido(db(), 1, 101, 15, 40);

    const QVariant total
        = db().scalar(QStringLiteral("SELECT NORAX_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(:r)"),
            { { QStringLiteral("r"), 100 } });
    EXPECT_EQ(total.toInt(), 4);
    EXPECT_EQ(ordem(db(), 12).toInt(), 1);
    EXPECT_EQ(ordem(db(), 11).toInt(), 2);
    EXPECT_EQ(ordem(db(), 14).toInt(), 3);
    EXPECT_EQ(ordem(db(), 13).toInt(), 4);
    EXPECT_TRUE(ordem(db(), 15).isNull());
    // the link keeps the loading order as the planner sent it
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ordem_carregamento FROM norax_ven.retorno_roteirizador_pedido "
                                   "WHERE sequencial_pedido = 11"))
            .toString(),
        "7.5");
}

TEST_F(Romaneio, AjustaSequenciaDeRomaneioVazioNaoFalha)
{
    novoRomaneio(db(), 100);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT NORAX_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(100)")).toInt(),
        0);
}

TEST_F(Romaneio, DesfazerLevaSoORetornoSeusRomaneiosPedidosEPedagios)
{
    novaImportacao(db(), 1);
    novoRomaneio(db(), 100, 1, false, 1);
    novoRomaneio(db(), 101, 1, false, 1);
    for (qlonglong p : { 11, 12, 13 })
        novoPedido(db(), p);
    vinculaPedido(db(), 1, 100, 11, 1);
    vinculaPedido(db(), 1, 100, 12, 2);
    vinculaPedido(db(), 1, 101, 13, 1);
    db().exec(
        QStringLiteral("UPDATE norax_ven.pedido SET ordem_carregamento = 1, rota_monitoramento_id = 'R1' "
                       "WHERE sequencial_pedido = 11"));
    despesa(db(), 1, 100, QStringLiteral("A")); // the toll the run posted
    // a later run and a romaneio made by hand, with a manual trip expense
    novaImportacao(db(), 2);
    novoRomaneio(db(), 200, 1, false, 2);
    novoPedido(db(), 21);
    vinculaPedido(db(), 2, 200, 21, 1);
    novoRomaneio(db(), 300);
    novoPedido(db(), 31);
    db().exec(
        QStringLiteral("UPDATE norax_ven.pedido SET sequencial_romaneio = 300 WHERE sequencial_pedido = 31"));
    despesa(db(), 3, 300, QStringLiteral("M"));

    EXPECT_TRUE(desfaz(db(), 1));

    const auto conta1 = [&](const char* sql) { return conta(db(), QString::fromUtf8(sql)); };
    EXPECT_EQ(
        conta1("SELECT count(*) FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 1"), 0);
    EXPECT_EQ(conta1("SELECT count(*) FROM norax_ven.romaneio WHERE sequencial_romaneio IN (100, 101)"), 0);
    EXPECT_EQ(
        conta1(
            "SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido WHERE id_retorno_roteirizador = 1"),
        0);
    EXPECT_EQ(conta1("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido IN (11, 12, 13) "
                     "AND sequencial_romaneio IS NULL AND ordem_carregamento IS NULL "
                     "AND usuario_inclusao_romaneio IS NULL AND data_inclusao_romaneio IS NULL "
                     "AND rota_monitoramento_id IS NULL"),
        3);
    // only the run's toll went
    EXPECT_EQ(conta1("SELECT count(*) FROM norax_fro.lancamento_despesa WHERE sequencial_controle = 1"), 0);
    EXPECT_EQ(
        conta1("SELECT count(*) FROM norax_fro.item_lancamento_despesa WHERE sequencial_controle = 3"), 1);
    // the later run and the hand-made romaneio stay as they were
    EXPECT_EQ(
        conta1("SELECT count(*) FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 2"), 1);
    EXPECT_EQ(
        conta1("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 21 AND sequencial_romaneio = "
               "200"),
        1);
    EXPECT_EQ(
        conta1("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 31 AND sequencial_romaneio = "
               "300"),
        1);
}

TEST_F(Romaneio, DesfazerLevaORomaneioMarcadoComORetornoMesmoSemPedidos)
{
    novaImportacao(db(), 1);
    novoRomaneio(db(), 100, 1, false, 1);
    EXPECT_TRUE(desfaz(db(), 1));
    EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.romaneio")), 0);
}

// Whatever would take someone else's work, or work that moved on, refuses the whole undo:
// nothing changes but the reason stored with the run.
TEST_F(Romaneio, DesfazerRecusaEGuardaOMotivo)
{
    struct Caso {
        const char* nome;
        QStringList preparo; // after run 1 built 100 (orders 11, 12) and 101 (order 13)
        int empresa;
        QString motivo;
    };
    const Caso casos[] = {
        { "expedido",
            { QStringLiteral("UPDATE norax_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = 100") },
            1, QStringLiteral("Romaneio 100 já foi expedido.") },
        { "nota fiscal",
            { QStringLiteral(
                "INSERT INTO norax_nfe.nota_fiscal (codigo_empresa, numero, serie, data_emissao, "
                "codigo_cliente, sequencial_romaneio) VALUES (1, 321, '1', LOCALTIMESTAMP(0), 10, 100)") },
            1, QStringLiteral("Romaneio 100 possui a nota fiscal 321 série 1 emitida.") },
        { "conhecimento",
            { QStringLiteral(
                "INSERT INTO norax_nfe.conhecimento (codigo_empresa, numero, serie, data_emissao, "
                "codigo_cliente, sequencial_romaneio) VALUES (1, 55, '1', LOCALTIMESTAMP(0), 10, 100)") },
            1, QStringLiteral("Romaneio 100 possui o conhecimento de transporte 55 série 1 emitido.") },
        { "pedido da rota em outro romaneio",
            { QStringLiteral(
                "UPDATE norax_ven.pedido SET sequencial_romaneio = 900 WHERE sequencial_pedido = 12") },
            1, QStringLiteral("Pedido 12 desta rota está no romaneio 900, que não é desta rota.") },
        { "pedido de fora no romaneio da rota",
            { QStringLiteral(
                "UPDATE norax_ven.pedido SET sequencial_romaneio = 101 WHERE sequencial_pedido = 91") },
            1, QStringLiteral("Romaneio 101 possui o pedido 91, que não foi incluído por esta rota.") },
        { "despesa manual no romaneio da rota",
            { QStringLiteral(
                  "INSERT INTO norax_fro.tipo_despesa (sequencial_tipo_despesa, descricao) VALUES (2, "
                  "'Diária')"),
                QStringLiteral(
                    "INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, "
                    "data_viagem, sequencial_romaneio) VALUES (5, 7, CURRENT_DATE, 100)"),
                QStringLiteral(
                    "INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, "
                    "sequencial_controle, sequencial_tipo_despesa, data_ocorrencia, valor_despesa, origem) "
                    "VALUES (6, 5, 2, CURRENT_DATE, 80, 'M')") },
            1, QStringLiteral("Romaneio 100 possui a despesa de viagem 5 lançada manualmente (item 6).") },
        { "outra empresa", {}, 2,
            QStringLiteral("A rota 1 é da empresa 1 e o usuário está trabalhando na empresa 2.") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QStringLiteral("BEGIN"));
        novaImportacao(db(), 1);
        novoRomaneio(db(), 100, 1, false, 1);
        novoRomaneio(db(), 101, 1, false, 1);
        novoRomaneio(db(), 900);
        for (qlonglong p : { 11, 12, 13, 91 })
            novoPedido(db(), p);
        vinculaPedido(db(), 1, 100, 11, 1);
        vinculaPedido(db(), 1, 100, 12, 2);
        vinculaPedido(db(), 1, 101, 13, 1);
        rot::test::executa(db(), c.preparo);
        const QString antes
            = db().scalar(
                      QStringLiteral(
                          "SELECT concat_ws('|', (SELECT count(*) FROM norax_ven.romaneio),"
                          " (SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido),"
                          " (SELECT count(*) FROM norax_fro.lancamento_despesa),"
                          " (SELECT string_agg(sequencial_pedido || ':' || coalesce(sequencial_romaneio, 0),"
                          "  ',' ORDER BY sequencial_pedido) FROM norax_ven.pedido))"))
                  .toString();

        EXPECT_FALSE(desfaz(db(), 1, c.empresa));

        EXPECT_EQ(inconsistencias(db(), 1), QStringLiteral("A rota não pode ser desfeita:\n") + c.motivo);
        EXPECT_EQ(db()
                      .scalar(QStringLiteral(
                          "SELECT concat_ws('|', (SELECT count(*) FROM norax_ven.romaneio),"
                          " (SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido),"
                          " (SELECT count(*) FROM norax_fro.lancamento_despesa),"
                          " (SELECT string_agg(sequencial_pedido || ':' || coalesce(sequencial_romaneio, 0),"
                          "  ',' ORDER BY sequencial_pedido) FROM norax_ven.pedido))"))
                      .toString(),
            antes);
        db().exec(QStringLiteral("ROLLBACK"));
    }
}

TEST_F(Romaneio, DesfazerRetornoInexistenteNaoFalha)
{
    EXPECT_FALSE(desfaz(db(), 12345));
}

// Run 1's order was later re-planned by run 2 (after run 1's romaneio was emptied by hand):
// undoing run 1 would take it from run 2, so it is refused and run 2 keeps its romaneio.
TEST_F(Romaneio, PedidoReplanejadoPorOutroRetornoRecusaODesfazerDoPrimeiro)
{
    novaImportacao(db(), 1);
    novaImportacao(db(), 2);
    novoRomaneio(db(), 200, 1, false, 2);
    novoPedido(db(), 11);
    vinculaPedido(db(), 1, 200, 11, 1);
    vinculaPedido(db(), 2, 200, 11, 1);

    EXPECT_FALSE(desfaz(db(), 1));
    EXPECT_TRUE(inconsistencias(db(), 1).contains(
        QStringLiteral("Pedido 11 desta rota está no romaneio 200, que não é desta rota.")));
    EXPECT_EQ(
        conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio = 200")),
        1);
    EXPECT_TRUE(desfaz(db(), 2));
    EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.romaneio")), 0);
}
