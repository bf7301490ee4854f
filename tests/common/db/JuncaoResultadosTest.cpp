// Results joined by the client: rows kept or dropped by required and optional links,
// null keys, the first value that is not null, and the keys bound back as arrays.
#include "common/Error.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

namespace
{

QStringList linha(const Result& r, int row)
{
    QStringList valores;
    for (int c = 0; c < r.columnCount(); ++c)
        valores << (r.isNull(row, c) ? QStringLiteral("<null>") : r.value(row, c).toString());
    return valores;
}

} // namespace

TEST_F(DatabaseTest, JuncaoMantemAOrdemDaBaseEDeixaDeForaOQueOObrigatorioNaoAcha)
{
    const Result pedidos = db().exec("SELECT * FROM (VALUES (1, 10::bigint, NULL::bigint, NULL::text, 7),"
                                     " (2, 20, 5, 'nota', 7), (3, 99, NULL, NULL, 7), (4, 10, NULL, '', 8))"
                                     " AS p(pedido, cliente, local, nota, representante)");
    // the customers by (customer, place): a null place is a key of its own
    const Result clientes
        = db().exec("SELECT * FROM (VALUES (10::bigint, NULL::bigint, 'Dez', 'Fantasia dez'),"
                    " (20, 5, 'Vinte no local', NULL), (20, NULL, 'Vinte', NULL),"
                    " (10, NULL, 'Repetido', NULL))"
                    " AS c(cliente, local, nome, fantasia)");
    const Result representantes = db().exec("SELECT 7 AS codigo, 'Sete' AS nome");

    const Result r = Result::junta(pedidos,
        { { clientes, { "cliente", "local" }, { "cliente", "local" }, true },
            { representantes, { "representante" }, { "codigo" }, false } },
        { { "PEDIDO", { { 0, "pedido" } } }, { "NOME", { { 1, "nome" } } },
            { "OBSERVACAO", { { 0, "nota" }, { 1, "fantasia" } } }, { "REPRESENTANTE", { { 2, "nome" } } } });

    ASSERT_EQ(r.columnNames(), QStringList({ "PEDIDO", "NOME", "OBSERVACAO", "REPRESENTANTE" }));
    // order 3's customer is missing: it leaves; order 4's representative is missing: it
    // stays with a null; the first customer row of a repeated key is the one kept
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(linha(r, 0), QStringList({ "1", "Dez", "Fantasia dez", "Sete" }));
    EXPECT_EQ(linha(r, 1), QStringList({ "2", "Vinte no local", "nota", "Sete" }));
    // an empty note is a value, not a null: it is not replaced
    EXPECT_EQ(linha(r, 2), QStringList({ "4", "Dez", "", "<null>" }));
    EXPECT_EQ(r.value(0, "pedido").typeId(), QMetaType::Int);
    EXPECT_THROW(r.value(3, 0), Error);

    // a column or key its source lacks is refused when the join is made
    EXPECT_THROW(Result::junta(pedidos, {}, { { "X", { { 0, "nao_existe" } } } }), Error);
    EXPECT_THROW(Result::junta(pedidos, { { clientes, { "cliente" }, { "nao_existe" }, true } }, {}), Error);
    EXPECT_THROW(Result::junta(pedidos, {}, { { "X", { { 1, "nome" } } } }), Error);
}

TEST_F(DatabaseTest, ChavesDistintasVoltamComoArraysQueOServidorLe)
{
    const Result r
        = db().exec("SELECT * FROM (VALUES (1::bigint, 'a'), (2, 'com \"aspas\", vírgula'), (1, 'a'),"
                    " (NULL, 'barra \\'), (1, NULL)) AS t(n, s)");
    const QStringList arrays = r.distintosComoArrays({ "n", "s" });
    ASSERT_EQ(arrays.size(), 2);
    // read back by the server: the distinct pairs, in order of first appearance
    const Result lidos
        = db().exec("SELECT n, s FROM unnest(CAST(:n AS bigint[]), CAST(:s AS text[])) AS k(n, s)",
            { { "n", arrays[0] }, { "s", arrays[1] } });
    ASSERT_EQ(lidos.rowCount(), 4);
    EXPECT_EQ(linha(lidos, 0), QStringList({ "1", "a" }));
    EXPECT_EQ(linha(lidos, 1), QStringList({ "2", "com \"aspas\", vírgula" }));
    EXPECT_EQ(linha(lidos, 2), QStringList({ "<null>", "barra \\" }));
    EXPECT_EQ(linha(lidos, 3), QStringList({ "1", "<null>" }));

    const QStringList vazios = Result(db().exec("SELECT 1 AS n WHERE false")).distintosComoArrays({ "n" });
    EXPECT_EQ(vazios, QStringList({ "{}" }));
}
