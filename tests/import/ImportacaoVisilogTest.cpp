// Visilog's answer over the stand-in database: accepted orders committed beside the
// rejected ones, a route without a plate, an unknown plate, a route whose orders all
// fail, the loading order, the owner's carrier, and the replies that fail the run.
#include "common/Error.h"
#include "import/CenarioRetorno.h"
#include "import/ImportadorVisilog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rot;
using namespace rot::test;
using namespace rot::retorno;

namespace
{

// Feeds JSON replies to the Visilog import over a PostgreSQL test schema, then checks both what it
// returns and what it leaves in the tables. The fixture loads the shared scenario and adds a
// carrier reachable from vehicle 3 through its owner's CNPJ. A test builds a reply, by hand or
// with rota(), sends it through importa() and compares the outcome using romaneioDe() and
// contagem(). The value of resultado separates three endings: the run's id on success, 0 when
// orders were refused, -1 when there were no routes. A malformed reply throws Error instead.
class ImportacaoVisilog : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The scenario must be loaded before the statements below: an UPDATE that finds no owner 7
        // changes nothing and raises no error, and the carrier checks would then fail far from the
        // cause.
        cenarioRetorno(db());
        // The owner of vehicle 3 is also a carrier (same CNPJ).
        db().exec("UPDATE norax_fro.proprietario SET cnpj_cpf = '77.777.777/0001-77' WHERE "
                  "codigo_proprietario = 7");
        // The entity goes in before the carrier that refers to it by id_entidade. The chain to
        // follow is vehicle 3, owner 7, this CNPJ, entity 77, carrier 70, which is why 70 appears
        // in the romaneios expected for that vehicle.
        db().exec("INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj) VALUES (77, 'Frota', "
                  "'77.777.777/0001-77')");
        db().exec(
            "INSERT INTO norax_ven.transportadora (sequencial_transportadora, id_entidade, razao_social) "
            "VALUES (70, 77, 'Frota Própria Transportes')");
    }
    // Throws Error when the reply can't be read, so the malformed cases call it inside
    // EXPECT_THROW or a try block. With ensaio set, the result is still worked out but the tables
    // stay as they were.
    ResultadoImportacao importa(const QString& json, bool ensaio = false)
    {
        ParametrosImportacao p;
        p.empresa = kEmpresaPathFind;
        p.nomeArquivo = QString::fromLatin1(kArquivoVisilog);
        p.ensaio = ensaio;
        return importaRetornoVisilog(db(), json, p);
    }
    qlonglong contagem(const QString& sql) { return db().scalar(sql).toLongLong(); }
    // Packs plate, vehicle, carrier and loading order into one string, so "DEF 5678/3/70/3" means
    // vehicle 3, carrier 70, loading order 3. The carrier can be NULL, and one NULL operand turns
    // a whole || chain into NULL, hence the '-' in its place. The inner join yields no row for an
    // order that has no romaneio.
    QString romaneioDe(qlonglong pedido)
    {
        return db()
            .scalar(QStringLiteral(
                "SELECT R.placa_veiculo || '/' || R.codigo_veiculo || '/' || "
                "COALESCE(R.sequencial_transportadora::text, '-') || '/' || P.ordem_carregamento "
                "FROM norax_ven.pedido P JOIN norax_ven.romaneio R "
                "ON R.sequencial_romaneio = P.sequencial_romaneio WHERE P.sequencial_pedido = %1")
                        .arg(pedido))
            .toString();
    }
};

// Builds one route object of the reply. A null QString for placa becomes a JSON null, which is how
// a route without a plate is written; the texts go in unescaped, so they must hold no quote or
// backslash.
QString rota(const QString& placa, const QString& codigo, const QList<qlonglong>& pedidos)
{
    QStringList ps;
    // Stops are numbered from 1 in list order, and PED_ROTA is 77 for them all, so the rows a run
    // stores can be found again by that code.
    for (int i = 0; i < pedidos.size(); ++i)
        ps << QStringLiteral("{\"PED_DOC\":%1,\"PED_ROTA_SEQ\":%2,\"PED_ROTA\":77}")
                  .arg(pedidos[i])
                  .arg(i + 1);
    // One arg() call with three texts replaces the markers in a single pass; chained calls would
    // also expand a "%2" that came in with the plate.
    return QStringLiteral("{\"ROT_PLACA\":%1,\"ROT_CODROTA\":\"%2\",\"ROT_LISTPED\":[%3]}")
        .arg(placa.isNull() ? QStringLiteral("null") : '"' + placa + '"', codigo, ps.join(','));
}

} // namespace

TEST_F(ImportacaoVisilog, AcceptedOrdersStayBesideTheRejectedOnes)
{
    // Cancelled before the import, so R1 mixes two good orders with a refused one and shows that
    // the refusal doesn't undo its neighbours.
    db().exec("UPDATE norax_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 303");
    const QString json = '[' + rota("DEF 5678", "R1", { 301, 302, 303 }) + ','
        + rota(QString(), "R2", { 301 }) + ',' + rota("ZZZ-0000", "R3", { 501 }) + ']';
    const ResultadoImportacao r = importa(json);

    // 0 reports a run with refused items, although the accepted orders of that same run are
    // committed, as the checks below show.
    EXPECT_EQ(r.resultado, 0);
    EXPECT_EQ(r.erros, 3); // the cancelled order, the route without a plate, another company's order
    // Route R1: vehicle 3 found through its plate without "-", its owner's carrier, the
    // loading order from the stop's position (3 stops: 1 -> 3, 2 -> 2).
    EXPECT_EQ(romaneioDe(301), "DEF 5678/3/70/3");
    // The refused order 303 still counts as a stop: 3 - 2 + 1 = 2. Counting accepted orders alone
    // would give 302 the loading order 1.
    EXPECT_EQ(romaneioDe(302), "DEF 5678/3/70/2");
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_pedido = 303 AND "
                       "sequencial_romaneio IS NOT NULL"),
        0);
    // R3's only order was refused: no romaneio stays for it.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.romaneio"), 1);
    // Just the accepted stops, 301 and 302, are stored here; the refused ones leave their trace in
    // the inconsistency table instead.
    EXPECT_EQ(
        contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido WHERE codigo_rota_visilog = 77"),
        2);
    // The run's own row is kept even though resultado is 0.
    EXPECT_EQ(
        contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador WHERE nome_arquivo = 'WSVisilog.txt' "
                 "AND situacao = 'F'"),
        1);

    QStringList textos;
    for (const Inconsistencia& i : r.inconsistencias)
        textos << QStringLiteral("%1: %2").arg(i.pedido).arg(i.descricao);
    // The list follows the order number, not the order of the routes: the two entries with order
    // 0, from R2 and R3, come ahead of 303, which belongs to R1.
    EXPECT_EQ(textos,
        QStringList({ "0: Placa não Cadastrada para a Rota: R2", "0: Veículo não cadastrado.",
            "303: O pedido está cancelado ou reprovado.", "501: O pedido não é da empresa selecionada." }));
    // One more than erros: the unknown vehicle of R3 is stored as an inconsistency but not counted
    // as an error.
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador_inconsis"), 4);
}

TEST_F(ImportacaoVisilog, CleanReplyAndUnknownPlate)
{
    // An unknown plate is imported with vehicle 0, and the run still succeeds; its
    // "Veículo não cadastrado." row is stored, not counted.
    const ResultadoImportacao r = importa('[' + rota("QQQ-9999", "R9", { 301, 302, 303 }) + ']');
    EXPECT_EQ(r.erros, 0);
    EXPECT_GT(r.resultado, 0);
    // On success resultado is the id of the stored run, so a caller can use it to find the rows.
    EXPECT_EQ(r.resultado, r.idRetorno);
    EXPECT_TRUE(r.gravado);
    // Without a registered vehicle there is no owner to lead to a carrier, hence vehicle 0 and
    // '-'. The middle of three stops keeps its place: 3 - 2 + 1 = 2.
    EXPECT_EQ(romaneioDe(302), "QQQ-9999/0/-/2");
    EXPECT_EQ(
        contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador_inconsis WHERE sequencial_pedido = 0 "
                 "AND placa = 'QQQ-9999' AND descricao_inconsistencia = 'Veículo não cadastrado.'"),
        1);
}

// "[]" is the reply for a period without routes, whatever path brings it: nothing is
// written, not even a run.
TEST_F(ImportacaoVisilog, SemRotasNadaEhGravado)
{
    // Taken after the fixture's inserts, so the comparisons show that the import adds nothing to
    // the scenario, not that the database is empty.
    const QString antes = estadoDoBanco(db());
    // The second form has blanks and a line end, so an empty list has to be recognised as JSON and
    // not by comparing the text with "[]".
    for (const QString& vazio : { QStringLiteral("[]"), QStringLiteral(" [ ]\n") }) {
        const ResultadoImportacao r = importa(vazio);
        EXPECT_TRUE(r.semRotas) << vazio.toStdString();
        EXPECT_EQ(r.resultado, -1);
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(estadoDoBanco(db()), antes);
    }
    // The same empty reply through the class that talks to the user: it returns -1 as well, and
    // the one message shown is a warning, not an error.
    InteracaoRoteirizada ui;
    ImportadorVisilog importador(db(), ui);
    EXPECT_EQ(importador.processaRetorno(QStringLiteral("[]"), kEmpresaPathFind), -1);
    EXPECT_EQ(ui.textos(), QStringList({ "Não foi Encontrada rotas Ativas nesse Período!" }));
    EXPECT_EQ(ui.mensagens().value(0).tipo, TipoMensagem::Aviso);
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

// Order numbers and route codes are whole numbers (301.0 is 301; 301.7 names no order
// and is refused, never cut to 301); the loading order keeps its decimals.
TEST_F(ImportacaoVisilog, NumerosDaResposta)
{
    // PED_DOC and PED_ROTA carry a ".0" in the first stop and none in the others, so both
    // spellings must end up as the same kind of whole number.
    const ResultadoImportacao r
        = importa(QStringLiteral("[{\"ROT_PLACA\":\"DEF 5678\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":["
                                 "{\"PED_DOC\":301.0,\"PED_ROTA_SEQ\":1.5,\"PED_ROTA\":77.0},"
                                 "{\"PED_DOC\":302,\"PED_ROTA_SEQ\":2,\"PED_ROTA\":77},"
                                 "{\"PED_DOC\":303,\"PED_ROTA_SEQ\":0.1,\"PED_ROTA\":77}]}]"));
    ASSERT_GT(r.resultado, 0);
    // Three stops: 3 - 1.5 + 1, 3 - 2 + 1, 3 - 0.1 + 1.
    EXPECT_EQ(romaneioDe(301), "DEF 5678/3/70/2.5");
    EXPECT_EQ(romaneioDe(302), "DEF 5678/3/70/2");
    // A position below 1 gives a loading order above the number of stops: 3 - 0.1 + 1 = 3.9.
    EXPECT_EQ(romaneioDe(303), "DEF 5678/3/70/3.9");
    EXPECT_EQ(db().scalar("SELECT string_agg(concat_ws(',', sequencial_pedido, ordem_carregamento, "
                          "codigo_rota_visilog), ';' ORDER BY sequencial_pedido) "
                          "FROM norax_ven.retorno_roteirizador_pedido")
                  .toString(),
        "301,2.5,77;302,2,77;303,3.9,77");

    // The snapshot already holds the import above, so each failing reply must leave an earlier
    // run's rows untouched as well as add none of its own.
    const QString antes = estadoDoBanco(db());
    struct Caso {
        const char* pedido;
        const char* mensagem;
    };
    // One case per whole-number field. The message gives the order's and the route's position in
    // the reply, counted from 1, and the value as it was read.
    for (const Caso& c : {
             Caso { "{\"PED_DOC\":301.7,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9}",
                 "A resposta do Visilog não pôde ser importada: PED_DOC de o pedido 1 de a rota 1 (301.7) "
                 "não é um número inteiro." },
             Caso { "{\"PED_DOC\":303,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9.5}",
                 "A resposta do Visilog não pôde ser importada: PED_ROTA de o pedido 1 de a rota 1 (9.5) "
                 "não é um número inteiro." },
         }) {
        const QString json = QStringLiteral("[{\"ROT_PLACA\":\"DEF 5678\",\"ROT_CODROTA\":\"R1\","
                                            "\"ROT_LISTPED\":[%1]}]")
                                 .arg(QString::fromUtf8(c.pedido));
        try {
            importa(json);
            // Reached just when no exception came. It is a non-fatal failure, so the state check
            // below and the next case still run.
            ADD_FAILURE() << "aceitou: " << c.pedido;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(estadoDoBanco(db()), antes) << c.pedido;
    }
}

// The cases share one database without a reset between them, so rows left by one would also show
// up in the counts of those after it.
TEST_F(ImportacaoVisilog, MalformedRepliesFailAndLeaveNothing)
{
    struct Caso {
        const char* nome;
        QString json;
    } casos[] = {
        { "não é JSON", QStringLiteral("<html>erro</html>") },
        { "não é lista", QStringLiteral("{\"ROT_PLACA\":\"ABC\"}") },
        { "rota que não é objeto", QStringLiteral("[1]") },
        { "PED_DOC em texto",
            QStringLiteral("[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R\",\"ROT_LISTPED\":"
                           "[{\"PED_DOC\":\"301\",\"PED_ROTA_SEQ\":1,\"PED_ROTA\":1}]}]") },
        { "falta PED_ROTA depois de uma rota boa",
            '[' + rota("ABC-1234", "R1", { 301 })
                + QStringLiteral(",{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R\","
                                 "\"ROT_LISTPED\":[{\"PED_DOC\":302,\"PED_ROTA_SEQ\":1}]}]") },
    };
    for (const Caso& c : casos) {
        EXPECT_THROW(importa(c.json), Error) << c.nome;
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador"), 0) << c.nome;
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.romaneio"), 0) << c.nome;
        EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador_inconsis"), 0) << c.nome;
    }
}

TEST_F(ImportacaoVisilog, DryRunLeavesNothing)
{
    // Both orders are reported as linked even though the counts below find no romaneio, no linked
    // order and no run: the result describes what a real run would do.
    const ResultadoImportacao r = importa('[' + rota("ABC-1234", "R1", { 301, 302 }) + ']', true);
    EXPECT_TRUE(r.ensaio);
    EXPECT_EQ(r.pedidosVinculados, 2);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.romaneio"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL"), 0);
    EXPECT_EQ(contagem("SELECT count(*) FROM norax_ven.retorno_roteirizador"), 0);
}

// A Visilog run sets eleven columns of the romaneio to 0 itself, so a database whose columns
// have no default (a real ERP's may have none) takes the romaneio just the same. The columns
// the run leaves unwritten stay as the database makes them.
TEST_F(ImportacaoVisilog, RomaneioEscreveAsColunasQueARotaZera)
{
    const QStringList zeradas { "vale", "sobra", "em_expedicao", "impresso_faturamento", "impresso_estoque",
        "nao_possui_bo", "nao_possui_cheque", "pagar_descarga", "pagar_entrega", "despesa_adicional_frete",
        "expedicao_palm" };
    // With the default gone, a column the INSERT left out would become NULL, or be refused where
    // NULL is not allowed, instead of quietly getting its 0.
    for (const QString& coluna : zeradas)
        db().exec(QStringLiteral("ALTER TABLE norax_ven.romaneio ALTER COLUMN %1 DROP DEFAULT").arg(coluna));
    db().exec("UPDATE norax_ven.parametros SET frete_padrao = '' WHERE codigo_empresa = 3");
    const ResultadoImportacao r = importa('[' + rota("DEF 5678", "R1", { 301 }) + ']');
    ASSERT_GT(r.resultado, 0);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT %1 FROM norax_ven.romaneio").arg(zeradas.join(" + "))).toInt(), 0);
    // concat_ws skips NULL arguments, so a NULL frete would vanish and shift the fields after it;
    // coalesce keeps its place as 'nulo'. The last two items compare inside SQL and print as t,
    // since the session user and the run's id differ from one run to another.
    EXPECT_EQ(
        db().scalar("SELECT concat_ws('|', tipo_transporte, exportacao, expedido, liberado, valor_frete,"
                    " local_expedicao, possui_romaneio_transbordo, '[' || codigo_modalidade_frete || ']',"
                    " coalesce(frete, 'nulo'), km_inicial, km_final, placa_veiculo, codigo_veiculo,"
                    " usuario_visto = session_user, id_retorno_roteirizador = :id)"
                    " FROM norax_ven.romaneio",
                { { "id", r.idRetorno } })
            .toString(),
        "TE|0|0|1|0.00|L|0|[]|nulo|0|0|DEF 5678|3|t|t");
}
