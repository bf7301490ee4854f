// Two imports of the same order at the same time, on two connections: the order's row
// is locked while it is checked and linked, so exactly one run links it and the other
// reports it as already in that run's romaneio.
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <thread>

namespace rot::test
{
namespace
{

class Concorrencia : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
};

TEST_F(Concorrencia, DuasImportacoesDoMesmoPedidoVinculamUmaVez)
{
    // A third connection holds the order, so that both runs reach it and wait there together.
    auto trava = testDatabase().connect();
    trava->begin();
    trava->exec("SELECT 1 FROM norax_ven.pedido WHERE sequencial_pedido = 501 FOR UPDATE");

    struct Lado {
        std::unique_ptr<Database> db;
        QByteArray arquivo;
        ExecucaoRetorno execucao;
    };
    Lado lados[2] = { { testDatabase().connect(), "ABC-1234;10;1;2026-03-10;501;1\r\n", {} },
        { testDatabase().connect(), "XYZ 9876;20;1;2026-03-10;501;1\r\n", {} } };
    std::vector<std::thread> threads;
    for (Lado& lado : lados)
        threads.emplace_back([&lado] {
            Importacao importacao(*lado.db);
            lado.execucao = importacao.roadnet(lado.arquivo);
        });

    const int esperando = esperaSessoesEmTrava(*trava, 2);
    trava->rollback();
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(esperando, 2) << "both runs should have waited for the order";

    EXPECT_EQ(
        db().scalar(
                "SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido WHERE sequencial_pedido = 501")
            .toInt(),
        1);
    const ExecucaoRetorno& primeiro = lados[0].execucao.resultado > 0 ? lados[0].execucao : lados[1].execucao;
    const ExecucaoRetorno& segundo = lados[0].execucao.resultado > 0 ? lados[1].execucao : lados[0].execucao;
    ASSERT_GT(primeiro.resultado, 0) << primeiro.mensagens.join('\n').toStdString();
    EXPECT_EQ(segundo.resultado, 0) << segundo.mensagens.join('\n').toStdString();
    const QString romaneio
        = db().scalar("SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = 501")
              .toString();
    ASSERT_EQ(segundo.detalhes.inconsistencias.size(), 1);
    EXPECT_EQ(segundo.detalhes.inconsistencias[0].descricao,
        QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(romaneio));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), 1);
}

} // namespace
} // namespace rot::test
