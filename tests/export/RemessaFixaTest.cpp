// The fixed-width remessa files against their expected copies, byte for byte.
#include "export/RemessaArquivos.h"
#include "RemessaTeste.h"

using namespace rot;
using rot::test::comparaComEsperado;
using rot::test::empresaRemessa;
using rot::test::lerBytes;

namespace
{

const QString sucesso = QStringLiteral("Arquivo gerado com sucesso!");

class RemessaFixa : public rot::test::RemessaTeste
{
};

TEST_F(RemessaFixa, ClientesDosPedidosEscolhidos)
{
    const ResultadoRemessa r = GeraRemessaCliente(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("REMESSA_CLIENTE"));
    comparaComEsperado(r.arquivo, "REMESSA_CLIENTE.txt");
    // No message and the panel stays for the writers that follow.
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.progresso(),
        QStringList({ "inicia 3 ...", "avanca 0 Gerando arquivo " + r.arquivo + "...", "avanca 0 ",
            "avanca 1 ", "avanca 2 " }));
    EXPECT_TRUE(ui.progressoVisivel());
}

TEST_F(RemessaFixa, ProdutosDaExportacaoEDaCargaInicial)
{
    const ResultadoRemessa exportacao = GeraRemessaProduto(db(), ui, pasta(), empresaRemessa, false);
    ASSERT_TRUE(exportacao.sucesso) << ui.textos().join('\n').toStdString();
    comparaComEsperado(exportacao.arquivo, "REMESSA_PRODUTO.txt");
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_FALSE(ui.progressoVisivel());

    // The initial load binds no company: its query carries its own parameters.
    const Consulta carga { "SELECT CODIGO_PRODUTO, SEQUENCIAL_LINHA, DESCRICAO, QUANTIDADE_CAIXA, PESO_BRUTO,"
                           " PESO_LIQUIDO, SITUACAO FROM ("
            + qryRemessaProduto().sql + ") X ORDER BY X.NUMERO_LINHA",
        { { "CODIGO_EMPRESA", empresaRemessa } } };
    const ResultadoRemessa inicial = GeraRemessaProduto(db(), ui, pasta(), QVariant(), true, carga);
    ASSERT_TRUE(inicial.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(inicial.arquivo, nomeEsperado("REMESSA_PRODUTO", "_1"));
    EXPECT_EQ(lerBytes(inicial.arquivo), lerBytes(exportacao.arquivo));
    EXPECT_EQ(ui.textos(), QStringList { sucesso });
    EXPECT_EQ(ui.mensagens().first().tipo, TipoMensagem::Informacao);
}

TEST_F(RemessaFixa, PedidosComSeusItensNumaLinha)
{
    const ResultadoRemessa r = GeraRemessaPedido(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("REMESSA_PEDIDO"));
    comparaComEsperado(r.arquivo, "REMESSA_PEDIDO.txt");
    // the order of three items is one line of 118 + 3 x 68 characters
    EXPECT_EQ(lerBytes(r.arquivo).split('\n').first().size(), 322 + 1);
    EXPECT_EQ(ui.textos(), QStringList { "Arquivos gerados com sucesso!" });
    EXPECT_FALSE(ui.progressoVisivel());
}

TEST_F(RemessaFixa, PedidoSemLinhasDeItemTerminaSuaLinha)
{
    // The items of order 1002 vanish between the two queries.
    Consulta itens = qryRemessaItensPedido();
    itens.sql = "SELECT * FROM (" + itens.sql + ") X WHERE SEQUENCIAL_PEDIDO <> 1002";
    const ResultadoRemessa r
        = GeraRemessaPedido(db(), ui, pasta(), empresaRemessa, qryRemessaPedido(), itens);
    ASSERT_TRUE(r.sucesso);
    const QList<QByteArray> linhas = lerBytes(r.arquivo).split('\n');
    ASSERT_EQ(linhas.size(), 5); // four lines and the empty rest after the last CR LF
    EXPECT_EQ(linhas[1].size(), 118 + 1);
    EXPECT_TRUE(linhas[1].endsWith('\r'));
    EXPECT_EQ(linhas[1].mid(43, 15), "000000000001002");
    EXPECT_EQ(linhas[2].mid(43, 15), "000000000001003");
}

TEST_F(RemessaFixa, VeiculosAtivosEscolhidos)
{
    const ResultadoRemessa r = GeraRemessaVeiculo(db(), ui, pasta());
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("REMESSA_VEICULO"));
    comparaComEsperado(r.arquivo, "REMESSA_VEICULO.txt");
    EXPECT_EQ(ui.textos(), QStringList { sucesso });
    EXPECT_FALSE(ui.progressoVisivel());
}

} // namespace
