// Two imports of the same order at the same time, on two connections: the order's row
// is locked while it is checked and linked, so exactly one run links it and the other
// reports it as already in that run's romaneio. An import and the undo of the run that
// holds the same orders lock them in one order and wait for each other, never crosswise.
#include "common/Error.h"
#include "import/CenarioRetorno.h"
#include "import/ImportadorVisilog.h"
#include "import/RotasImportadas.h"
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

// A third connection holds the middle order (502): the import of the same orders takes 501
// and waits there; the undo of the run that has them waits too. Locking in another order
// would leave each holding what the other needs.
TEST_F(Concorrencia, ImportacaoEDesfazerDosMesmosPedidosNaoSeTravam)
{
    Importacao primeira(db());
    const qlonglong id = primeira.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
    ASSERT_GT(id, 0);

    auto trava = testDatabase().connect();
    trava->begin();
    trava->exec("SELECT 1 FROM norax_ven.pedido WHERE sequencial_pedido = 502 FOR UPDATE");

    auto conexaoImporta = testDatabase().connect();
    auto conexaoDesfaz = testDatabase().connect();
    ExecucaoRetorno importada;
    retorno::ResultadoChamadaDesfazer desfeita;
    std::thread importa([&] {
        Importacao importacao(*conexaoImporta);
        importada = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
    });
    const int importaEsperando = esperaSessoesEmTrava(*trava, 1);
    std::thread desfaz([&] { desfeita = retorno::chamaDesfazer(*conexaoDesfaz, id, kEmpresaRoadnet); });
    const int esperando = esperaSessoesEmTrava(*trava, 2);
    trava->rollback();
    importa.join();
    desfaz.join();
    ASSERT_EQ(importaEsperando, 1);
    ASSERT_EQ(esperando, 2) << "the import and the undo should have waited";

    // The import saw the orders in the first run's romaneios and imported nothing; then the
    // undo took the run back.
    EXPECT_TRUE(desfeita.falhaChamada.isEmpty()) << desfeita.falhaChamada.toStdString();
    EXPECT_FALSE(desfeita.existeAinda);
    EXPECT_EQ(importada.resultado, 0) << importada.mensagens.join('\n').toStdString();
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(),
        0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), 0);
}

// Visilog commits its accepted orders whatever else it rejects, so a run that waited for
// another on the order must see that run's romaneio once it gets the row.
TEST_F(Concorrencia, DuasRespostasDoVisilogVinculamUmaVez)
{
    auto trava = testDatabase().connect();
    trava->begin();
    trava->exec("SELECT 1 FROM norax_ven.pedido WHERE sequencial_pedido = 301 FOR UPDATE");

    struct Lado {
        std::unique_ptr<Database> db;
        QString resposta;
        retorno::ResultadoImportacao resultado;
        QString erro;
    };
    const auto resposta = [](const char* placa) {
        return QStringLiteral("[{\"ROT_PLACA\":\"%1\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":"
                              "[{\"PED_DOC\":301,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":7}]}]")
            .arg(QLatin1String(placa));
    };
    Lado lados[2] = { { testDatabase().connect(), resposta("ABC-1234"), {}, {} },
        { testDatabase().connect(), resposta("XYZ 9876"), {}, {} } };
    std::vector<std::thread> threads;
    for (Lado& lado : lados)
        threads.emplace_back([&lado] {
            try {
                lado.resultado = retorno::importaRetornoVisilog(
                    *lado.db, lado.resposta, { .empresa = kEmpresaPathFind, .nomeArquivo = "WSVisilog.txt" });
            } catch (const Error& e) {
                lado.erro = e.message();
            }
        });

    const int esperando = esperaSessoesEmTrava(*trava, 2);
    trava->rollback();
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(esperando, 2) << "both runs should have waited for the order";
    ASSERT_TRUE(lados[0].erro.isEmpty()) << lados[0].erro.toStdString();
    ASSERT_TRUE(lados[1].erro.isEmpty()) << lados[1].erro.toStdString();

    EXPECT_EQ(
        db().scalar(
                "SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido WHERE sequencial_pedido = 301")
            .toInt(),
        1);
    const bool primeiroVenceu = lados[0].resultado.resultado > 0;
    const retorno::ResultadoImportacao& vencedor = lados[primeiroVenceu ? 0 : 1].resultado;
    const retorno::ResultadoImportacao& perdedor = lados[primeiroVenceu ? 1 : 0].resultado;
    ASSERT_GT(vencedor.resultado, 0);
    EXPECT_EQ(perdedor.resultado, 0);
    const QString romaneio
        = db().scalar("SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = 301")
              .toString();
    ASSERT_EQ(perdedor.inconsistencias.size(), 1);
    EXPECT_EQ(perdedor.inconsistencias[0].descricao,
        QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(romaneio));
    // The loser's romaneio, left without orders, is gone.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.romaneio").toInt(), 1);
}

} // namespace
} // namespace rot::test
