// PKG_ROMANEIO: loading-order adjustment after an import, and the undo of an import run.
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

bool desfaz(rot::Database& db, qlonglong idRetorno)
{
    return db
        .scalar(
            QStringLiteral(
                "SELECT NORAX_VEN.PKG_ROMANEIO_DESFAZER_ROTEIRIZADOS(p_id_retorno_roteirizador => :p_id)"),
            { { QStringLiteral("p_id"), idRetorno } })
        .toBool();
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

TEST_F(Romaneio, DesfazerRemoveORetornoSeusRomaneiosEDevolveOsPedidos)
{
    novaImportacao(db(), 1);
    novoRomaneio(db(), 100);
    novoRomaneio(db(), 101);
    for (qlonglong p : { 11, 12, 13 })
        novoPedido(db(), p);
    vinculaPedido(db(), 1, 100, 11, 1);
    vinculaPedido(db(), 1, 100, 12, 2);
    vinculaPedido(db(), 1, 101, 13, 1);
    db().exec(
        QStringLiteral("UPDATE norax_ven.pedido SET ordem_carregamento = 1, rota_monitoramento_id = 'R1' "
                       "WHERE sequencial_pedido = 11"));
    // a toll posted for the first manifest
    rot::test::executa(db(),
        {
            QStringLiteral("INSERT INTO norax_fro.tipo_despesa (sequencial_tipo_despesa, descricao) VALUES "
                           "(1, 'Pedágio')"),
            QStringLiteral("INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, "
                           "codigo_equipamento, data_viagem, "
                           "sequencial_romaneio) VALUES (1, 7, CURRENT_DATE, 100)"),
            QStringLiteral("INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, "
                           "sequencial_controle, "
                           "sequencial_tipo_despesa, data_ocorrencia, valor_despesa) VALUES (1, 1, 1, "
                           "CURRENT_DATE, 12.5)"),
        });
    // another run stays as it is
    novaImportacao(db(), 2);
    novoRomaneio(db(), 200);
    novoPedido(db(), 21);
    vinculaPedido(db(), 2, 200, 21, 1);

    EXPECT_TRUE(desfaz(db(), 1));

    EXPECT_EQ(
        conta(db(),
            QStringLiteral(
                "SELECT count(*) FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 1")),
        0);
    EXPECT_EQ(conta(db(),
                  QStringLiteral(
                      "SELECT count(*) FROM norax_ven.romaneio WHERE sequencial_romaneio IN (100, 101)")),
        0);
    EXPECT_EQ(conta(db(),
                  QStringLiteral("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido "
                                 "WHERE id_retorno_roteirizador = 1")),
        0);
    EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_fro.lancamento_despesa")), 0);
    EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_fro.item_lancamento_despesa")), 0);
    EXPECT_EQ(
        conta(db(),
            QStringLiteral("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido IN (11, 12, 13) "
                           "AND sequencial_romaneio IS NULL AND ordem_carregamento IS NULL "
                           "AND usuario_inclusao_romaneio IS NULL AND data_inclusao_romaneio IS NULL "
                           "AND rota_monitoramento_id IS NULL")),
        3);

    EXPECT_EQ(
        conta(db(),
            QStringLiteral(
                "SELECT count(*) FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 2")),
        1);
    EXPECT_EQ(conta(db(),
                  QStringLiteral("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 21 "
                                 "AND sequencial_romaneio = 200")),
        1);
}

TEST_F(Romaneio, DesfazerLevaORomaneioMarcadoComORetornoMesmoSemPedidos)
{
    novaImportacao(db(), 1);
    novoRomaneio(db(), 100);
    db().exec(QStringLiteral(
        "UPDATE norax_ven.romaneio SET id_retorno_roteirizador = 1 WHERE sequencial_romaneio = 100"));
    EXPECT_TRUE(desfaz(db(), 1));
    EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.romaneio")), 0);
}

TEST_F(Romaneio, DesfazerRecusaRomaneioExpedidoEGuardaOMotivo)
{
    struct Caso {
        const char* nome;
        bool expedido;
        QString documento; // statement that issues a document for manifest 100
        QString motivo;
    };
    const Caso casos[] = {
        { "expedido", true, {}, QStringLiteral("Romaneio 100 já foi expedido.") },
        { "nota fiscal", false,
            QStringLiteral("INSERT INTO norax_nfe.nota_fiscal (codigo_empresa, numero, serie, data_emissao, "
                           "codigo_cliente, "
                           "sequencial_romaneio) VALUES (1, 321, '1', LOCALTIMESTAMP(0), 10, 100)"),
            QStringLiteral("Romaneio 100 possui a nota fiscal 321 série 1 emitida.") },
        { "conhecimento", false,
            QStringLiteral("INSERT INTO norax_nfe.conhecimento (codigo_empresa, numero, serie, data_emissao, "
                           "codigo_cliente, "
                           "sequencial_romaneio) VALUES (1, 55, '1', LOCALTIMESTAMP(0), 10, 100)"),
            QStringLiteral("Romaneio 100 possui o conhecimento de transporte 55 série 1 emitido.") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QStringLiteral("BEGIN"));
        novaImportacao(db(), 1);
        novoRomaneio(db(), 100, 1, c.expedido);
        novoRomaneio(db(), 101);
        novoPedido(db(), 11);
        novoPedido(db(), 12);
        vinculaPedido(db(), 1, 100, 11, 1);
        vinculaPedido(db(), 1, 101, 12, 1);
        if (!c.documento.isEmpty())
            db().exec(c.documento);

        EXPECT_FALSE(desfaz(db(), 1));

        const QString inconsistencias
            = db().scalar(QStringLiteral("SELECT inconsistencias FROM norax_ven.retorno_roteirizador "
                                         "WHERE id_retorno_roteirizador = 1"))
                  .toString();
        EXPECT_TRUE(inconsistencias.contains(c.motivo)) << inconsistencias.toStdString();
        // nothing of the run was touched, the other manifest included
        EXPECT_EQ(conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.romaneio")), 2);
        EXPECT_EQ(
            conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido")), 2);
        EXPECT_EQ(conta(db(),
                      QStringLiteral(
                          "SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL")),
            2);
        db().exec(QStringLiteral("ROLLBACK"));
    }
}

TEST_F(Romaneio, DesfazerRetornoInexistenteNaoFalha)
{
    EXPECT_FALSE(desfaz(db(), 12345));
}

TEST_F(Romaneio, RomaneioMovidoDepoisPertenceAoRetornoMaisRecente)
{
    // run 1 built manifest 100; its order was later re-planned by run 2 into manifest 200
    novaImportacao(db(), 1);
    novaImportacao(db(), 2);
    novoRomaneio(db(), 200);
    novoPedido(db(), 11);
    vinculaPedido(db(), 1, 200, 11, 1);
    vinculaPedido(db(), 2, 200, 11, 1);

    EXPECT_TRUE(desfaz(db(), 1));
    EXPECT_EQ(conta(db(),
                  QStringLiteral("SELECT count(*) FROM norax_ven.romaneio WHERE sequencial_romaneio = 200")),
        1);
    EXPECT_EQ(
        conta(db(), QStringLiteral("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio = 200")),
        1);
}
