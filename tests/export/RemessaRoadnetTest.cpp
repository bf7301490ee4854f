// The Roadnet remessa files against their expected copies, byte for byte.
#include "CaminhosTeste.h"
#include "export/RemessaArquivos.h"
#include "RemessaTeste.h"

#include <QFile>

using namespace rot;
using rot::test::comparaComEsperado;
using rot::test::empresaRemessa;
using rot::test::lerBytes;

namespace
{

class RemessaRoadnet : public rot::test::RemessaTeste
{
};

TEST_F(RemessaRoadnet, ClientesComVirgulaNasCoordenadas)
{
    const ResultadoRemessa r = GeraRemessaClienteRoadnet(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("REMESSA_CLIENTE"));
    comparaComEsperado(r.arquivo, "REMESSA_CLIENTE_Roadnet.txt");
    EXPECT_EQ(ui.textos(), QStringList { "Arquivo gerado com sucesso!" });
}

TEST_F(RemessaRoadnet, ProdutosComoAConsultaOsDa)
{
    const ResultadoRemessa r
        = GeraRemessaProdutoRoadnet(db(), ui, pasta(), empresaRemessa, false, qryRemessaProduto());
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("REMESSA_PRODUTO"));
    comparaComEsperado(r.arquivo, "REMESSA_PRODUTO_Roadnet.txt");
    EXPECT_EQ(ui.textos(), QStringList { "Arquivo gerado com sucesso!" });
    EXPECT_FALSE(ui.progressoVisivel());
}

TEST_F(RemessaRoadnet, PedidosEItensComContadorCorrido)
{
    const ResultadoRemessa r = GeraRemessaPedidoRoadnet(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.arquivo, nomeEsperado("Pedido"));
    comparaComEsperado(r.arquivo, "Pedido.txt");
    comparaComEsperado(nomeEsperado("Produto"), "Produto.txt");
    EXPECT_EQ(ui.textos(), QStringList { "Arquivos gerados com sucesso!" });
    EXPECT_EQ(ui.progresso().at(1), "avanca 0 Gerando arquivo " + r.arquivo + "...");
    EXPECT_FALSE(ui.progressoVisivel());
}

TEST_F(RemessaRoadnet, PesoCcoSegueAsConfiguracoesRegionais)
{
    qputenv("ROT_LOCALE", "en_US");
    const ResultadoRemessa r = GeraRemessaPedidoRoadnet(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso);
    // Only the pattern follows the setting; the database's numbers keep their comma.
    const QList<QByteArray> pedidos = lerBytes(r.arquivo).split('\n');
    EXPECT_EQ(pedidos[0], "1001;101;7;REPRESENTACOES Ara\xFAjo & Cia;1285,250;1,234.500;836,00\r");
    EXPECT_EQ(pedidos[1], "1002;102;;;,400;0.000;2,00\r");
    const QList<QByteArray> itens = lerBytes(nomeEsperado("Produto")).split('\n');
    EXPECT_EQ(itens[1], "1001;FRG;1234,500;1,234.500;823,00;2\r");
}

TEST_F(RemessaRoadnet, NomesDePedidoEProdutoEscolhidosCadaUmPorSi)
{
    // A Pedido file of the day exists, no Produto file.
    QFile existente(nomeEsperado("Pedido"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("anterior\r\n");
    existente.close();

    const ResultadoRemessa r = GeraRemessaPedidoRoadnet(db(), ui, pasta(), empresaRemessa);
    ASSERT_TRUE(r.sucesso);
    EXPECT_EQ(r.arquivo, nomeEsperado("Pedido", "_1"));
    EXPECT_EQ(lerBytes(nomeEsperado("Pedido")), "anterior\r\n");
    EXPECT_EQ(lerBytes(nomeEsperado("Produto")),
        lerBytes(QStringLiteral(ROT_SOURCE_DIR "/tests/fixtures/remessa/Produto.txt")));
}

} // namespace
