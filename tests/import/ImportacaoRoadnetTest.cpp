// A Roadnet return over the stand-in database: the run, its romaneios and links, the
// checks with their messages, and runs that leave nothing behind.
#include "common/Funcoes.h"
#include "console/DadosConsole.h"
#include "import/ArquivoRetorno.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace rot::test
{
namespace
{

using retorno::mensagemFalha;
using retorno::mensagemInconsistencias;
using retorno::mensagemSucesso;

class ImportacaoRoadnet : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    QStringList inconsistencias(const ExecucaoRetorno& e)
    {
        QStringList out;
        for (const auto& i : e.detalhes.inconsistencias)
            out << QStringLiteral("%1|%2|%3").arg(i.pedido).arg(i.placa, i.descricao);
        return out;
    }
};

TEST_F(ImportacaoRoadnet, ImportacaoLimpa)
{
    const QByteArray arquivo = arquivoFixo("roadnet_limpo.txt");
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.roadnet(arquivo);
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(e.mensagens, QStringList({ mensagemSucesso() }));
    // The progress panel showed the run and was hidden before the closing message.
    EXPECT_TRUE(importacao.ui().progresso().value(0).startsWith("inicia 2 Lendo o arquivo de retorno"));
    EXPECT_FALSE(importacao.ui().progressoVisivel());

    const Result run = db().exec("SELECT codigo_empresa, nome_arquivo, situacao, arquivo, inconsistencias"
                                 " FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id",
        { { "id", e.resultado } });
    ASSERT_EQ(run.rowCount(), 1);
    EXPECT_EQ(run.value(0, "codigo_empresa").toInt(), kEmpresaRoadnet);
    EXPECT_EQ(run.value(0, "nome_arquivo").toString(), "RETORNO.TXT");
    EXPECT_EQ(run.value(0, "situacao").toString(), "F");
    EXPECT_EQ(run.value(0, "arquivo").toByteArray(), arquivo); // byte for byte
    EXPECT_TRUE(run.value(0, "inconsistencias").isNull());

    // Two routes, two romaneios with their vehicle and distance (decimal comma and point).
    const Result romaneios = db().exec("SELECT r.sequencial_romaneio, r.codigo_veiculo, r.km_final, "
                                       "r.valor_pedagio, r.tipo_transporte, r.frete,"
                                       " r.codigo_modalidade_frete, r.liberado, r.usuario_visto = "
                                       "session_user AS usuario, r.polyline_roteirizador"
                                       " FROM norax_ven.romaneio r ORDER BY r.sequencial_romaneio");
    ASSERT_EQ(romaneios.rowCount(), 2);
    EXPECT_EQ(romaneios.value(0, "codigo_veiculo").toInt(), 1);
    EXPECT_EQ(romaneios.value(0, "km_final").toString(), "12.5");
    EXPECT_EQ(romaneios.value(1, "codigo_veiculo").toInt(), 2); // " XYZ9876 " finds "XYZ 9876"
    EXPECT_EQ(romaneios.value(1, "km_final").toString(), "30.25");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(romaneios.value(i, "valor_pedagio").toString(), "0");
        EXPECT_EQ(romaneios.value(i, "tipo_transporte").toString(), "PR");
        EXPECT_EQ(romaneios.value(i, "frete").toString(), "E");
        EXPECT_EQ(romaneios.value(i, "codigo_modalidade_frete").toString(), "0"); // FRETE_PADRAO empty
        EXPECT_EQ(romaneios.value(i, "liberado").toInt(), 1);
        EXPECT_TRUE(romaneios.value(i, "usuario").toBool());
        EXPECT_TRUE(romaneios.value(i, "polyline_roteirizador").isNull());
    }
    const qlonglong r1 = romaneios.value(0, 0).toLongLong();
    const qlonglong r2 = romaneios.value(1, 0).toLongLong();

    // The links keep the planner's loading order; the orders are renumbered by it.
    const Result links
        = db().exec("SELECT l.sequencial_pedido, l.placa, l.ordem_carregamento AS ordem_link,"
                    " p.sequencial_romaneio, p.ordem_carregamento, l.id_retorno_roteirizador,"
                    " p.usuario_inclusao_romaneio = session_user AS usuario,"
                    " p.data_inclusao_romaneio IS NOT NULL AS data"
                    " FROM norax_ven.retorno_roteirizador_pedido l"
                    " JOIN norax_ven.pedido p USING (sequencial_pedido) ORDER BY l.sequencial_pedido");
    ASSERT_EQ(links.rowCount(), 3);
    const QList<QStringList> esperado {
        { "501", "ABC-1234", "2", QString::number(r1), "2" },
        { "502", "ABC-1234", "1", QString::number(r1), "1" },
        { "503", "XYZ9876", "1.5", QString::number(r2), "1" },
    };
    for (int i = 0; i < 3; ++i) {
        QStringList linha;
        for (int c = 0; c < 5; ++c)
            linha << links.value(i, c).toString();
        EXPECT_EQ(linha, esperado[i]);
        EXPECT_EQ(links.value(i, "id_retorno_roteirizador").toLongLong(), e.resultado);
        EXPECT_TRUE(links.value(i, "usuario").toBool());
        EXPECT_TRUE(links.value(i, "data").toBool());
    }
    // Key list 2: the run's romaneios; key list 3: the orders of the last one.
    EXPECT_EQ(
        db().scalar(
                "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM norax.clausula_in WHERE chave = 2")
            .toString(),
        QStringLiteral("%1,%2").arg(r1).arg(r2));
    EXPECT_EQ(
        db().scalar("SELECT string_agg(numero::text, ',') FROM norax.clausula_in WHERE chave = 3").toString(),
        "503");
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ImportacaoRoadnet, CadaChecagemComSuaMensagem)
{
    db().exec("INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (77, 5)");
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = 77 WHERE sequencial_pedido = 502");
    db().exec("UPDATE norax_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 503");
    pedido(db(), { .numero = 504, .empresa = kEmpresaRoadnet, .situacao = "R" });
    // An order's stored inconsistencies are replaced (here: rolled back with the run).
    db().exec("INSERT INTO norax_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido,"
              " descricao_inconsistencia) VALUES (1, 301, 'antiga')");
    const QString antes = estadoDoBanco(db());

    Importacao importacao(db());
    const ExecucaoRetorno e
        = importacao.roadnet("ABC-1234;10;1;2026-03-10;301;1\r\n" // another company's order
                             "ABC-1234;10;2;2026-03-10;999;1\r\n" // no such order
                             "ABC-1234;10;3;2026-03-10;502;1\r\n" // already in romaneio 77
                             "ABC-1234;10;4;2026-03-10;503;1\r\n" // cancelled
                             "ABC-1234;10;5;2026-03-10;504;1\r\n" // rejected
                             "ABC-1234;10;6;2026-03-10;501;1\r\n" // accepted...
                             "ABC-1234;10;7;2026-03-10;501;1\r\n"); // ...and then already linked
    EXPECT_EQ(e.resultado, 0);
    EXPECT_EQ(e.mensagens, QStringList({ mensagemInconsistencias() }));
    const qlonglong romaneio = e.detalhes.inconsistencias.value(0).romaneio;
    EXPECT_EQ(inconsistencias(e),
        QStringList({ "301|ABC-1234|O pedido não é da empresa selecionada.",
            "999|ABC-1234|O pedido não é da empresa selecionada.",
            "502|ABC-1234|O pedido já está vinculado ao romaneio 77.",
            "503|ABC-1234|O pedido está cancelado ou reprovado.",
            "504|ABC-1234|O pedido está cancelado ou reprovado.",
            QStringLiteral("501|ABC-1234|O pedido já está vinculado ao romaneio %1.").arg(romaneio) }));
    // Each has its key from the sequence, in order, under key list... rolled back with the run.
    EXPECT_LT(e.detalhes.inconsistencias.first().id, e.detalhes.inconsistencias.last().id);
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(ImportacaoRoadnet, PlacaDesconhecidaNaoDeixaNada)
{
    const QString antes = estadoDoBanco(db());
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.roadnet("ZZZ-0000;10;1;2026-03-10;501;1\r\n"
                                                 "ZZZ-0000;10;2;2026-03-10;502;1\r\n"
                                                 "ABC-1234;10;1;2026-03-10;503;2\r\n");
    EXPECT_EQ(e.resultado, 0);
    // One inconsistency for the route (order 0); each of its orders is an error without one.
    EXPECT_EQ(inconsistencias(e), QStringList({ QString::fromUtf8("0|ZZZ-0000|Veículo não cadastrado.") }));
    EXPECT_EQ(e.detalhes.erros, 2);
    EXPECT_EQ(estadoDoBanco(db()), antes);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax.clausula_in WHERE chave IN (1, 2)").toInt(), 0);
}

// The ERP's database reads an empty text as null: a plate that is empty (once "-" and
// blanks are gone) finds no vehicle, not even one registered with an empty plate.
TEST_F(ImportacaoRoadnet, PlacaVaziaNaoAchaVeiculo)
{
    veiculo(db(), 9, "");
    veiculo(db(), 10, " - ");
    for (const char* placa : { "", "-", " - " }) {
        const QString antes = estadoDoBanco(db());
        Importacao importacao(db());
        const ExecucaoRetorno e = importacao.roadnet(QByteArray(placa) + ";10;1;2026-03-10;501;1\r\n");
        EXPECT_EQ(e.resultado, 0) << placa;
        EXPECT_EQ(inconsistencias(e),
            QStringList({ QStringLiteral("0|%1|").arg(QString::fromLatin1(placa).trimmed())
                + QString::fromUtf8("Veículo não cadastrado.") }))
            << placa;
        EXPECT_EQ(estadoDoBanco(db()), antes) << placa;
    }
}

// A file saved as UTF-8 with a byte-order mark: the mark is not part of the first plate.
TEST_F(ImportacaoRoadnet, MarcaDeOrdemDeBytesNaoEntraNaPlaca)
{
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.roadnet("\xEF\xBB\xBF"
                                                 "ABC-1234;10;1;2026-03-10;501.0;1\r\n");
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(db().scalar("SELECT concat_ws('|', r.codigo_veiculo, l.placa, l.sequencial_pedido)"
                          " FROM norax_ven.retorno_roteirizador_pedido l"
                          " JOIN norax_ven.pedido p USING (sequencial_pedido)"
                          " JOIN norax_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio")
                  .toString(),
        "1|ABC-1234|501");
}

TEST_F(ImportacaoRoadnet, ArquivoAcimaDoLimiteFalhaSemNadaGravar)
{
    const QString antes = estadoDoBanco(db());
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("enorme.txt"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(retorno::kLimiteArquivoRetorno + 1)); // sparse
    f.close();
    InteracaoRoteirizada ui;
    retorno::ImportadorRoadnet importador(db(), ui);
    EXPECT_EQ(importador.processaArquivo(caminho, kEmpresaRoadnet), -1);
    EXPECT_EQ(ui.textos(),
        QStringList({ QString::fromUtf8("Não foi possível importar o arquivo. Ocorreu o seguinte erro: "
                                        "o arquivo enorme.txt passa do limite de 64 MB de um arquivo de "
                                        "retorno.") }));
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(ImportacaoRoadnet, FalhaDeLeituraNaoDeixaNada)
{
    const QString antes = estadoDoBanco(db());
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.roadnet("ABC-1234;10;1;2026-03-10;501;1\r\n"
                                                 "ABC-1234;10;1;2026-03-10;502\r\n");
    EXPECT_EQ(e.resultado, -1);
    EXPECT_EQ(e.mensagens,
        QStringList(
            { mensagemFalha("Linha 2: a linha tem 5 campo(s) separados por \";\"; são necessários 6.") }));
    EXPECT_EQ(estadoDoBanco(db()), antes);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ImportacaoRoadnet, CommitDesfeitoPeloServidorEhFalha)
{
    // A deferred check the server runs at COMMIT: the commit comes back as a rollback.
    db().exec("CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS"
              " $$BEGIN RAISE EXCEPTION 'conferência recusou o retorno'; END$$");
    db().exec("CREATE CONSTRAINT TRIGGER recusa AFTER INSERT ON norax_ven.retorno_roteirizador"
              " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()");
    const QString antes = estadoDoBanco(db());
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
    EXPECT_EQ(e.resultado, -1);
    ASSERT_EQ(e.mensagens.size(), 1);
    EXPECT_TRUE(e.mensagens[0].startsWith(mensagemFalha("A transação foi desfeita pelo servidor")))
        << e.mensagens[0].toStdString();
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(ImportacaoRoadnet, NumerosComTodosOsDigitos)
{
    Importacao importacao(db());
    const ExecucaoRetorno e
        = importacao.roadnet("ABC-1234;12345678901234.123456789;0.000000001;2026-03-10;501;1\r\n");
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(
        db().scalar("SELECT km_final::text FROM norax_ven.romaneio").toString(), "12345678901234.123456789");
    EXPECT_EQ(
        db().scalar("SELECT ordem_carregamento::text FROM norax_ven.retorno_roteirizador_pedido").toString(),
        "0.000000001");
}

TEST_F(ImportacaoRoadnet, EnsaioDeixaOBancoComoEstava)
{
    db().exec("INSERT INTO norax.clausula_in (chave, numero) VALUES (3, 42)");
    const QString antes = estadoDoBanco(db());
    Importacao importacao(db());
    const ExecucaoRetorno limpo = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"), kEmpresaRoadnet, true);
    EXPECT_GT(limpo.resultado, 0);
    EXPECT_EQ(limpo.detalhes.romaneios, 2);
    EXPECT_EQ(limpo.detalhes.pedidosVinculados, 3);
    ASSERT_EQ(limpo.mensagens.size(), 1);
    EXPECT_TRUE(limpo.mensagens[0].contains("Nada foi gravado")) << limpo.mensagens[0].toStdString();
    EXPECT_EQ(estadoDoBanco(db()), antes);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(), 0);

    const ExecucaoRetorno comErro = importacao.roadnet("ZZZ;1;1;2026-03-10;501;1\r\n", kEmpresaRoadnet, true);
    EXPECT_EQ(comErro.resultado, 0);
    EXPECT_EQ(comErro.detalhes.inconsistencias.size(), 1);
    EXPECT_EQ(estadoDoBanco(db()), antes);
    // The run then imports for real, as if the dry runs had never happened.
    EXPECT_GT(importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado, 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido").toInt(), 3);
}

TEST_F(ImportacaoRoadnet, TransacaoAbertaPeloChamadorEhConfirmada)
{
    // The run commits whatever the connection holds, as the host's connection is shared.
    db().begin();
    db().exec("UPDATE norax_fin.cliente SET contato = 'antes do retorno' WHERE codigo_cliente = 10");
    Importacao importacao(db());
    EXPECT_GT(importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado, 0);
    EXPECT_FALSE(db().inTransaction());
    auto outra = testDatabase().connect();
    EXPECT_EQ(outra->scalar("SELECT contato FROM norax_fin.cliente WHERE codigo_cliente = 10").toString(),
        "antes do retorno");
}

} // namespace
} // namespace rot::test

namespace rot::test
{
namespace
{

// The stored file and the loading-order adjustment are written inside the run's
// transaction: a failure of either fails the run, and nothing of it stays (never a run
// committed without its file or with its loading order left as the planner sent it).
TEST(ImportacaoRoadnetTransacao, ArquivoEAjusteFazemParteDaExecucao)
{
    struct Caso {
        const char* nome;
        QStringList recusa;
    };
    for (const Caso& c : {
             Caso { "ajuste",
                 { "CREATE OR REPLACE FUNCTION norax_ven.pkg_romaneio_ajusta_sequencia_pedidos("
                   "p_sequencial_romaneio numeric) RETURNS integer LANGUAGE plpgsql AS"
                   " $$BEGIN RAISE EXCEPTION 'ajuste recusado'; END$$" } },
             Caso { "arquivo",
                 { "CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS"
                   " $$BEGIN RAISE EXCEPTION 'arquivo recusado'; END$$",
                     "CREATE TRIGGER recusa BEFORE UPDATE OF arquivo ON norax_ven.retorno_roteirizador"
                     " FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()" } },
         }) {
        SCOPED_TRACE(c.nome);
        TestDatabase banco;
        cenarioRetorno(banco.db());
        for (const QString& sql : c.recusa)
            banco.db().exec(sql);
        const QString antes = estadoDoBanco(banco.db());
        Importacao importacao(banco.db());
        const ExecucaoRetorno e = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
        EXPECT_EQ(e.resultado, -1);
        ASSERT_EQ(e.mensagens.size(), 1);
        EXPECT_TRUE(
            e.mensagens[0].startsWith(retorno::mensagemFalha(QString::fromUtf8(c.nome) + " recusado")))
            << e.mensagens[0].toStdString();
        EXPECT_EQ(estadoDoBanco(banco.db()), antes);
        EXPECT_FALSE(banco.db().inTransaction());
    }
}

} // namespace
} // namespace rot::test
