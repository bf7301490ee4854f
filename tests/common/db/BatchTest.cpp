// Batches of independent statements in one round trip: results in order, and what a
// failure leaves behind with and without the caller's transaction.
#include "common/db/Batch.h"
#include "common/Error.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

namespace
{

class BatchTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec("CREATE TABLE b (id int PRIMARY KEY, nome text NOT NULL)");
    }

    // The ids as another connection sees them (only what was committed).
    QString idsGravados()
    {
        return testDatabase()
            .connect()
            ->scalar("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM b")
            .toString();
    }

    void insere(Batch& lote, QVariant id, QVariant nome = "x")
    {
        lote.add("INSERT INTO b VALUES (:id, :nome)", { { "id", id }, { "nome", nome } });
    }
};

} // namespace

TEST_F(BatchTest, ResultsComeBackInOrder)
{
    Batch lote(db());
    for (int i = 1; i <= 3; ++i)
        lote.add("INSERT INTO b VALUES (:id, :nome) RETURNING id * 10", { { "id", i }, { "nome", "n" } });
    lote.add("SELECT count(*) FROM b"); // one-off, no parameters
    lote.add("SELECT :a::text || :b::text", { { "a", "ab" }, { "B", "c" } }); // prepared
    const std::vector<Result> r = lote.run();
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r[i].value(0, 0).toInt(), (i + 1) * 10);
    EXPECT_EQ(r[3].value(0, 0).toInt(), 3); // sees the rows before it
    EXPECT_EQ(r[4].value(0, 0).toString(), "abc");
    EXPECT_TRUE(lote.empty());
    EXPECT_TRUE(lote.run().empty());
    EXPECT_EQ(idsGravados(), "1,2,3");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_THROW(lote.add("SELECT :faltando"), Error);
}

TEST_F(BatchTest, FailureKeepsTheStatementsBeforeItAndNothingAfter)
{
    struct Caso {
        const char* descricao;
        int falha; // index of the failing statement among 5
        QVariant id; // what it binds
        const char* sql; // its text (null: the common insert)
        const char* sqlState;
        const char* gravados;
    };
    const Caso casos[] = {
        { "chave repetida no meio", 2, 1, nullptr, "23505", "1,2" },
        { "nulo na primeira", 0, QVariant(), nullptr, "23502", "" },
        { "na última", 4, 1, nullptr, "23505", "1,2,3,4" },
        { "tabela inexistente (recusada ao preparar)", 3, 9, "INSERT INTO nao_existe VALUES (:id, :nome)",
            "42P01", "1,2,3" },
    };
    for (const Caso& c : casos) {
        db().exec("DELETE FROM b");
        Batch lote(db());
        for (int i = 0; i < 5; ++i) {
            if (i != c.falha)
                insere(lote, i + 1);
            else if (c.sql)
                lote.add(c.sql, { { "id", c.id }, { "nome", "x" } });
            else
                insere(lote, c.id, c.id.isNull() ? QVariant() : QVariant("x"));
        }
        try {
            lote.run();
            ADD_FAILURE() << c.descricao << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.sqlState(), c.sqlState) << c.descricao;
            EXPECT_TRUE(e.context().startsWith(QStringLiteral("instrução %1 de 5 do lote").arg(c.falha + 1)))
                << c.descricao << ": " << e.context().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_FALSE(db().inTransaction()) << c.descricao;
        EXPECT_EQ(idsGravados(), c.gravados) << c.descricao;
    }
}

TEST_F(BatchTest, InTheCallersTransactionItStopsAndLeavesTheDecisionToTheCaller)
{
    db().exec("INSERT INTO b VALUES (1, 'antes')");
    {
        Transaction tx(db());
        Batch lote(db());
        insere(lote, 2);
        insere(lote, 1); // duplicate
        insere(lote, 3);
        try {
            lote.run();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.sqlState(), "23505");
            EXPECT_TRUE(e.context().startsWith("instrução 2 de 3 do lote")) << e.context().toStdString();
        }
        EXPECT_TRUE(db().transactionFailed());
        EXPECT_THROW(tx.commit(), Error);
    }
    EXPECT_EQ(idsGravados(), "1");

    // a sound batch inside a transaction is kept only when the caller commits
    {
        Transaction tx(db());
        Batch lote(db());
        insere(lote, 2);
        insere(lote, 3);
        lote.run();
        EXPECT_EQ(idsGravados(), "1");
        tx.commit();
    }
    EXPECT_EQ(idsGravados(), "1,2,3");
}

TEST_F(BatchTest, ThousandsOfStatementsInOneBatch)
{
    // more than the socket buffers hold either way: sending must not wait on the answers
    const QString nome(200, QChar(u'n'));
    Batch lote(db());
    for (int i = 1; i <= 20000; ++i)
        lote.add("INSERT INTO b VALUES (:id, :nome) RETURNING nome", { { "id", i }, { "nome", nome } });
    const std::vector<Result> r = lote.run();
    ASSERT_EQ(r.size(), 20000u);
    EXPECT_EQ(r.back().value(0, 0).toString(), nome);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM b").toInt(), 20000);
    EXPECT_EQ(db().preparedCount(), 1);
}
