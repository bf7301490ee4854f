// The batch tool's verbs over imported runs (roteirizados, detalhes, desfazer, arquivo),
// run as a real process against the test database.
#include "cli/ExecucaoCli.h"
#include "import/CenarioRetorno.h"
#include "support/planilha/LeituraPlanilha.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

// Checks the tool's verbs that list, detail, undo and give back an import, each launched as a
// separate process. SetUp imports one Roadnet file directly through Importacao, so the tests
// already have a run in id_ and its two romaneios in r1_ and r2_. They then alter rows over db()
// to choose a situation, launch a verb, and compare exit code and text, or a workbook read back
// from disk. The output has two audiences: csv with field names and plain values for programs,
// tabela and xlsx with captions for people.
class CliRoteirizadosTest : public DatabaseTest
{
protected:
    // The ASSERT matters: a fatal failure in SetUp keeps GoogleTest from running the test body, so
    // no verb is launched with an id of 0.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
        Importacao importacao(db());
        id_ = importacao.roadnet(arquivoFixo("roadnet_limpo.txt")).resultado;
        ASSERT_GT(id_, 0);
        // The order by number makes r1_ the lower one. The tests depend on this: r1_ is the
        // romaneio of plate ABC-1234, r2_ that of XYZ 9876, and the listings show r1_ first.
        const Result r = db().exec("SELECT sequencial_romaneio FROM norax_ven.romaneio ORDER BY 1");
        r1_ = r.value(0, 0).toLongLong();
        r2_ = r.value(1, 0).toLongLong();
    }
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .papel = QStringLiteral(""),
                .colunas = {},
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) });
    }
    // The same text serves as the --retorno argument and as the number expected in the output.
    QString id() const { return QString::number(id_); }
    // Starts at 1 because of the import in SetUp; a completed undo brings it to 0, since the run's
    // row is removed.
    int execucoes() { return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(); }

    // Holds the files written through --saida; the settings path also points here, to a file that
    // is not created.
    QTemporaryDir dir_;
    // Zero is the "no import" value that SetUp rules out before the tests use the numbers.
    qlonglong id_ = 0;
    qlonglong r1_ = 0;
    qlonglong r2_ = 0;
};

TEST_F(CliRoteirizadosTest, ListaEDetalhes)
{
    const QString hoje = db().scalar("SELECT to_char(current_date, 'YYYY-MM-DD')").toString();
    // The same server day in the two spellings the listings use: year first in csv, day first in
    // the table.
    const QString hojeBr = db().scalar("SELECT to_char(current_date, 'DD/MM/YYYY')").toString();
    // Fixes the time of the import so that the complete line can be compared, while keeping the
    // run inside today's period.
    db().exec("UPDATE norax_ven.retorno_roteirizador SET data_importacao = current_date + time '13:28:49'");
    // csv, the default, for programs: the fields named, machine values, no file bytes.
    Execucao e = executa({ "roteirizados", "--empresa", "5", "--de", hoje, "--ate", hoje });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    // The comparison is exact, header included. The trailing comma is the empty INCONSISTENCIAS
    // field of a run that has none.
    EXPECT_EQ(e.saida,
        "ID_RETORNO_ROTEIRIZADOR,DATA_IMPORTACAO,SITUACAO,SITUACAODESC,NOME_ARQUIVO,INCONSISTENCIAS\n" + id()
            + "," + hoje + " 13:28:49,F,Finalizado,RETORNO.TXT,\n");
    // tabela, for people: the window's captions, pt_BR date and time.
    e = executa({ "roteirizados", "--empresa", "5", "--de", hoje, "--ate", hoje, "--formato", "tabela" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QStringList linhas = e.saida.split('\n');
    // Captions, the line beneath them, one run, the count, and the empty piece that split() leaves
    // after the last line break: five in all. Row indexes therefore start at 2.
    ASSERT_EQ(linhas.size(), 5) << e.saida.toStdString();
    EXPECT_TRUE(
        linhas.at(0).startsWith("Código  Data Importação      Situação    Arquivo      Inconsistências"))
        << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(2).contains(hojeBr + " 13:28:49  Finalizado  RETORNO.TXT"))
        << e.saida.toStdString();
    EXPECT_EQ(linhas.at(3), "(1 importação)");
    EXPECT_FALSE(e.saida.contains("Bytes"));
    // Another company's period shows no run.
    e = executa({ "roteirizados", "--empresa", "3", "--de", hoje, "--ate", hoje });
    // Only the header comes back: a period without runs is still a valid listing.
    EXPECT_EQ(e.saida.trimmed().split('\n').size(), 1);

    e = executa({ "detalhes", "--empresa", "5", "--retorno", id(), "--formato", "tabela" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    linhas = e.saida.trimmed().split('\n');
    // This text is trimmed first, so no empty piece follows: two heading lines, three orders and
    // the count make six, and the count sits at index 5.
    ASSERT_EQ(linhas.size(), 6) << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(0).startsWith("Romaneio  Data Saída  Hora Saída  Placa")) << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(2).trimmed().startsWith(QString::number(r1_))) << e.saida.toStdString();
    EXPECT_TRUE(linhas.at(2).contains("ABC-1234")) << e.saida.toStdString();
    EXPECT_EQ(linhas.at(5), "(3 pedidos da importação " + id() + ")");
    EXPECT_FALSE(e.saida.contains("ID Ravex"));
    e = executa({ "detalhes", "--empresa", "5", "--retorno", id() });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.startsWith("ROMANEIO,ID_RAVEX_ROMANEIO,DATA_SAIDA,HORA_SAIDA,NUMERO_PLACA,MODELO,"
                                   "PROPRIETARIO,PEDIDO,ID_RAVEX_PEDIDO,DATA_EMISSAO,RAZAO_SOCIAL,VALOR,"
                                   "ORDEM_CARREGAMENTO\n"))
        << e.saida.toStdString();
    // The Ravex ids for a Ravex 2.0 company.
    db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 5");
    e = executa({ "detalhes", "--empresa", "5", "--retorno", id(), "--formato", "tabela" });
    EXPECT_EQ(e.saida.count("ID Ravex"), 2) << e.saida.toStdString();

    // The workbook of the same rows, read back by an independent reader.
    const QString planilha = dir_.filePath("detalhes.xlsx");
    e = executa(
        { "detalhes", "--empresa", "5", "--retorno", id(), "--formato", "xlsx", "--saida", planilha });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    // With --saida the rows go to the workbook, and standard output only tells where it is and how
    // many orders it holds.
    EXPECT_EQ(e.saida, "Planilha gravada: " + planilha + " (3 pedidos da importação " + id() + ")\n");
    const teste::PlanilhaLida lida = teste::leXlsx(planilha);
    ASSERT_EQ(lida.abas.size(), 1u);
    EXPECT_EQ(lida.abas[0].celula(0, 0).texto, "Romaneio");
    // The romaneio must be stored as a number and not as text, hence the comparison with the
    // cell's numeric value. Row 0 holds the captions, so the first order is in row 1.
    EXPECT_EQ(lida.abas[0].celula(1, 0).numero, double(r1_));

    // A run of another company is refused.
    e = executa({ "detalhes", "--empresa", "3", "--retorno", id() });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("não existe na empresa 3")) << e.erros.toStdString();
}

TEST_F(CliRoteirizadosTest, DesfazerPreviaSimERecusa)
{
    // Only the second romaneio is marked as dispatched, which is enough to block the undo of the
    // whole run, the first one included.
    db().exec("UPDATE norax_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = :r", { { "r", r2_ } });
    Execucao e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--previa" });
    // The preview succeeds even though the undo would be refused: it reports the obstacle and, as
    // the null check below shows, does not record it in the run.
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Romaneio %1 já foi expedido.").arg(r2_)))
        << e.saida.toStdString();
    EXPECT_TRUE(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador").isNull());

    // Refused by the ERP: the reason stays with the run and the exit code says so.
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--sim" });
    EXPECT_EQ(e.codigo, 1);
    // The general answer goes to standard output and the specific reason to standard error, so a
    // check of one stream alone would miss half of the refusal.
    EXPECT_TRUE(
        e.saida.contains("A rota não pode ser desfeita, verifique o motivo no campo inconsistências."))
        << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains("já foi expedido")) << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 1);

    // Without --sim nothing happens; with it the run is undone.
    db().exec("UPDATE norax_ven.romaneio SET expedido = 0");
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id() });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("--sim"));
    EXPECT_EQ(execucoes(), 1);
    e = executa({ "desfazer", "--empresa", "5", "--retorno", id(), "--sim" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.startsWith(
        "Este desfazer alcança 2 romaneios, 3 pedidos, 0 despesas de viagem e 0 documentos.\n"))
        << e.saida.toStdString();
    // The widths vary with the numbers, so the row is matched with flexible spacing: the romaneio,
    // the kind, then order 501.
    EXPECT_TRUE(
        e.saida.contains(QRegularExpression("\n\\s*" + QString::number(r1_) + "\\s+Pedido\\s+501\\s+")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains("Processo desfazer rota concluído."));
    EXPECT_EQ(execucoes(), 0);
    // No filter by run is needed: the orders linked in the scenario were linked by this import, so
    // after the undo none may remain.
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(),
        0);
}

// What the undo will do, in the listing formats: the counts over a table for people, the
// rows with machine values for programs, the workbook read back.
TEST_F(CliRoteirizadosTest, PreviaDoDesfazerNosFormatosDaListagem)
{
    // The common part of the command; each format is appended to a copy, and the list used as it
    // stands exercises the default.
    const QStringList previa { "desfazer", "--empresa", "5", "--retorno", id(), "--previa" };
    Execucao e = executa(previa + QStringList { "--formato", "csv" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    const QString r1 = QString::number(r1_);
    const QString r2 = QString::number(r2_);
    // Takes just the first two lines, the header and the first romaneio. The line ends in a comma
    // because VALOR is empty.
    EXPECT_EQ(e.saida.section('\n', 0, 1),
        "ROMANEIO,PLACA,TIPO,NUMERO,DESCRICAO,VALOR\n" + r1 + ",ABC-1234,Romaneio," + r1 + ",excluído,")
        << e.saida.toStdString();
    // a text with commas is quoted
    EXPECT_TRUE(e.saida.contains("\n" + r1
        + ",,Pedido,501,\"sai do romaneio e vai para a lista Pendentes; limpa ordem de carregamento, usuário "
          "da "
          "inclusão no romaneio, data da inclusão no romaneio\",\n"))
        << e.saida.toStdString();
    // Three orders and two romaneios add up to the "(5 linhas)" reported by the table and the
    // workbook.
    EXPECT_EQ(e.saida.count(",Pedido,"), 3);
    EXPECT_EQ(e.saida.count(",Romaneio,"), 2);
    // The sentence with the counts belongs to the table; in csv it would come before the header
    // and break a program's reading.
    EXPECT_FALSE(e.saida.contains("alcança"));

    // tabela, the default: the counts on top, the window's captions.
    e = executa(previa);
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QStringList linhas = e.saida.split('\n');
    // Guards the indexed reads below, since at() must not be called past the end of the list.
    ASSERT_GE(linhas.size(), 4) << e.saida.toStdString();
    EXPECT_EQ(
        linhas.at(0), "Este desfazer alcança 2 romaneios, 3 pedidos, 0 despesas de viagem e 0 documentos.");
    EXPECT_TRUE(linhas.at(1).startsWith("Romaneio  Placa     Tipo      Número  O que acontece"))
        << e.saida.toStdString();
    // The romaneio number can go into the pattern unescaped because it is only digits. The line
    // break right after "excluído" also shows that the empty value leaves no trailing blanks.
    EXPECT_TRUE(
        e.saida.contains(QRegularExpression(r2 + "\\s+XYZ 9876\\s+Romaneio\\s+" + r2 + "\\s+excluído\\n")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.endsWith("(5 linhas)\n")) << e.saida.toStdString();

    const QString planilha = dir_.filePath("previa.xlsx");
    e = executa(previa + QStringList { "--formato", "xlsx", "--saida", planilha });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, "Planilha gravada: " + planilha + " (5 linhas)\n");
    const teste::PlanilhaLida lida = teste::leXlsx(planilha);
    ASSERT_EQ(lida.abas.size(), 1u);
    EXPECT_EQ(lida.abas[0].celula(0, 2).texto, "Tipo");
    // Row 0 holds the captions. Row 1 is the first romaneio and row 2 one of its orders, so the
    // workbook groups orders under their romaneio as the csv does.
    EXPECT_EQ(lida.abas[0].celula(1, 0).numero, double(r1_));
    EXPECT_EQ(lida.abas[0].celula(1, 2).texto, "Romaneio");
    EXPECT_EQ(lida.abas[0].celula(2, 2).texto, "Pedido");
    // Nothing was undone.
    EXPECT_EQ(execucoes(), 1);
}

TEST_F(CliRoteirizadosTest, ArquivoGravadoNoCaminhoDado)
{
    const QString destino = dir_.filePath("copia.txt");
    Execucao e = executa({ "arquivo", "--empresa", "5", "--retorno", id(), "--saida", destino });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the comparison is byte for byte and a changed line
    // ending would be noticed.
    EXPECT_EQ(f.readAll(), arquivoFixo("roadnet_limpo.txt"));

    // Leaves the run in place but without its stored file, so the verb finds the run and has
    // nothing to write.
    db().exec("UPDATE norax_ven.retorno_roteirizador SET arquivo = NULL");
    e = executa({ "arquivo", "--empresa", "5", "--retorno", id(), "--saida", dir_.filePath("outra.txt") });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("não tem arquivo de retorno guardado")) << e.erros.toStdString();
    // A refused request must not leave an output file behind, not even an empty one that could be
    // mistaken for the stored return file.
    EXPECT_FALSE(QFile::exists(dir_.filePath("outra.txt")));
}

} // namespace
