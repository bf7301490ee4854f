// An order sent to Ravex ("Envia Pedidos"): the customer's type, the customer, the
// products, the order and its items, each only when Ravex has no id for it; the order's
// PEDIDO_INTEGRACAO row; and a refusal that stops the send.
#include "console/CenarioPedidos.h"
#include "monitoring/CenarioRavex.h"

#include <QDateTime>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

class PedidosRavex : public RavexTest
{
protected:
    void SetUp() override
    {
        RavexTest::SetUp();
        pedidoRavex(db());
        db().exec("UPDATE NORAX_VEN.PARAMETROS SET ID_EMPRESA_RAVEX = '4101' WHERE CODIGO_EMPRESA = 1");
        responde("POST", "/grupos-referencia", 200, R"({"success":true,"data":"GR-1"})");
        responde("POST", "/pontos-referencia", 200, R"({"success":true,"data":"PR-100"})");
        responde("POST", "/produtos", 200, R"({"success":true,"data":"PD-1"})");
        responde("POST", "/pedidos", 200, R"({"success":true,"data":"PE-7001"})");
        responde("POST", "/pedidos/:id/itens", 200, R"({"success":true,"data":"IT-{{id}}"})");
    }
    bool enviaPedido()
    {
        if (!motor_)
            motor("X");
        motor_->vSequencialPedido = kPedido;
        return motor_->btnEnviaPedidosClick();
    }
    QString situacaoIntegracao()
    {
        return valor("NORAX_VEN.PEDIDO_INTEGRACAO", "SITUACAO_INTEGRACAO", "SEQUENCIAL_PEDIDO", kPedido)
            .toString();
    }
};

TEST_F(PedidosRavex, SendsWhatTheOrderRefersToThenTheOrderAndItsItems)
{
    ASSERT_TRUE(enviaPedido()) << saida.texto().toStdString();

    const auto r = chamadas();
    QStringList caminhos;
    for (const auto& c : r)
        caminhos << QString::fromLatin1(c.metodo) + u' ' + c.caminho;
    // Product 1 of two items goes once; product 2 is already at Ravex.
    ASSERT_EQ(caminhos,
        (QStringList { "POST /ravex/api/grupos-referencia", "POST /ravex/api/pontos-referencia",
            "POST /ravex/api/produtos", "POST /ravex/api/pedidos", "POST /ravex/api/pedidos/PE-7001/itens",
            "POST /ravex/api/pedidos/PE-7001/itens", "POST /ravex/api/pedidos/PE-7001/itens" }));
    // Midnight of the workstation's day, in UTC with milliseconds.
    const QString dia = QDateTime(kDia, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs);
    ASSERT_TRUE(dia.endsWith(u'Z'));
    // Byte for byte, keys in the operation's order: the product's weights in the regional
    // format; the order's weight (2.5 kg x 3.5 units) and value, and each item's quantity
    // with its price, with "." (one separator per body). The name travels as it is, quotes,
    // backslash and accents included.
    const QByteArray d = dia.toUtf8();
    const QByteArray esperados[] = {
        R"({"nome":"Supermercado"})",
        R"({"codigo":"100","tipoPessoa":"F","cnPjCpf":"11.222.333/0001-44","numeroIdentificacao":"110042490114",)"
        R"("nome":"Mercado \"Bom Preço\" \\ Ação & Cia","telefone":"1133334444","email":"compras@bompreco.com.br",)"
        R"("contato":"Dona Cida","endereco":"Rua das Flores, 12","complemento":"","bairro":"","cep":"01310100",)"
        R"("latitude":"0","longitude":"0","grupoReferenciaId":"GR-1"})",
        R"({"codigo":"P1","descricao":"Produto 1","unidade":"UN","pesoLiquido":"2,5","pesoBruto":"2,75"})",
        R"({"numero":"7001","estimativaEntrega":")" + d + R"(","dataPedido":")" + d
            + R"(","pesoBruto":"8.75","pesoLiquido":"8.75","valorPedido":"1234.56",)"
              R"("observacoes":"Entregar pela manhã","unidadeId":"4101","pontoReferenciaId":"PR-100"})",
        R"({"quantidade":"2.5","valorUnitario":"10.25","produtoId":"PD-1"})",
        R"({"quantidade":"1","valorUnitario":"10","produtoId":"PD-1"})",
        R"({"quantidade":"3","valorUnitario":"4","produtoId":"PR-2"})",
    };
    for (int i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(caminhos[i].toStdString());
        EXPECT_EQ(r[i].corpo, esperados[i]);
    }

    EXPECT_EQ(valor("NORAX_FIN.TIPO_CLIENTE", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_TIPO_CLIENTE", 1),
        QStringLiteral("GR-1"));
    EXPECT_EQ(
        valor("NORAX_FIN.CLIENTE", "ID_INTEGRACAO_RAVEX", "CODIGO_CLIENTE", 100), QStringLiteral("PR-100"));
    EXPECT_EQ(
        valor("NORAX_VEN.PRODUTO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PRODUTO", 1), QStringLiteral("PD-1"));
    EXPECT_EQ(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido),
        QStringLiteral("PE-7001"));
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 7001"
                       " AND ID_INTEGRACAO_RAVEX = 'IT-PE-7001'"),
        3);
    const Result registro
        = db().exec("SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                    " FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 7001");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.value(0, "ID_PEDIDO_INTEGRACAO").toLongLong(),
        contagem("SELECT last_value FROM NORAX_VEN.SQ_PEDIDO_INTEGRACAO"));
    EXPECT_EQ(registro.value(0, "SITUACAO_PEDIDO"), QStringLiteral("F"));
    EXPECT_EQ(registro.value(0, "SITUACAO_INTEGRACAO"), QStringLiteral("E"));
    EXPECT_EQ(registro.value(0, "NOME_ARQUIVO"), QStringLiteral("API"));

    const QStringList verdes = linhas(saida, CorLog::Verde);
    EXPECT_EQ(verdes.first(), QStringLiteral("Tipo de Cliente enviado com sucesso..."));
    EXPECT_TRUE(verdes.contains(QStringLiteral("Produto: 1 enviado com sucesso!")));
    EXPECT_EQ(verdes.last(), QStringLiteral("Pedido integrado com sucesso..."));
    const Result log = linhasLog();
    QStringList legendas;
    for (int i = 0; i < log.rowCount(); ++i)
        legendas << log.value(i, "IDENTIFICADOR").toString();
    EXPECT_TRUE(legendas.contains(QStringLiteral("Confirmação de Envio do Pedido Concluído INCLUSÃO")));
    EXPECT_EQ(
        legendas.count(QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO")), 3);

    // Sent again: everything has its id and the order is already "E".
    const QVariant versao
        = db().scalar("SELECT xmin::text FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 7001");
    saida = {};
    ASSERT_TRUE(enviaPedido());
    EXPECT_TRUE(chamadas().isEmpty());
    EXPECT_EQ(
        db().scalar("SELECT xmin::text FROM NORAX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 7001"),
        versao);
}

TEST_F(PedidosRavex, OrderRegisteredAtRavexIsMarkedSentWithoutRequests)
{
    db().exec("UPDATE NORAX_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = 'GR-1'");
    db().exec("UPDATE NORAX_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = 'PR-100'");
    db().exec("UPDATE NORAX_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = 'PD-' || SEQUENCIAL_PRODUTO");
    db().exec("UPDATE NORAX_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = 'PE-7001'");
    db().exec("UPDATE NORAX_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = 'IT-' || SEQUENCIAL_ITEM_PEDIDO");
    const struct {
        const char* nome;
        QString antes; // the row's state before the send; empty: no row
    } casos[] = { { "no row: inserted", {} }, { "pending row: moved to E", "P" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        if (!c.antes.isEmpty())
            registraEnvio(db(), kPedido, c.antes, "REMESSA_PEDIDO.TXT");
        const QVariant antes = db().scalar("SELECT ID_PEDIDO_INTEGRACAO || '/' || xmin::text"
                                           " FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        saida = {};
        ASSERT_TRUE(enviaPedido());
        EXPECT_TRUE(chamadas().isEmpty());
        EXPECT_EQ(situacaoIntegracao(), QStringLiteral("E"));
        EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO"), 1);
        const QVariant depois = db().scalar("SELECT ID_PEDIDO_INTEGRACAO || '/' || xmin::text"
                                            " FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        EXPECT_NE(depois, antes);
        if (c.antes == u"P") { // the same row, moved
            EXPECT_EQ(depois.toString().section(u'/', 0, 0), antes.toString().section(u'/', 0, 0));
        }
        // Nothing went to Ravex: no "integrado com sucesso", a note instead.
        EXPECT_TRUE(linhas(saida, CorLog::Verde).isEmpty());
        EXPECT_EQ(linhas(saida, CorLog::Destaque), QStringList { "Pedido 7001 já está integrado com Ravex" });
    }
}

TEST_F(PedidosRavex, RefusedOrderStopsBeforeItsItemsAndIsNotMarkedSent)
{
    responde("POST", "/pedidos", 400, R"({"message":"Ponto de referência inexistente","success":false})");
    EXPECT_FALSE(enviaPedido());

    const auto r = chamadas();
    ASSERT_EQ(r.size(), 4); // group, point, product, order
    EXPECT_EQ(r.last().caminho, "/ravex/api/pedidos");
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Falha no Envio do Pedido - {\"message\":\"Ponto de referência inexistente\","
                      "\"success\":false}, verique no console de integração" });
    // What Ravex accepted keeps its id; the order is neither registered nor marked sent.
    EXPECT_EQ(
        valor("NORAX_FIN.CLIENTE", "ID_INTEGRACAO_RAVEX", "CODIGO_CLIENTE", 100), QStringLiteral("PR-100"));
    EXPECT_TRUE(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido).isNull());
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO"), 0);
    const Result log = linhasLog();
    EXPECT_EQ(
        log.value(log.rowCount() - 1, "IDENTIFICADOR"), QStringLiteral("Envio de Pedido Pendente INCLUSÃO"));
    EXPECT_EQ(log.value(log.rowCount() - 1, "SITUACAO"), QStringLiteral("Integração Pendente (Cliente)"));
    EXPECT_EQ(log.value(log.rowCount() - 1, "RECURSO"), QStringLiteral("ENVIARPEDIDO"));
}

// An order whose every item is labelled has nothing to send: refused with a red line before
// any request (not even the token's), nothing stored, nothing logged, not marked sent.
TEST_F(PedidosRavex, OrderWithOnlyLabelledItemsIsRefusedBeforeAnyRequest)
{
    db().exec("UPDATE NORAX_VEN.ITEM_PEDIDO SET ROTULO = 1 WHERE SEQUENCIAL_PEDIDO = 7001");
    const int registros = linhasLog().rowCount();
    enviaPedido();
    EXPECT_TRUE(motor_->vErro);
    EXPECT_TRUE(simulador().requisicoes("ravex").isEmpty());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Pedido 7001 não tem itens a enviar: pedido não enviado" });
    EXPECT_TRUE(linhas(saida, CorLog::Verde).isEmpty());
    EXPECT_EQ(linhasLog().rowCount(), registros);
    EXPECT_EQ(contagem("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO"), 0);
    EXPECT_TRUE(valor("NORAX_FIN.CLIENTE", "ID_INTEGRACAO_RAVEX", "CODIGO_CLIENTE", 100).isNull());
}

// Only an order the pending list would offer is sent: one of a company that does not plan
// through Ravex 2.0, a cancelled one, one in a manifest or one already sent is refused with
// its red line before any request, and nothing is written.
TEST_F(PedidosRavex, OrdersNotToBeSentAreRefusedBeforeAnyRequest)
{
    db().exec("INSERT INTO NORAX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (900, 1)");
    const struct {
        const char* nome;
        const char* prepara;
        const char* desfaz;
        const char* vermelha;
    } casos[] = {
        { "outro layout",
            "UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3 WHERE CODIGO_EMPRESA = 1",
            "UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4 WHERE CODIGO_EMPRESA = 1",
            "Atenção! Pedido 7001 a empresa 1 não roteiriza pelo Ravex 2.0: pedido não enviado" },
        { "cancelado", "UPDATE NORAX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 7001",
            "UPDATE NORAX_VEN.PEDIDO SET SITUACAO = 'L' WHERE SEQUENCIAL_PEDIDO = 7001",
            "Atenção! Pedido 7001 está cancelado: pedido não enviado" },
        { "em romaneio",
            "UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 900 WHERE SEQUENCIAL_PEDIDO = 7001",
            "UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 7001",
            "Atenção! Pedido 7001 já está no romaneio 900: pedido não enviado" },
        { "já enviado",
            "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
            "SITUACAO_PEDIDO,"
            " SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1, 7001, 'F', 'E', 'REMESSA_PEDIDO.TXT')",
            "DELETE FROM NORAX_VEN.PEDIDO_INTEGRACAO",
            "Atenção! Pedido 7001 já foi enviado: pedido não enviado" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QString::fromUtf8(c.prepara));
        const int registros = linhasLog().rowCount();
        simulador().limpaRequisicoes("ravex");
        saida = {};
        enviaPedido();
        EXPECT_TRUE(motor_->vErro);
        EXPECT_TRUE(simulador().requisicoes("ravex").isEmpty());
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList { QString::fromUtf8(c.vermelha) });
        EXPECT_EQ(linhasLog().rowCount(), registros);
        EXPECT_TRUE(valor("NORAX_FIN.CLIENTE", "ID_INTEGRACAO_RAVEX", "CODIGO_CLIENTE", 100).isNull());
        EXPECT_TRUE(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido).isNull());
        db().exec(QString::fromUtf8(c.desfaz));
    }
}

// Two sessions at once: while another session holds the order's send, this one is refused
// before any request; once that send ends, this one goes through.
TEST_F(PedidosRavex, TwoSessionsNeverSendTheSameOrderAtOnce)
{
    auto outra = testDatabase().connect();
    ASSERT_TRUE(
        outra->scalar("SELECT pg_try_advisory_lock(hashtext('monitoramento.pedido'), 7001)").toBool());
    enviaPedido();
    EXPECT_TRUE(motor_->vErro);
    EXPECT_TRUE(simulador().requisicoes("ravex").isEmpty());
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { "Atenção! Pedido 7001 está sendo enviado em outra sessão: pedido não enviado" });
    EXPECT_TRUE(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido).isNull());

    outra->scalar("SELECT pg_advisory_unlock(hashtext('monitoramento.pedido'), 7001)");
    saida = {};
    motor_->vErro = false;
    ASSERT_TRUE(enviaPedido()) << saida.texto().toStdString();
    EXPECT_FALSE(motor_->vErro);
    EXPECT_EQ(valor("NORAX_VEN.PEDIDO", "ID_INTEGRACAO_RAVEX", "SEQUENCIAL_PEDIDO", kPedido),
        QStringLiteral("PE-7001"));
    // The lock was given back at the end of the send: the other session takes it at once.
    EXPECT_TRUE(
        outra->scalar("SELECT pg_try_advisory_lock(hashtext('monitoramento.pedido'), 7001)").toBool());
}
