#include "monitoring/CenarioRavex.h"

#include "console/CenarioPedidos.h"

#include <QJsonDocument>

namespace rot::test
{

void recursosRavex(Database& db)
{
    db.exec(QStringLiteral(
        "INSERT INTO NORAX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) "
        "VALUES\n"
        " (1, 'enviarGrupoReferencia', '/grupos-referencia'), (1, 'enviarPontoReferencia', "
        "'/pontos-referencia'),\n"
        " (1, 'enviarProdutos', '/produtos'), (1, 'enviarTipoVeiculo', '/tipos-veiculo'),\n"
        " (1, 'localizarTransportadora', '/transportadoras/documento/'), (1, 'enviarVeiculo', '/veiculos'),\n"
        " (1, 'enviarPedido', '/pedidos'), (1, 'enviarItensPedido', '/pedidos/:id_pedido/itens')"));
}

void frotaRavex(Database& db)
{
    for (const char* sql : { "INSERT INTO NORAX_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_KG, "
                             "CAPACIDADE_M3, ID_INTEGRACAO_RAVEX)"
                             " VALUES (7, 'Toco Baú', 6000.50, 16.50, NULL), (8, 'VUC', 3000, 12, 'TV-8')",
             "INSERT INTO NORAX_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF) VALUES"
             " (5, 'Transportes Serra Azul Ltda', '12.345.678/0001-90'), (6, 'João Frete', NULL)",
             "INSERT INTO NORAX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_EMPRESA, CODIGO_PROPRIETARIO, "
             "CODIGO_TIPO,"
             " NUMERO_PLACA, NUMERO_PATRIMONIO, TARA_KG, TIPO_RODADO) VALUES"
             " (10, 1, 5, 7, 'ABC 1D23', 'PAT-10', 1234.50, '05'), (11, 1, 5, 7, 'DEF4G56', 'PAT-11', "
             "1500.75, '00'),"
             " (12, 1, 6, 8, 'GHI7J89', 'PAT-12', 2900, '01')" })
        db.exec(QString::fromUtf8(sql));
}

void pedidoRavex(Database& db)
{
    db.exec(QStringLiteral("UPDATE NORAX_FIN.CLIENTE SET RAZAO_SOCIAL = :nome, CGC = '11.222.333/0001-44',\n"
                           " INSCRICAO_ESTADUAL = '110042490114', E_MAIL = 'compras@bompreco.com.br', "
                           "CONTATO = 'Dona Cida',\n"
                           " ENDERECO = 'Rua das Flores', NUMERO = '12', BAIRRO = NULL, CEP = '01310-100',\n"
                           " ID_INTEGRACAO_RAVEX = NULL\n"
                           " WHERE CODIGO_CLIENTE = 100"),
        { { "nome", kNomeCliente } });
    db.exec("DELETE FROM NORAX_VEN.ENTIDADE_TELEFONE WHERE ID_ENTIDADE = 100");
    db.exec("INSERT INTO NORAX_VEN.ENTIDADE_TELEFONE (ID_ENTIDADE, DDD, NUMERO, PRINCIPAL) VALUES (100, "
            "'11', '3333-4444', 1)");
    db.exec("UPDATE NORAX_VEN.PRODUTO SET PESO_BRUTO = 2.75, UNIDADE_MEDIDA_INDEA = 'UN' WHERE "
            "SEQUENCIAL_PRODUTO = 1");
    insereProduto(db, { .sequencial = 2, .pesoLiquido = 1 });
    db.exec("UPDATE NORAX_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = 'PR-2' WHERE SEQUENCIAL_PRODUTO = 2");
    inserePedido(db, { .sequencial = kPedido, .observacao = QStringLiteral("Entregar pela manhã") },
        { { .produto = 1, .quantidade = 2.5, .valorUnitario = 10.25 }, { .produto = 1, .quantidade = 1 },
            { .produto = 2, .quantidade = 3, .valorUnitario = 4 },
            // a labelled item: never sent, never counted
            { .produto = 2, .quantidade = 9, .valorUnitario = 7, .rotulo = 1 } });
    db.exec("UPDATE NORAX_VEN.PEDIDO SET VALOR = 1234.56 WHERE SEQUENCIAL_PEDIDO = 7001");
    db.exec("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4 WHERE CODIGO_EMPRESA = 1");
}

void RavexTest::SetUp()
{
    // No regional setting: the installation's default (pt_BR) writes the bodies.
    localeAnterior_ = qgetenv("ROT_LOCALE");
    qunsetenv("ROT_LOCALE");
    MonitoramentoTest::SetUp();
    recursosRavex(db());
}

void RavexTest::TearDown()
{
    if (localeAnterior_.isNull())
        qunsetenv("ROT_LOCALE");
    else
        qputenv("ROT_LOCALE", localeAnterior_);
    MonitoramentoTest::TearDown();
}

void RavexTest::responde(
    const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo)
{
    simulador().defineRespostaMonitoramento(
        "ravex", metodo, QStringLiteral("/ravex/api") + caminho, status, corpo);
}

void RavexTest::respondeEnviosRavex()
{
    responde("POST", "/grupos-referencia", 200, R"({"success":true,"data":"GR-1"})");
    responde("POST", "/pontos-referencia", 200, R"({"success":true,"data":"PR-100"})");
    responde("POST", "/produtos", 200, R"({"success":true,"data":"PD-1"})");
    responde("POST", "/pedidos", 200, R"({"success":true,"data":"PE-7001"})");
    responde("POST", "/pedidos/:id/itens", 200, R"({"success":true,"data":"IT-1"})");
    responde("POST", "/tipos-veiculo", 200, R"({"success":true,"data":"TV-1"})");
    responde("GET", "/transportadoras/documento/:doc", 404, R"({"success":false})");
    responde("POST", "/veiculos", 200, R"({"success":true,"data":"VE-1"})");
}

QList<SimuladorServicos::Requisicao> RavexTest::chamadas()
{
    QList<SimuladorServicos::Requisicao> r;
    for (const auto& c : simulador().requisicoes("ravex"))
        if (c.caminho != u"/ravex/api/token")
            r << c;
    simulador().limpaRequisicoes("ravex");
    return r;
}

QVariant RavexTest::valor(
    const QString& tabela, const QString& coluna, const QString& colunaChave, qlonglong chave)
{
    // Names of this test's own tables and columns, never outside input.
    return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :chave").arg(coluna, tabela, colunaChave),
        { { "chave", chave } });
}

QJsonObject corpoJson(const SimuladorServicos::Requisicao& r)
{
    return QJsonDocument::fromJson(r.corpo).object();
}

} // namespace rot::test
