// A return file imported a second time while its first run stands: the user is asked,
// naming that run; "Não" writes nothing; an undone run no longer counts; other bytes, or
// the same bytes at another company, are not a repeat.
#include "import/CenarioRetorno.h"
#include "import/RotasImportadas.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace rot::test
{
namespace
{

class RetornoRepetido : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    int execucoes() { return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(); }
    QString dataDe(qlonglong id)
    {
        return db()
            .scalar(QStringLiteral("SELECT to_char(data_importacao, 'DD/MM/YYYY HH24:MI') FROM "
                                   "norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = %1")
                        .arg(id))
            .toString();
    }
};

const QByteArray kArquivo = "ABC-1234;10;1;2026-03-10;501;1\r\nABC-1234;10;2;2026-03-10;502;1\r\n";

TEST_F(RetornoRepetido, PerguntaNomeandoARodadaENaoGravaNadaSemOSim)
{
    Importacao importacao(db());
    const ExecucaoRetorno primeira = importacao.roadnet(kArquivo);
    ASSERT_GT(primeira.resultado, 0) << primeira.mensagens.join('\n').toStdString();
    const QString antes = estadoDoBanco(db());

    importacao.ui().setRespostaPadrao(Resposta::Nao);
    const ExecucaoRetorno recusada = importacao.roadnet(kArquivo);
    EXPECT_EQ(recusada.resultado, -1);
    const QString descricao = QStringLiteral(
        "O arquivo \"RETORNO.TXT\" já foi importado na rota %1, em %2, e a rota não foi desfeita.")
                                  .arg(primeira.resultado)
                                  .arg(dataDe(primeira.resultado));
    EXPECT_EQ(recusada.mensagens,
        QStringList({ descricao + " Deseja importá-lo novamente?", descricao + " Nada foi importado." }));
    EXPECT_EQ(estadoDoBanco(db()), antes);

    // Accepted: the run goes on, and meets the first run's romaneio order by order.
    importacao.ui().setRespostaPadrao(Resposta::Sim);
    const ExecucaoRetorno aceita = importacao.roadnet(kArquivo);
    EXPECT_EQ(aceita.resultado, 0);
    ASSERT_EQ(aceita.detalhes.inconsistencias.size(), 2);
    EXPECT_TRUE(aceita.detalhes.inconsistencias[0].descricao.startsWith("O pedido já está vinculado"));
    EXPECT_EQ(execucoes(), 1);
}

TEST_F(RetornoRepetido, SoContaUmaRodadaEmPeDaMesmaEmpresaComOsMesmosBytes)
{
    Importacao importacao(db());
    importacao.ui().setRespostaPadrao(Resposta::Nao);
    const ExecucaoRetorno primeira = importacao.roadnet(kArquivo);
    ASSERT_GT(primeira.resultado, 0) << primeira.mensagens.join('\n').toStdString();

    // A dry run writes nothing, so it is not asked.
    EXPECT_EQ(importacao.roadnet(kArquivo, kEmpresaRoadnet, true).mensagens.size(), 1);
    // One byte more is another file (and here other orders' run).
    EXPECT_FALSE(retorno::importacaoAnterior(db(), kEmpresaRoadnet, kArquivo + "\r\n").has_value());
    // The same bytes at another company.
    EXPECT_FALSE(retorno::importacaoAnterior(db(), kEmpresaPathFind, kArquivo).has_value());
    ASSERT_TRUE(retorno::importacaoAnterior(db(), kEmpresaRoadnet, kArquivo).has_value());
    EXPECT_EQ(retorno::importacaoAnterior(db(), kEmpresaRoadnet, kArquivo)->idRetorno, primeira.resultado);

    // Undone, the run no longer holds the file: the same bytes import without a question.
    ASSERT_FALSE(retorno::chamaDesfazer(db(), primeira.resultado, kEmpresaRoadnet).existeAinda);
    const ExecucaoRetorno depois = importacao.roadnet(kArquivo);
    EXPECT_GT(depois.resultado, 0) << depois.mensagens.join('\n').toStdString();
    EXPECT_EQ(execucoes(), 1);
}

} // namespace
} // namespace rot::test
