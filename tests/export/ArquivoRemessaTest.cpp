// Names, folders and failures shared by every remessa writer.
#include "export/ArquivoRemessa.h"
#include "common/PublicacaoArquivo.h"
#include "export/RemessaArquivos.h"
#include "RemessaTeste.h"

#include <cerrno>
#include <cstring>
#include <QFile>

using namespace rot;
using rot::test::empresaRemessa;
using rot::test::lerBytes;

namespace
{

class ArquivoRemessa : public rot::test::RemessaTeste
{
};

TEST_F(ArquivoRemessa, MesmoDiaGanhaSufixoENuncaSobrescreve)
{
    const ResultadoRemessa primeiro = GeraRemessaPedido(db(), ui, pasta(), empresaRemessa);
    const QByteArray conteudo = lerBytes(primeiro.arquivo);
    const ResultadoRemessa segundo = GeraRemessaPedido(db(), ui, pasta(), empresaRemessa);
    const ResultadoRemessa terceiro = GeraRemessaPedido(db(), ui, pasta(), empresaRemessa);

    EXPECT_EQ(primeiro.arquivo, nomeEsperado("REMESSA_PEDIDO"));
    EXPECT_EQ(segundo.arquivo, nomeEsperado("REMESSA_PEDIDO", "_1"));
    EXPECT_EQ(terceiro.arquivo, nomeEsperado("REMESSA_PEDIDO", "_2"));
    EXPECT_TRUE(segundo.sucesso && terceiro.sucesso);
    EXPECT_EQ(lerBytes(primeiro.arquivo), conteudo);
    EXPECT_EQ(lerBytes(terceiro.arquivo), conteudo);
    EXPECT_EQ(arquivosDaPasta().size(), 3); // no temporary file left behind
}

TEST_F(ArquivoRemessa, NomeTomadoDuranteAGravacaoPassaAoSeguinte)
{
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString nome = proximoNomeRemessa(db(), pasta(), "REMESSA_PEDIDO");
    QFile outro(nome);
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("de outro usuário");
    outro.close();

    EXPECT_FALSE(publicaSemSobrescrever(nome, "novo\r\n"));
    EXPECT_EQ(lerBytes(nome), QByteArray("de outro usuário"));
    const QString usado = publicaRemessa(db(), pasta(), "REMESSA_PEDIDO", nome, "novo\r\n");
    EXPECT_EQ(usado, nomeEsperado("REMESSA_PEDIDO", "_1"));
    EXPECT_EQ(lerBytes(usado), QByteArray("novo\r\n"));
    EXPECT_EQ(arquivosDaPasta().size(), 2);
}

// A folder that cannot be made: each writer reports its failure with the system's
// text and leaves no file behind.
TEST_F(ArquivoRemessa, PastaImpossivelDaAMensagemDeFalhaESemArquivo)
{
    const QString arquivoComum = pasta() + "-arquivo";
    QFile bloqueio(arquivoComum);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString impossivel = arquivoComum + "/remessa";
    const QString sistema = QString::fromLocal8Bit(std::strerror(ENOTDIR));

    const struct {
        const char* assunto;
        std::function<ResultadoRemessa()> gera;
    } casos[] = {
        { "clientes", [&] { return GeraRemessaCliente(db(), ui, impossivel, empresaRemessa); } },
        { "produtos", [&] { return GeraRemessaProduto(db(), ui, impossivel, empresaRemessa, false); } },
        { "pedidos", [&] { return GeraRemessaPedido(db(), ui, impossivel, empresaRemessa); } },
        { "veículos", [&] { return GeraRemessaVeiculo(db(), ui, impossivel); } },
        { "clientes", [&] { return GeraRemessaClienteRoadnet(db(), ui, impossivel, empresaRemessa); } },
        { "produtos",
            [&] {
                return GeraRemessaProdutoRoadnet(
                    db(), ui, impossivel, empresaRemessa, false, qryRemessaProduto());
            } },
        { "pedidos", [&] { return GeraRemessaPedidoRoadnet(db(), ui, impossivel, empresaRemessa); } },
    };
    for (const auto& caso : casos) {
        const qsizetype antes = ui.mensagens().size();
        const ResultadoRemessa r = caso.gera();
        EXPECT_FALSE(r.sucesso) << caso.assunto;
        EXPECT_TRUE(r.arquivo.isEmpty()) << caso.assunto;
        ASSERT_EQ(ui.mensagens().size(), antes + 1) << caso.assunto;
        const auto& m = ui.mensagens().last();
        EXPECT_EQ(m.tipo, TipoMensagem::Erro);
        const QString prefixo = QStringLiteral(
            "Não foi possível gerar o arquivo de remessa para %1! \rOcorreu o seguinte erro: ")
                                    .arg(QString::fromUtf8(caso.assunto));
        EXPECT_TRUE(m.texto.startsWith(prefixo)) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(sistema)) << m.texto.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(arquivoComum + "/remessa"));
    EXPECT_EQ(lerBytes(arquivoComum), QByteArray());

    // No folder configured at all: the same failure, nothing written anywhere.
    const ResultadoRemessa semPasta = GeraRemessaVeiculo(db(), ui, QString());
    EXPECT_FALSE(semPasta.sucesso);
    EXPECT_TRUE(ui.mensagens().last().texto.contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
}

TEST_F(ArquivoRemessa, ErroDaConsultaTambemEFalhaSemArquivo)
{
    const Consulta quebrada { "SELECT CODIGO_PRODUTO FROM NORAX_VEN.PRODUTO WHERE 1/0 = :CODIGO_EMPRESA",
        {} };
    const ResultadoRemessa r = GeraRemessaProduto(db(), ui, pasta(), empresaRemessa, false, quebrada);
    EXPECT_FALSE(r.sucesso);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().first().texto.startsWith(
        "Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o seguinte erro: "));
    EXPECT_TRUE(arquivosDaPasta().isEmpty());
}

} // namespace
