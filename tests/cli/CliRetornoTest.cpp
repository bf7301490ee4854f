// The batch tool's `retorno` verb, run as a real process against the test database.
#include "cli/ExecucaoCli.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "monitoring/RotasRavex.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

// Runs the batch tool as a separate process and judges each run by its exit code, standard output
// and standard error, and then by the rows it left behind. A test starts from the scenario loaded
// in SetUp, writes its input with arquivo(), launches the tool through executa() or a local lambda
// that adds environment variables, and queries the outcome over db(). The process and the fixture
// meet in the database named by conninfo, so rows prepared over db() must be visible to another
// session before the launch. Across the tests 0 means success, 1 a refused or failed run, 2 a
// rejected command line and 3 an import with inconsistencies.
class CliRetornoTest : public DatabaseTest
{
protected:
    // The base set-up runs first because the scenario is written through db(). The scenario must
    // add no import run of its own: tests compare execucoes() with absolute numbers such as 0 or
    // 1.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    // The settings path names a file that the fixture does not create in its temporary directory,
    // so a run does not depend on a settings file prepared for it.
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .papel = QStringLiteral(""),
                .colunas = {},
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) });
    }
    // Each call truncates and rewrites the same retorno.txt, so a path obtained earlier now leads
    // to the new bytes: run the tool on one input before preparing the next. The file name matters
    // too, because the repeated-file message quotes it. The open is checked with EXPECT since
    // ASSERT cannot be used in a function that returns a value. Leaving the function destroys the
    // QFile, which flushes and closes it before the process reads it.
    QString arquivo(const QByteArray& bytes)
    {
        const QString caminho = dir_.filePath(QStringLiteral("retorno.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return caminho;
    }
    // Counts the runs of all companies, with no filter, so a run written for the wrong company
    // would show up as well.
    int execucoes() { return db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador").toInt(); }

    // GoogleTest builds a new fixture object for each test, so each one gets its own directory,
    // removed with its contents when the object is destroyed.
    QTemporaryDir dir_;
};

} // namespace

TEST_F(CliRetornoTest, ImportaEImprimeONumero)
{
    const QString caminho = arquivo(arquivoFixo("roadnet_limpo.txt"));
    const Execucao e = executa({ "retorno", "--empresa", "5", "--arquivo", caminho, "--sim" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    // Standard output holds nothing but the run's id, so a calling script can take it as it is.
    // The query needs no filter because this is the only run in the table.
    EXPECT_EQ(e.saida.trimmed(),
        db().scalar("SELECT id_retorno_roteirizador FROM norax_ven.retorno_roteirizador").toString());
    // The success message goes to standard error, which keeps it out of the id's way; text there
    // is therefore no sign of failure.
    EXPECT_EQ(e.erros.trimmed(), "Arquivo importado com sucesso!");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido").toInt(), 3);
}

// A file whose first run stands is refused naming that run; --reimportar imports it
// anyway (here to meet the first run's romaneios order by order).
TEST_F(CliRetornoTest, ArquivoRepetidoSoComReimportar)
{
    // The list is built once, so the file is written once and the runs below read the same path
    // and bytes; only the added flag tells the last run from the others.
    const QStringList argumentos
        = { "retorno", "--empresa", "5", "--arquivo", arquivo(arquivoFixo("roadnet_limpo.txt")), "--sim" };
    const Execucao primeira = executa(argumentos);
    ASSERT_EQ(primeira.codigo, 0) << primeira.erros.toStdString();
    const QString id = primeira.saida.trimmed();

    const Execucao repetida = executa(argumentos);
    EXPECT_EQ(repetida.codigo, 1);
    EXPECT_EQ(repetida.saida, "");
    // The message is matched at its start and its end; what follows "em " is left out of the
    // comparison. The id comes from the first run's output, which proves that the refusal names
    // that very run.
    EXPECT_TRUE(repetida.erros.startsWith(
        QStringLiteral("O arquivo \"retorno.txt\" já foi importado na rota %1, em ").arg(id)))
        << repetida.erros.toStdString();
    EXPECT_TRUE(repetida.erros.endsWith(
        "Nada foi importado.\nPara importar o mesmo arquivo novamente, use --reimportar.\n"))
        << repetida.erros.toStdString();
    EXPECT_EQ(execucoes(), 1);

    // The flag gets past the repeated-file check only. The first run's orders are still linked to
    // their romaneios, so the import itself fails, with code 1 and the count still at 1.
    const Execucao forcada = executa(argumentos + QStringList { "--reimportar" });
    EXPECT_EQ(forcada.codigo, 1);
    EXPECT_TRUE(forcada.saida.contains(QString::fromUtf8("O pedido já está vinculado ao romaneio")))
        << forcada.saida.toStdString();
    // If the flag were still suggested here, the run would have stopped at the repeated-file check
    // again and not at the orders.
    EXPECT_FALSE(forcada.erros.contains("--reimportar")) << forcada.erros.toStdString();
    EXPECT_EQ(execucoes(), 1);
}

// The journal of the runs: the period's entries filtered by kind and outcome, and one
// order's round trip from the run that routed it to the undo that took it back.
TEST_F(CliRetornoTest, HistoricoDasExecucoesEDoPedido)
{
    const QString caminho = arquivo(arquivoFixo("roadnet_limpo.txt"));
    // The dry run comes first and does not count as an import of the file: the real run after it
    // is accepted without --reimportar. With the undo below, the journal gets three entries to
    // filter.
    ASSERT_EQ(executa({ "retorno", "--empresa", "5", "--arquivo", caminho, "--ensaio" }).codigo, 0);
    const Execucao feita = executa({ "retorno", "--empresa", "5", "--arquivo", caminho, "--sim" });
    ASSERT_EQ(feita.codigo, 0) << feita.erros.toStdString();
    const QString id = feita.saida.trimmed();
    // Read before the undo, which clears the order's link to its romaneio; afterwards this query
    // would have nothing to return for the journal lines to be compared with.
    const QString romaneio
        = db().scalar("SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = 503")
              .toString();
    ASSERT_EQ(executa({ "desfazer", "--empresa", "5", "--retorno", id, "--sim" }).codigo, 0);

    // The day comes from the database server, not from the test's own clock, so both sides agree
    // on the date even in different time zones. Giving it as both start and end shows that the
    // period includes its limits.
    const QString hoje = db().scalar("SELECT to_char(current_date, 'YYYY-MM-DD')").toString();
    Execucao e = executa({ "historico", "--empresa", "5", "--de", hoje, "--ate", hoje, "--tipo", "retorno" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QStringList linhas = e.saida.trimmed().split('\n');
    // Three lines are the header, the dry run and the real run; the undo made on the same day is
    // left out by --tipo retorno.
    ASSERT_EQ(linhas.size(), 3) << e.saida.toStdString();
    EXPECT_EQ(linhas[0],
        "ID_DIARIO,DATA_HORA,USUARIO,TIPO,ORIGEM,ENSAIO,DESFECHO,PEDIDOS,ROTAS,ROMANEIOS,REJEITADOS,"
        "ID_RETORNO_ROTEIRIZADOR,MENSAGEM");
    // Read against the header: 3 orders, routes empty, 2 romaneios, 0 rejected, and an empty run
    // id because a dry run creates no run. Its line comes before the real run's, so the listing
    // goes from oldest to newest.
    EXPECT_TRUE(
        linhas[1].contains(QString::fromUtf8(",RETORNO,ROADNET,Sim,CONCLUIDO,3,,2,0,,\"Simulação concluída")))
        << linhas[1].toStdString();
    EXPECT_TRUE(
        linhas[2].contains(",RETORNO,ROADNET,Não,CONCLUIDO,3,,2,0," + id + ",Arquivo importado com sucesso!"))
        << linhas[2].toStdString();
    // The outcome is typed in lower case and still matches the CONCLUIDO that the listing prints.
    // The two lines are the header and the single undo.
    e = executa({ "historico", "--empresa", "5", "--de", hoje, "--ate", hoje, "--desfecho", "concluido",
        "--tipo", "desfazer" });
    EXPECT_EQ(e.saida.trimmed().split('\n').size(), 2) << e.saida.toStdString();

    e = executa({ "historico", "--empresa", "5", "--pedido", "503" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    linhas = e.saida.trimmed().split('\n');
    // Header, import and undo: the dry run read the same file but has no line in an order's
    // history, since it linked the order to nothing.
    ASSERT_EQ(linhas.size(), 3) << e.saida.toStdString();
    EXPECT_TRUE(linhas[1].contains(",RETORNO,ROADNET,Não,CONCLUIDO,romaneio " + romaneio + "," + id + ","))
        << linhas[1].toStdString();
    // The origin is empty for an undo, yet the line still carries the romaneio and run numbers,
    // although the undo has already taken the order off that romaneio.
    EXPECT_TRUE(linhas[2].contains(",DESFAZER,,Não,CONCLUIDO,romaneio " + romaneio + "," + id + ","))
        << linhas[2].toStdString();
    // Another company sees none of it.
    EXPECT_EQ(
        executa({ "historico", "--empresa", "3", "--pedido", "503" }).saida.trimmed().split('\n').size(), 1);

    // Malformed requests end with 2: neither a period nor an order, an order that is not a number,
    // an unknown kind, and an entry combined with an order.
    for (const QStringList& recusado : { QStringList { "historico", "--empresa", "5" },
             QStringList { "historico", "--empresa", "5", "--pedido", "x" },
             QStringList { "historico", "--empresa", "5", "--de", hoje, "--ate", hoje, "--tipo", "outro" },
             QStringList { "historico", "--empresa", "5", "--entrada", "1", "--pedido", "503" } })
        EXPECT_EQ(executa(recusado).codigo, 2) << recusado.join(' ').toStdString();
}

TEST_F(CliRetornoTest, SemConfirmacaoNadaEhFeito)
{
    // The command is well formed and lacks only the confirmation, hence code 1 and not the 2 of a
    // rejected command line; the message has to name the flag that would let it through.
    const Execucao e
        = executa({ "retorno", "--empresa", "5", "--arquivo", arquivo(arquivoFixo("roadnet_limpo.txt")) });
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("--sim")) << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 0);
}

TEST_F(CliRetornoTest, EnsaioNaoGrava)
{
    // The state is captured before the launch and compared as a whole afterwards, which catches a
    // stray write that a count of runs would miss.
    const QString antes = estadoDoBanco(db());
    // No file format is named on the command line: company 3 reads the pathfind file just as
    // company 5 reads the Roadnet one, so the layout follows from the company.
    const Execucao e = executa(
        { "retorno", "--empresa", "3", "--arquivo", arquivo(arquivoFixo("pathfind_limpo.txt")), "--ensaio" });
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, "ensaio: 1 romaneio(s), 2 pedido(s); nada foi gravado\n");
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(CliRetornoTest, InconsistenciasNaSaidaEFalha)
{
    // The fifth field is the order. 301 belongs to another company and 501 is acceptable, yet
    // nothing is imported: in this layout one bad order refuses the whole file. Visilog, tested
    // further down, keeps the good ones.
    const Execucao e = executa({ "retorno", "--empresa", "5", "--arquivo",
        arquivo("ABC-1234;1;1;2026-03-10;301;1\r\nABC-1234;1;2;2026-03-10;501;1\r\n"), "--sim" });
    EXPECT_EQ(e.codigo, 1);
    const QStringList linhas = e.saida.split('\n', Qt::SkipEmptyParts);
    // A header and the line for 301. Order 501 is not listed, even though it was not imported
    // either, because it has no inconsistency of its own.
    ASSERT_EQ(linhas.size(), 2) << e.saida.toStdString();
    EXPECT_TRUE(linhas[1].contains("301")) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8("O pedido não é da empresa selecionada.")));
    EXPECT_TRUE(e.erros.startsWith("Erro: Os pedidos listados não foram importados"))
        << e.erros.toStdString();
    EXPECT_EQ(execucoes(), 0);
}

// The batch tool's session ends with the run: none of its key lists stay behind in the
// server's scratch table, whether the run imported (Roadnet: the romaneios and the last
// one's orders) or failed (Visilog: its one order refused, the inconsistency kept, exit 3).
TEST_F(CliRetornoTest, SessaoNaoDeixaListasDeChaves)
{
    empresaConsole(db(), 2, 2);
    // The order is created for company 5 while the Visilog case imports for company 2; that
    // mismatch is what gets it refused.
    pedido(db(), { .numero = 201, .empresa = 5 });
    // Rows of the test's own session are excluded, as this connection may keep key lists of its
    // own. What remains would belong to another session, such as the process that has just ended.
    const auto alheias = [&] {
        return db()
            .scalar("SELECT count(*) FROM norax.clausula_in_sessao WHERE sessao <> norax.sessao_atual()")
            .toInt();
    };
    // The file is held as bytes and not as a path because arquivo() reuses one name: building both
    // paths up front would leave the two cases reading the last content.
    struct Caso {
        QStringList argumentos;
        QByteArray arquivo;
        int codigo;
    };
    for (const Caso& c : {
             Caso { { "retorno", "--empresa", "5", "--sim" }, arquivoFixo("roadnet_limpo.txt"), 0 },
             Caso { { "retorno", "--empresa", "2", "--sim" },
                 "[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":"
                 "[{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9}]}]",
                 3 },
         }) {
        // Written inside the loop, after the previous process has ended, so overwriting
        // retorno.txt does not disturb a run in progress.
        const Execucao e = executa(c.argumentos + QStringList { "--arquivo", arquivo(c.arquivo) });
        EXPECT_EQ(e.codigo, c.codigo)
            << c.argumentos.join(' ').toStdString() << ": " << e.erros.toStdString();
        EXPECT_EQ(alheias(), 0) << c.argumentos.join(' ').toStdString();
    }
    // Both ran as far as writing: the import, and the refusal kept by Visilog.
    EXPECT_EQ(execucoes(), 2);
    // The refusal is stored as well as printed. The run is kept even though its only order was
    // rejected, which is why the count above reaches 2 and the exit code is 3 rather than 1.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.retorno_roteirizador_inconsis WHERE "
                          "sequencial_pedido = 201")
                  .toInt(),
        1);
}

TEST_F(CliRetornoTest, RecusasDaLinhaDeComando)
{
    const QString caminho = arquivo(arquivoFixo("roadnet_limpo.txt"));
    struct Caso {
        QStringList argumentos;
        int codigo;
    };
    empresaConsole(db(), 1, 1);
    // A missing option, a company that is not a number and a path that does not exist are faults
    // of the command line, code 2. Company 1 is given a valid command and a readable file, so its
    // refusal is code 1.
    for (const Caso& c : {
             Caso { { "retorno", "--empresa", "5" }, 2 }, // no file
             Caso { { "retorno", "--empresa", "x", "--arquivo", caminho }, 2 }, // not a company
             Caso { { "retorno", "--empresa", "5", "--arquivo", caminho + "x", "--sim" }, 2 },
             Caso { { "retorno", "--empresa", "1", "--arquivo", caminho, "--sim" }, 1 }, // no return file
         }) {
        const Execucao e = executa(c.argumentos);
        EXPECT_EQ(e.codigo, c.codigo)
            << c.argumentos.join(' ').toStdString() << ": " << e.erros.toStdString();
    }
    // One check after the loop covers the four cases, since a run written by any of them would
    // stay in the table.
    EXPECT_EQ(execucoes(), 0);
}

// Visilog: the routes of the period asked of the route service (the installation's
// address), imported as the window does; the saved reply from a file likewise.
TEST_F(CliRetornoTest, VisilogPeloServicoOuPorArquivo)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    empresaConsole(db(), 2, 2);
    // The tool takes the service user and password from the company's parameters, so this row and
    // the simulator's credentials below must hold the same pair.
    db().exec("UPDATE norax_ven.parametros SET usuario_ws_visilog = 'transp', senha_ws_visilog = 'segredo' "
              "WHERE codigo_empresa = 2");
    pedido(db(), { .numero = 201, .empresa = 2 });
    pedido(db(), { .numero = 202, .empresa = 2 });
    simulador.defineCredenciaisVisilog(QStringLiteral("transp"), QStringLiteral("segredo"));
    const QByteArray rotas = "[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":"
                             "[{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9}]}]";
    // The service's reply carries a "T" before the JSON, while a saved reply is given further down
    // as bare JSON; the tool has to accept both forms.
    simulador.defineRotasVisilog("T" + rotas);
    const QString endereco = simulador.base(QStringLiteral("visilog"))
        + QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx");
    // Used instead of executa() because the service address has to reach the process through an
    // environment variable, and its port is known only once the simulator is running.
    const auto executaVisilog = [&](const QStringList& argumentos) {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")),
                .variaveis = { "ROT_VISILOG_URL=" + endereco } });
    };

    const Execucao e = executaVisilog(
        { "retorno", "--empresa", "2", "--de", "2026-12-01", "--ate", "2026-12-15", "--sim" });
    EXPECT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_GT(e.saida.trimmed().toLongLong(), 0) << e.saida.toStdString();
    const auto reqs = simulador.requisicoes(QStringLiteral("visilog"));
    // One request is expected for the whole period. The dates are typed as 2026-12-01 and must
    // leave as 01/12/2026, day first, in the request body.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_TRUE(reqs[0].corpo.contains("<dateI>01/12/2026</dateI><dateF>15/12/2026</dateF>"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 201 "
                          "AND sequencial_romaneio IS NOT NULL")
                  .toInt(),
        1);

    // A reply kept in a file: 202 is imported; "[]" from the service: nothing to do.
    const QString salvo = arquivo("[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R2\",\"ROT_LISTPED\":"
                                  "[{\"PED_DOC\":202,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9}]}]");
    // With a file no period is needed. Order 202 is still free and the route has another code, so
    // this becomes the second run, which the count of 2 below includes.
    EXPECT_EQ(executaVisilog({ "retorno", "--empresa", "2", "--arquivo", salvo, "--sim" }).codigo, 0);
    // A saved "[]" is no route either: nothing is written.
    const Execucao vazioSalvo
        = executaVisilog({ "retorno", "--empresa", "2", "--arquivo", arquivo("[]"), "--sim" });
    // An empty period is not a failure: code 0, the notice on standard error and an empty standard
    // output, so a script reading an id must be ready to find none.
    EXPECT_EQ(vazioSalvo.codigo, 0) << vazioSalvo.erros.toStdString();
    EXPECT_EQ(vazioSalvo.saida, "");
    EXPECT_EQ(vazioSalvo.erros, QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!\n"));
    EXPECT_EQ(execucoes(), 2);
    simulador.defineRotasVisilog("T[]");
    const Execucao vazio = executaVisilog(
        { "retorno", "--empresa", "2", "--de", "2026-12-01", "--ate", "2026-12-15", "--sim" });
    EXPECT_EQ(vazio.codigo, 0);
    EXPECT_TRUE(vazio.erros.contains(QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!")))
        << vazio.erros.toStdString();
    EXPECT_EQ(execucoes(), 2);
}

// Ravex 2.0: the routes fetched through the monitoring engine (its lines on standard
// error) and imported by the import wing, each route a run: standard output keeps the
// ids of the runs committed and the orders left out, and the exit code says as for a
// file or Visilog: 0 imported, 3 imported with inconsistencies, 1 nothing imported.
TEST_F(CliRetornoTest, RavexPelaApiDeMonitoramento)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    simulador.defineCredenciaisRavex(QStringLiteral("integracao@empresa4.com.br"), QStringLiteral("Conta-4"));
    empresaConsole(db(), 4, 4);
    // The environment below carries only the user and password, with no address as Visilog has, so
    // the simulator is handed to this set-up together with the database.
    apiRavexDaEmpresa(db(), 1, simulador, 4);
    for (qlonglong n : { 401, 402 })
        pedido(db(), { .numero = n, .empresa = 4 });
    const auto executaRavex = [&](const QStringList& argumentos) {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")),
                .variaveis = { "ROT_RAVEX_USUARIO=integracao@empresa4.com.br", "ROT_RAVEX_SENHA=Conta-4" } });
    };
    // The aggregate sorts the orders, which keeps the text stable for comparison: "401" after the
    // first import, "401,402" after the second.
    const auto ligados = [&] {
        return db()
            .scalar("SELECT string_agg(sequencial_pedido::text, ',' ORDER BY sequencial_pedido)"
                    " FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL")
            .toString();
    };
    // This test commits more than one run, so the newest is found by the highest id; a query
    // without max() could return an earlier one.
    const auto ultimaExecucao = [&] {
        return db()
            .scalar("SELECT max(id_retorno_roteirizador) FROM norax_ven.retorno_roteirizador")
            .toString();
    };
    const QStringList comando { "retorno", "--empresa", "4", "--sim" };

    defineRotas(simulador, { { "R1", "ABC-1234", 12500, { { 401, 1 } } } });
    Execucao e = executaRavex(comando);
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erros.toStdString();
    // The whole output is compared: with one route there is one id and a line break, and the
    // engine's progress lines must not leak into it.
    EXPECT_EQ(e.saida, ultimaExecucao() + "\n");
    EXPECT_TRUE(e.erros.contains("Roteirização id: R1 concluída...")) << e.erros.toStdString();
    // The password given through the environment must not be echoed among the engine's lines.
    EXPECT_FALSE(e.erros.contains("Conta-4"));
    EXPECT_EQ(ligados(), "401");

    // A route whose first order is linked already: the red line, the other order linked;
    // the route's run is committed beside the order left out.
    defineRotas(simulador, { { "R2", "XYZ 9876", 1000, { { 401, 1 }, { 402, 2 } } } });
    e = executaRavex(comando);
    EXPECT_EQ(e.codigo, 3) << e.saida.toStdString() << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("Pedido já está vinculado a um romaneio")) << e.erros.toStdString();
    const QStringList linhas = e.saida.split('\n', Qt::SkipEmptyParts);
    // The run's id, the header of the rejected orders and the line for 401. Order 402 went through
    // and is not listed.
    ASSERT_EQ(linhas.size(), 3) << e.saida.toStdString();
    EXPECT_EQ(linhas[0], ultimaExecucao());
    EXPECT_TRUE(linhas[2].trimmed().startsWith("401")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].contains(QString::fromUtf8("O pedido já está vinculado ao romaneio")))
        << linhas[2].toStdString();
    EXPECT_EQ(ligados(), "401,402");

    // The service now answers with an HTTP error. No route arrives, so the code is 1 and standard
    // output stays empty, with no id that could be taken for a run.
    simulador.defineRespostaMonitoramento("ravex", "GET", kCaminhoRotas, 503, R"({"success":false})");
    e = executaRavex(comando);
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains("Atenção! Falha na Atualização de Rotas - ")) << e.erros.toStdString();

    // Without --sim nothing is asked of the service; a file or a dry run is refused.
    simulador.limpaRequisicoes("ravex");
    EXPECT_EQ(executaRavex({ "retorno", "--empresa", "4" }).codigo, 1);
    EXPECT_EQ(executaRavex({ "retorno", "--empresa", "4", "--ensaio" }).codigo, 2);
    EXPECT_EQ(executaRavex({ "retorno", "--empresa", "4", "--sim", "--arquivo", arquivo("x") }).codigo, 2);
    EXPECT_TRUE(simulador.requisicoes("ravex").isEmpty());
}

// Visilog keeps the accepted orders beside the rejected ones: the run's id is printed
// first, the rejected orders after it, and the exit code says "imported with
// inconsistencies" (3), apart from success (0) and from nothing imported (1).
TEST_F(CliRetornoTest, VisilogComRecusaImprimeONumeroESai3)
{
    empresaConsole(db(), 2, 2);
    pedido(db(), { .numero = 201, .empresa = 2 });
    // Order 201 belongs to company 2 and 301 does not, so a single route mixes an accepted order
    // with a rejected one.
    const QString salvo = arquivo("[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":["
                                  "{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9},"
                                  "{\"PED_DOC\":301,\"PED_ROTA_SEQ\":2,\"PED_ROTA\":9}]}]");
    const Execucao e = executa({ "retorno", "--empresa", "2", "--arquivo", salvo, "--sim" });
    EXPECT_EQ(e.codigo, 3) << e.erros.toStdString();
    const QStringList linhas = e.saida.split('\n', Qt::SkipEmptyParts);
    // The id, the header and the line for 301: a script can take the first line as the id for both
    // code 0 and code 3.
    ASSERT_EQ(linhas.size(), 3) << e.saida.toStdString();
    EXPECT_EQ(linhas[0],
        db().scalar("SELECT id_retorno_roteirizador FROM norax_ven.retorno_roteirizador").toString());
    EXPECT_TRUE(linhas[2].contains("301")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(QString::fromUtf8("O pedido não é da empresa selecionada.")));
    // The rejected neighbour must not take the good order down with it: 201 ends up linked to a
    // romaneio.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 201 "
                          "AND sequencial_romaneio IS NOT NULL")
                  .toInt(),
        1);

    // The verb's help names the exit codes.
    const Execucao ajuda = executa({ "retorno", "--help" });
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_TRUE(ajuda.saida.contains(QString::fromUtf8("3: importado com inconsistências")))
        << ajuda.saida.toStdString();
}
