// "Gerar" end to end over the remessa company: the files against their expected copies,
// the orders recorded afterwards, the failures that record nothing, and the preview.
#include "../RemessaTeste.h"
#include "common/Error.h"
#include "export/ExportacaoPedidos.h"

#include <QDir>

using namespace rot;
using namespace rot::test;

namespace {

class ExportacaoPedidosTest : public RemessaTeste {
protected:
    // The ticked rows as a grid hands them over (SELECIONADO set), in the given order.
    LinhasGrade linhas(const QList<qlonglong>& pedidos)
    {
        resultado_ = db().exec(QStringLiteral("SELECT 1 AS SELECIONADO, P.SEQUENCIAL_PEDIDO, P.SITUACAO, "
                                              "COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CODIGO_CLIENTE, "
                                              "1 AS TOTAL_PESO, 1 AS TOTAL_QTDE, 'N' AS PEDIDO_INATIVO "
                                              "FROM norax_ven.pedido P JOIN unnest(CAST(:p AS bigint[])) "
                                              "WITH ORDINALITY AS O(N, I) ON O.N = P.SEQUENCIAL_PEDIDO ORDER BY O.I"),
                               { { "p", arrayLiteral(pedidos) } });
        return linhasDe(resultado_);
    }
    ParametrosExportacao parametros(int layout, OrigemExportacao origem = OrigemExportacao::Pendentes)
    {
        ParametrosExportacao p;
        p.empresa = empresaRemessa;
        p.layout = Layout(layout);
        p.pasta = pasta();
        p.origem = origem;
        p.aoRegistrar = [this] { ++buscas_; };
        return p;
    }
    // The recorded orders with the file each was recorded under.
    QStringList registrados()
    {
        const Result r = db().exec(QStringLiteral("SELECT sequencial_pedido || ' ' || situacao_integracao || ' ' || "
                                                  "nome_arquivo FROM norax_ven.pedido_integracao ORDER BY 1"));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }
    int buscas_ = 0;

private:
    Result resultado_;
};

const QList<qlonglong> kPedidos { 1001, 1002, 1003, 1004 };

} // namespace

// Each file layout: the files the planner reads, byte for byte, and the orders recorded
// under the order file's full path; the confirmation of each list.
TEST_F(ExportacaoPedidosTest, EachLayoutWritesItsFilesAndRecordsTheOrders)
{
    struct Caso {
        const char* nome;
        int layout;
        OrigemExportacao origem;
        QList<std::pair<QString, QString>> arquivos; // base, expected copy
        const char* confirmacao;
    } casos[] = {
        { "layout 0, pendentes", 0, OrigemExportacao::Pendentes,
          { { "REMESSA_CLIENTE", "REMESSA_CLIENTE.txt" }, { "REMESSA_PRODUTO", "REMESSA_PRODUTO.txt" },
            { "REMESSA_PEDIDO", "REMESSA_PEDIDO.txt" } },
          "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?" },
        { "layout 3, pendentes", 3, OrigemExportacao::Pendentes,
          { { "REMESSA_CLIENTE", "REMESSA_CLIENTE.txt" }, { "REMESSA_PRODUTO", "REMESSA_PRODUTO.txt" },
            { "REMESSA_PEDIDO", "REMESSA_PEDIDO.txt" } },
          "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?" },
        { "layout 5, pendentes", 5, OrigemExportacao::Pendentes,
          { { "REMESSA_CLIENTE", "REMESSA_CLIENTE_Roadnet.txt" }, { "Pedido", "Pedido.txt" }, { "Produto", "Produto.txt" } },
          "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?" },
        // From the sent list every planner but 1 and 2 gets the first family.
        { "layout 5, enviados", 5, OrigemExportacao::Enviados,
          { { "REMESSA_CLIENTE", "REMESSA_CLIENTE.txt" }, { "REMESSA_PRODUTO", "REMESSA_PRODUTO.txt" },
            { "REMESSA_PEDIDO", "REMESSA_PEDIDO.txt" } },
          "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?" },
        { "layout 4, enviados", 4, OrigemExportacao::Enviados,
          { { "REMESSA_CLIENTE", "REMESSA_CLIENTE.txt" }, { "REMESSA_PRODUTO", "REMESSA_PRODUTO.txt" },
            { "REMESSA_PEDIDO", "REMESSA_PEDIDO.txt" } },
          "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(pasta()).removeRecursively();
        db().exec(QStringLiteral("DELETE FROM norax_ven.pedido_integracao"));
        ui.setRespostaPadrao(Resposta::Sim);
        buscas_ = 0;
        const int antes = int(ui.mensagens().size());

        const ResultadoExportacao r = exportaPedidos(db(), ui, parametros(c.layout, c.origem), linhas(kPedidos));

        ASSERT_EQ(r.desfecho, DesfechoExportacao::Gerada) << ui.textos().join('\n').toStdString();
        ASSERT_EQ(r.arquivos.size(), c.arquivos.size());
        for (int i = 0; i < c.arquivos.size(); ++i) {
            EXPECT_EQ(r.arquivos[i].caminho, nomeEsperado(c.arquivos[i].first));
            comparaComEsperado(r.arquivos[i].caminho, c.arquivos[i].second);
        }
        EXPECT_EQ(arquivosDaPasta().size(), c.arquivos.size());
        const QString pedidos = r.arquivoPedidos;
        const bool roadnet = c.layout == 5 && c.origem == OrigemExportacao::Pendentes;
        EXPECT_EQ(pedidos, nomeEsperado(roadnet ? "Pedido" : "REMESSA_PEDIDO"));
        EXPECT_EQ(registrados(), QStringList({ "1001 E " + pedidos, "1002 E " + pedidos, "1003 E " + pedidos,
                                               "1004 E " + pedidos }));
        EXPECT_EQ(buscas_, 1);
        // The question, then the writers' own success messages, once the files are out.
        const QList<InteracaoRoteirizada::Mensagem> ditas = ui.mensagens().mid(antes);
        ASSERT_GE(ditas.size(), 2);
        EXPECT_EQ(ditas.first().texto, QString::fromUtf8(c.confirmacao));
        EXPECT_EQ(ditas.last().texto, QStringLiteral("Arquivos gerados com sucesso!"));
        for (const auto& m : ditas.mid(1))
            EXPECT_EQ(m.tipo, TipoMensagem::Informacao) << m.texto.toStdString();
    }
}

// The orders written are exactly the rows handed over (a ticked row the grid's filter
// hides is in neither the files nor the records); labelled items count nowhere.
TEST_F(ExportacaoPedidosTest, FilesAndRecordsComeFromTheSameRows)
{
    // A labelled item changes nothing in the files.
    db().exec(QStringLiteral("INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, sequencia, "
                             "quantidade, tipo_unidade_medida, valor_unitario, expedido, rotulo) "
                             "VALUES (1001, 301, 9, 40, 'U', 25.9, 0, 'ETQ-1')"));
    ui.setRespostaPadrao(Resposta::Sim);
    const ResultadoExportacao todos = exportaPedidos(db(), ui, parametros(3), linhas(kPedidos));
    ASSERT_EQ(todos.desfecho, DesfechoExportacao::Gerada);
    comparaComEsperado(todos.arquivos[1].caminho, "REMESSA_PRODUTO.txt");
    comparaComEsperado(todos.arquivos[2].caminho, "REMESSA_PEDIDO.txt");

    db().exec(QStringLiteral("DELETE FROM norax_ven.pedido_integracao"));
    const ResultadoExportacao parte = exportaPedidos(db(), ui, parametros(3), linhas({ 1004, 1001 }));
    ASSERT_EQ(parte.desfecho, DesfechoExportacao::Gerada);
    const QList<QByteArray> pedidos = lerBytes(parte.arquivos[2].caminho).split('\n');
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[0].mid(43, 15), "000000000001001");
    EXPECT_EQ(pedidos[1].mid(43, 15), "000000000001004");
    EXPECT_EQ(registrados().size(), 2);
    EXPECT_TRUE(registrados().first().startsWith("1001 E "));
    EXPECT_TRUE(registrados().last().startsWith("1004 E "));
}

// A writer that fails leaves no file of the run and no order recorded, and says so; "No"
// writes nothing.
TEST_F(ExportacaoPedidosTest, FailedOrDeclinedRunLeavesNothing)
{
    ui.setRespostaPadrao(Resposta::Nao);
    EXPECT_EQ(exportaPedidos(db(), ui, parametros(3), linhas(kPedidos)).desfecho, DesfechoExportacao::Recusada);
    EXPECT_FALSE(QDir(pasta()).exists());
    EXPECT_TRUE(registrados().isEmpty());

    // The order file's query fails after the customer and product files were made.
    db().exec(QStringLiteral("ALTER TABLE norax_fin.representante RENAME COLUMN razao_social TO razao"));
    ui.setRespostaPadrao(Resposta::Sim);
    const ResultadoExportacao r = exportaPedidos(db(), ui, parametros(3), linhas(kPedidos));
    EXPECT_EQ(r.desfecho, DesfechoExportacao::Falhou);
    EXPECT_TRUE(arquivosDaPasta().isEmpty());
    EXPECT_TRUE(registrados().isEmpty());
    const QStringList textos = ui.textos();
    ASSERT_GE(textos.size(), 2);
    EXPECT_TRUE(textos[textos.size() - 2].startsWith("Não foi possível gerar o arquivo de remessa para pedidos!"))
        << textos.join('\n').toStdString();
    EXPECT_EQ(textos.last(),
              QStringLiteral("Nenhum arquivo foi gravado e nenhum pedido foi registrado como enviado."));
    EXPECT_FALSE(textos.contains("Arquivos gerados com sucesso!"));
}

// The refused preconditions: no export folder, then no ticked order.
TEST_F(ExportacaoPedidosTest, RefusedPreconditions)
{
    ui.setRespostaPadrao(Resposta::Sim);
    ParametrosExportacao semPasta = parametros(3);
    semPasta.pasta = QStringLiteral("   ");
    EXPECT_THROW(exportaPedidos(db(), ui, semPasta, linhas(kPedidos)), Abort);
    EXPECT_EQ(ui.textos().last(),
              QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                                "Parâmetros Venda aba \"Roteirização\". Por favor verifique."));
    EXPECT_THROW(exportaPedidos(db(), ui, parametros(5), linhas({})), Abort);
    EXPECT_EQ(ui.textos().last(),
              QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."));
    EXPECT_FALSE(QDir(pasta()).exists());
}

// The preview writes nothing (no folder, no record, the key list as it was) and shows the
// bytes the run then writes.
TEST_F(ExportacaoPedidosTest, PreviewWritesNothingAndShowsTheRunsBytes)
{
    const auto chaves = [this] {
        return db().scalar(QStringLiteral("SELECT string_agg(numero::text, ',' ORDER BY numero) "
                                          "FROM norax.clausula_in WHERE chave = 1")).toString();
    };
    const QString antes = chaves();
    ParametrosExportacao p = parametros(5);
    p.previa = true;
    const ResultadoExportacao previa = exportaPedidos(db(), ui, p, linhas(kPedidos));
    ASSERT_EQ(previa.desfecho, DesfechoExportacao::Previa);
    EXPECT_FALSE(QDir(pasta()).exists());
    EXPECT_TRUE(registrados().isEmpty());
    EXPECT_EQ(chaves(), antes);
    EXPECT_TRUE(ui.mensagens().isEmpty()); // no question, no success message shown
    EXPECT_EQ(previa.mensagens.last(), QStringLiteral("Arquivos gerados com sucesso!"));
    EXPECT_EQ(previa.pedidos, 4);

    ui.setRespostaPadrao(Resposta::Sim);
    const ResultadoExportacao run = exportaPedidos(db(), ui, parametros(5), linhas(kPedidos));
    ASSERT_EQ(run.arquivos.size(), previa.arquivos.size());
    for (int i = 0; i < run.arquivos.size(); ++i) {
        EXPECT_EQ(run.arquivos[i].caminho, previa.arquivos[i].caminho);
        EXPECT_EQ(lerBytes(run.arquivos[i].caminho), previa.arquivos[i].conteudo);
    }
}
