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

    struct CorridaComDesfazer {
        ExecucaoRetorno importada;
        retorno::ResultadoChamadaDesfazer desfeita;
        int importaEsperando = 0; // sessions waiting on order 502 once the import started
        int esperando = 0; // and once the undo of run `id` started too
    };

    // A Roadnet import of the clean file and the undo of run `id` on connections of their
    // own, both started while a third session holds order 502, then let go together.
    CorridaComDesfazer importaEDesfazJuntos(qlonglong id)
    {
        auto trava = testDatabase().connect();
        trava->begin();
        trava->exec("SELECT 1 FROM norax_ven.pedido WHERE sequencial_pedido = 502 FOR UPDATE");
        auto conexaoImporta = testDatabase().connect();
        auto conexaoDesfaz = testDatabase().connect();
        CorridaComDesfazer c;
        std::thread importa([&] {
            Importacao importacao(*conexaoImporta);
            // The same file as the standing run: imported again, as the user may choose.
            importacao.ui().setRespostaPadrao(Resposta::Sim);
            c.importada = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
        });
        c.importaEsperando = esperaSessoesEmTrava(*trava, 1);
        std::thread desfaz([&] { c.desfeita = retorno::chamaDesfazer(*conexaoDesfaz, id, kEmpresaRoadnet); });
        c.esperando = esperaSessoesEmTrava(*trava, 2);
        trava->rollback();
        importa.join();
        desfaz.join();
        return c;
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

    const CorridaComDesfazer corrida = importaEDesfazJuntos(id);
    ASSERT_EQ(corrida.importaEsperando, 1);
    ASSERT_EQ(corrida.esperando, 2) << "the import and the undo should have waited";
    const ExecucaoRetorno& importada = corrida.importada;
    const retorno::ResultadoChamadaDesfazer& desfeita = corrida.desfeita;

    // The import saw the orders in the first run's romaneios and imported nothing; then the
    // undo took the run back. Neither had to run again: they never deadlocked.
    EXPECT_EQ(importada.detalhes.tentativas, 1);
    EXPECT_EQ(desfeita.tentativas, 1);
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

// An ERP whose undo procedure locks the orders in another order than the import (here:
// descending) still never deadlocks with an import: our call locks the run's orders in key
// order before it calls the procedure, as the import locks its own.
TEST_F(Concorrencia, DesfazerTravaNaOrdemDaImportacaoQualquerQueSejaADoErp)
{
    Importacao primeira(db());
    const qlonglong id = primeira.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
    ASSERT_GT(id, 0);
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(numeric, numeric)"
              " RENAME TO desfazer_do_erp");
    db().exec(
        "CREATE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(p_id_retorno_roteirizador numeric,"
        " p_codigo_empresa numeric DEFAULT NULL) RETURNS boolean LANGUAGE plpgsql AS $$"
        "BEGIN"
        "  PERFORM 1 FROM norax_ven.pedido p"
        "   WHERE p.sequencial_pedido IN (SELECT rp.sequencial_pedido FROM "
        "norax_ven.retorno_roteirizador_pedido rp"
        "                                  WHERE rp.id_retorno_roteirizador = p_id_retorno_roteirizador)"
        "   ORDER BY p.sequencial_pedido DESC FOR UPDATE;"
        "  RETURN norax_ven.desfazer_do_erp(p_id_retorno_roteirizador, p_codigo_empresa);"
        "END$$");

    const CorridaComDesfazer corrida = importaEDesfazJuntos(id);
    ASSERT_EQ(corrida.importaEsperando, 1);
    ASSERT_EQ(corrida.esperando, 2) << "the import and the undo should have waited";
    const ExecucaoRetorno& importada = corrida.importada;
    const retorno::ResultadoChamadaDesfazer& desfeita = corrida.desfeita;

    EXPECT_EQ(importada.detalhes.tentativas, 1) << "the import deadlocked";
    EXPECT_EQ(desfeita.tentativas, 1) << "the undo deadlocked";
    EXPECT_TRUE(desfeita.falhaChamada.isEmpty()) << desfeita.falhaChamada.toStdString();
    EXPECT_FALSE(desfeita.existeAinda);
    EXPECT_EQ(importada.resultado, 0) << importada.mensagens.join('\n').toStdString();
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(),
        0);
}

// A transaction the server undoes for another session's sake (a deadlock, 40P01; a
// serialization failure, 40001) is run once more; undone a second time, the user reads why
// in Portuguese (the server's words stay in the technical details) and nothing is kept.
TEST_F(Concorrencia, ConflitoRepeteUmaVezEDepoisDizPorQue)
{
    const QString impasse = QString::fromUtf8("O banco de dados desfez a operação porque ela e outra sessão "
                                              "esperavam uma pela outra (impasse); nada dela foi gravado. "
                                              "Tente novamente.");
    const QString conflito
        = QString::fromUtf8("O banco de dados desfez a operação por conflito com outra "
                            "sessão que alterava os mesmos registros; nada dela foi gravado. "
                            "Tente novamente.");
    // The first `vezes` calls fail as the server fails a deadlocked or conflicting transaction
    // (a sequence, since the failure undoes everything else).
    db().exec("CREATE SEQUENCE public.conflitos");
    db().exec("CREATE TABLE public.conflito (vezes integer NOT NULL)");
    db().exec("INSERT INTO public.conflito VALUES (0)");
    db().exec("CREATE FUNCTION public.talvez_conflito(p_estado text) RETURNS void LANGUAGE plpgsql AS $$"
              "BEGIN"
              "  IF nextval('public.conflitos') <= (SELECT vezes FROM public.conflito) THEN"
              "    RAISE EXCEPTION 'simulated' USING ERRCODE = p_estado;"
              "  END IF;"
              "END$$");
    const auto conflitos = [&](int vezes) {
        db().exec("ALTER SEQUENCE public.conflitos RESTART");
        db().exec("UPDATE public.conflito SET vezes = :v", { { "v", vezes } });
    };

    // The import: the run's row refused as a serialization failure.
    db().exec("CREATE FUNCTION public.recusa_retorno() RETURNS trigger LANGUAGE plpgsql AS $$"
              "BEGIN PERFORM public.talvez_conflito('40001'); RETURN NEW; END$$");
    db().exec("CREATE TRIGGER conflito BEFORE INSERT ON norax_ven.retorno_roteirizador"
              " FOR EACH ROW EXECUTE FUNCTION public.recusa_retorno()");
    const QString antes = estadoDoBanco(db());
    conflitos(2);
    Importacao importacao(db());
    const ExecucaoRetorno duasVezes = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
    EXPECT_EQ(duasVezes.resultado, -1);
    EXPECT_EQ(duasVezes.mensagens, QStringList { retorno::mensagemFalha(conflito) });
    EXPECT_EQ(estadoDoBanco(db()), antes);
    conflitos(1);
    const ExecucaoRetorno umaVez = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
    ASSERT_GT(umaVez.resultado, 0) << umaVez.mensagens.join('\n').toStdString();
    EXPECT_EQ(umaVez.detalhes.tentativas, 2);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), 1);
    conflitos(0);

    // The undo: the ERP's procedure fails as a deadlocked transaction.
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(numeric, numeric)"
              " RENAME TO desfazer_do_erp");
    db().exec(
        "CREATE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(p_id_retorno_roteirizador numeric,"
        " p_codigo_empresa numeric DEFAULT NULL) RETURNS boolean LANGUAGE plpgsql AS $$"
        "BEGIN"
        "  PERFORM public.talvez_conflito('40P01');"
        "  RETURN norax_ven.desfazer_do_erp(p_id_retorno_roteirizador, p_codigo_empresa);"
        "END$$");
    conflitos(2);
    const retorno::ResultadoChamadaDesfazer recusado
        = retorno::chamaDesfazer(db(), umaVez.resultado, kEmpresaRoadnet);
    EXPECT_EQ(recusado.tentativas, 2);
    EXPECT_EQ(recusado.falhaChamada, impasse);
    EXPECT_TRUE(recusado.existeAinda);
    conflitos(1);
    const retorno::ResultadoChamadaDesfazer desfeito
        = retorno::chamaDesfazer(db(), umaVez.resultado, kEmpresaRoadnet);
    EXPECT_EQ(desfeito.tentativas, 2);
    EXPECT_TRUE(desfeito.falhaChamada.isEmpty()) << desfeito.falhaChamada.toStdString();
    EXPECT_FALSE(desfeito.existeAinda);
}

} // namespace
} // namespace rot::test
