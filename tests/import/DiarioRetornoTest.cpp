// The journal of the return: every run leaves one entry once it has ended, kept,
// refused, failed or simulated, with the file as received and each order's outcome; the
// undo leaves one with the orders it took back.
#include "common/diario/LeituraDiario.h"
#include "import/CenarioRetorno.h"
#include "import/ImportadorVisilog.h"
#include "import/RotasImportadas.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace rot::test
{
namespace
{

class DiarioRetorno : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    // The entries as "TIPO|ORIGEM|ENSAIO|DESFECHO|PEDIDOS|ROMANEIOS|REJEITADOS|RETORNO|USUARIO", in order.
    QStringList entradas()
    {
        return linhas(
            "SELECT concat_ws('|', tipo, coalesce(origem, ''), ensaio::text, desfecho,\n"
            "       coalesce(pedidos::text, '-'), coalesce(romaneios::text, '-'),\n"
            "       coalesce(rejeitados::text, '-'), coalesce(id_retorno_roteirizador::text, '-'),\n"
            "       (usuario = session_user)::text)\n"
            "  FROM norax_ven.roteirizacao_diario ORDER BY id_diario");
    }
    // The keys of an entry (the last one by default) as "TIPO CHAVE DESFECHO DETALHE".
    QStringList chaves(qlonglong idDiario = 0)
    {
        if (idDiario == 0)
            idDiario = db().scalar("SELECT max(id_diario) FROM norax_ven.roteirizacao_diario").toLongLong();
        return linhas(QStringLiteral("SELECT concat_ws(' ', tipo, chave, desfecho, detalhe)\n"
                                     "  FROM norax_ven.roteirizacao_diario_chave WHERE id_diario = %1\n"
                                     " ORDER BY tipo, chave")
                          .arg(idDiario)
                          .toUtf8()
                          .constData());
    }
    QStringList linhas(const char* sql)
    {
        QStringList out;
        const Result r = db().exec(QString::fromUtf8(sql));
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }
    QString romaneioDe(int pedido)
    {
        return db()
            .scalar(QStringLiteral(
                "SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = %1")
                        .arg(pedido))
            .toString();
    }
};

const QByteArray kArquivo = "ABC-1234;10;1;2026-03-10;501;1\r\nABC-1234;10;2;2026-03-10;502;1\r\n";

TEST_F(DiarioRetorno, UmaEntradaPorExecucaoQualquerQueSejaODesfecho)
{
    Importacao importacao(db());
    // Simulated, failed (a line that is not a stop), with an order of another company, and
    // the same file again refused by the user: nothing of these runs stayed but their
    // entries.
    ASSERT_GT(importacao.roadnet(kArquivo, kEmpresaRoadnet, true).resultado, 0);
    ASSERT_EQ(importacao.roadnet("isto não é um retorno\r\n").resultado, -1);
    ASSERT_EQ(importacao.roadnet("ABC-1234;10;1;2026-03-10;301;1\r\n").resultado, 0);
    const ExecucaoRetorno feita = importacao.roadnet(kArquivo);
    ASSERT_GT(feita.resultado, 0);
    importacao.ui().setRespostaPadrao(Resposta::Nao);
    ASSERT_EQ(importacao.roadnet(kArquivo).resultado, -1);

    const QString id = QString::number(feita.resultado);
    EXPECT_EQ(entradas(),
        QStringList({ "RETORNO|ROADNET|true|CONCLUIDO|2|1|0|-|true",
            "RETORNO|ROADNET|false|FALHOU|-|-|-|-|true", "RETORNO|ROADNET|false|INCONSISTENCIAS|0|0|1|-|true",
            "RETORNO|ROADNET|false|CONCLUIDO|2|1|0|" + id + "|true",
            "RETORNO|ROADNET|false|RECUSADO|-|-|-|-|true" }));
    EXPECT_TRUE(db().scalar("SELECT mensagem FROM norax_ven.roteirizacao_diario WHERE desfecho = 'RECUSADO'")
                    .toString()
                    .contains(QStringLiteral("já foi importado na rota %1,").arg(id)));
    const qlonglong entrada
        = db().scalar(
                  "SELECT id_diario FROM norax_ven.roteirizacao_diario WHERE id_retorno_roteirizador = " + id)
              .toLongLong();
    const QString romaneio = romaneioDe(501);
    EXPECT_EQ(chaves(entrada),
        QStringList(
            { "PEDIDO 501 CONCLUIDO romaneio " + romaneio, "PEDIDO 502 CONCLUIDO romaneio " + romaneio,
                "RETORNO " + id + " CONCLUIDO", "ROMANEIO " + romaneio + " CONCLUIDO" }));
    // The file as received, byte for byte, for the company's eyes only; also the refused one.
    EXPECT_EQ(diario::conteudoDiario(db(), kEmpresaRoadnet, entrada, 1), kArquivo);
    EXPECT_EQ(diario::conteudoDiario(db(), kEmpresaPathFind, entrada, 1), QByteArray());
    EXPECT_EQ(diario::conteudoDiario(db(), kEmpresaRoadnet, entrada + 1, 1), kArquivo);
    // The refused order of the third run, with the reason.
    EXPECT_EQ(
        linhas(
            "SELECT concat_ws(' ', k.chave, k.desfecho, k.detalhe) FROM norax_ven.roteirizacao_diario_chave "
            "k\n"
            " JOIN norax_ven.roteirizacao_diario d USING (id_diario) WHERE d.desfecho = 'INCONSISTENCIAS'"),
        QStringList({ QString::fromUtf8("301 INCONSISTENCIAS O pedido não é da empresa selecionada.") }));
}

TEST_F(DiarioRetorno, ODesfazerGuardaOsPedidosQueTirou)
{
    Importacao importacao(db());
    const ExecucaoRetorno feita = importacao.roadnet(kArquivo);
    ASSERT_GT(feita.resultado, 0);
    const QString romaneio = romaneioDe(501);
    importacao.ui().setRespostaPadrao(Resposta::Sim);
    ASSERT_EQ(retorno::desfazRetorno(db(), importacao.ui(), feita.resultado, kEmpresaRoadnet, 0),
        retorno::DesfechoDesfazer::Desfeito);

    const QString id = QString::number(feita.resultado);
    EXPECT_EQ(entradas().last(), "DESFAZER||false|CONCLUIDO|2|-|-|" + id + "|true");
    EXPECT_EQ(chaves(),
        QStringList(
            { "PEDIDO 501 CONCLUIDO romaneio " + romaneio, "PEDIDO 502 CONCLUIDO romaneio " + romaneio,
                "RETORNO " + id + " CONCLUIDO", "ROMANEIO " + romaneio + " CONCLUIDO" }));

    // The order's round trip: routed into the romaneio by the run, then taken back.
    const Result trajeto = diario::abreTrajetoPedido(db(), kEmpresaRoadnet, 501);
    ASSERT_EQ(trajeto.rowCount(), 2);
    EXPECT_EQ(trajeto.value(0, QStringLiteral("tipo")).toString(), "RETORNO");
    EXPECT_EQ(trajeto.value(0, QStringLiteral("detalhe")).toString(), "romaneio " + romaneio);
    EXPECT_EQ(trajeto.value(1, QStringLiteral("tipo")).toString(), "DESFAZER");
    EXPECT_EQ(diario::abreTrajetoPedido(db(), kEmpresaPathFind, 501).rowCount(), 0);
}

// Visilog's reply is kept under the name it came by: the file's, or the service's own;
// one importer running both keeps each run's name.
TEST_F(DiarioRetorno, RespostaDoVisilogPeloNomeDeOndeVeio)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("rotas-guardadas.json"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[]");
    f.close();
    InteracaoRoteirizada ui;
    retorno::ImportadorVisilog importador(db(), ui);
    importador.processaArquivo(caminho, kEmpresaPathFind);
    importador.processaRetorno(QStringLiteral("[]"), kEmpresaPathFind);
    EXPECT_EQ(linhas("SELECT concat_ws('|', d.origem, c.sentido, c.nome, convert_from(c.conteudo, 'UTF8'))\n"
                     "  FROM norax_ven.roteirizacao_diario d JOIN norax_ven.roteirizacao_diario_conteudo c\n"
                     "       USING (id_diario) ORDER BY d.id_diario"),
        QStringList({ "VISILOG|R|rotas-guardadas.json|[]", "VISILOG|R|WSVisilog.txt|[]" }));
}

} // namespace
} // namespace rot::test
