// Statements prepared once per connection: what is prepared, what the server holds,
// and the cases where a prepared statement stops being valid.
#include "common/db/Batch.h"
#include "common/db/Statement.h"
#include "common/db/StatementCache.h"
#include "common/Error.h"
#include "support/TestDatabase.h"

#include <libpq-fe.h>

using namespace rot;
using rot::test::DatabaseTest;

namespace
{

// The statements this system prepared on a connection, as the server sees them.
int preparadasNoServidor(Database& db)
{
    return db.scalar("SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'rot\\_stmt\\_%'").toInt();
}

} // namespace

TEST(StatementCache, PushesOutTheLeastRecentlyUsed)
{
    StatementCache cache(2);
    EXPECT_TRUE(cache.insert("a", "n1").isEmpty());
    EXPECT_TRUE(cache.insert("b", "n2").isEmpty());
    EXPECT_EQ(cache.find("a"), "n1"); // a is now the most recent
    EXPECT_EQ(cache.insert("c", "n3"), "n2");
    EXPECT_TRUE(cache.find("b").isEmpty());
    EXPECT_EQ(cache.erase("a"), "n1");
    EXPECT_EQ(cache.size(), 1);
    EXPECT_NE(StatementCache::newName(), StatementCache::newName());
}

TEST(StatementKinds, OnlyQueriesAndDataChangesArePlannable)
{
    for (const char* sql : { "SELECT $1", " \n(SELECT 1) UNION (SELECT $1)",
             "with x as (select $1) select * from x", "-- note\nINSERT INTO t VALUES ($1)",
             "/* a */ update t set a = $1", "DELETE FROM t", "VALUES ($1)" })
        EXPECT_TRUE(isPlannableStatement(sql)) << sql;
    for (const char* sql :
        { "BEGIN", "COMMIT", "ROLLBACK TO SAVEPOINT s", "SAVEPOINT s", "SET search_path = x",
            "CREATE TABLE t (a int)", "DO $$ BEGIN END $$", "CALL p($1)", "", "-- SELECT" })
        EXPECT_FALSE(isPlannableStatement(sql)) << sql;
}

TEST_F(DatabaseTest, EachStatementIsPreparedOncePerConnection)
{
    db().exec("CREATE TABLE v (a int, b text)");
    for (int i = 0; i < 3; ++i) {
        db().exec("INSERT INTO v VALUES (:a, :b)", { { "a", i }, { "b", QString::number(i) } });
        EXPECT_EQ(db().scalar("SELECT b FROM v WHERE a = :a", { { "a", i } }).toString(), QString::number(i));
    }
    // no parameters, transaction control, settings: one-off
    db().exec("SELECT count(*) FROM v");
    db().begin();
    db().exec("SET LOCAL statement_timeout = 0");
    db().commit();
    EXPECT_EQ(db().preparedCount(), 2);
    EXPECT_EQ(preparadasNoServidor(db()), 2);
}

TEST_F(DatabaseTest, PreparedStatementOfAChangedTableIsPreparedAgain)
{
    db().exec("CREATE TABLE w (a int)");
    db().exec("INSERT INTO w VALUES (1)");
    const QString sql = "SELECT * FROM w WHERE a = :a";
    EXPECT_EQ(db().exec(sql, { { "a", 1 } }).columnCount(), 1);

    // outside a transaction the change is absorbed
    db().exec("ALTER TABLE w ADD COLUMN b int");
    EXPECT_EQ(db().exec(sql, { { "a", 1 } }).columnCount(), 2);

    // inside one the transaction is already lost: the error reaches the caller, and
    // the statement works again afterwards
    db().exec("ALTER TABLE w ADD COLUMN c int");
    db().begin();
    try {
        db().exec(sql, { { "a", 1 } });
        ADD_FAILURE() << "stale plan ran";
    } catch (const Error& e) {
        EXPECT_EQ(e.sqlState(), "0A000");
    }
    db().rollback();
    EXPECT_EQ(db().exec(sql, { { "a", 1 } }).columnCount(), 3);

    // the same in a batch
    db().exec("ALTER TABLE w ADD COLUMN d int");
    Batch lote(db());
    lote.add(sql, { { "a", 1 } });
    EXPECT_EQ(lote.run().at(0).columnCount(), 4);

    // deallocated behind this object's back (the host ran DEALLOCATE ALL)
    db().exec("DEALLOCATE ALL");
    EXPECT_EQ(db().exec(sql, { { "a", 1 } }).rowCount(), 1);
    EXPECT_EQ(preparadasNoServidor(db()), 1);
}

TEST_F(DatabaseTest, AbortedTransactionLeavesNoStatementRecordedAsPrepared)
{
    db().exec("CREATE TABLE z (a int PRIMARY KEY)");
    db().begin();
    EXPECT_THROW(db().exec("INSERT INTO z VALUES ('x')"), Error);
    // a statement never seen before, refused because the transaction is aborted
    try {
        db().exec("INSERT INTO z VALUES (:a)", { { "a", 1 } });
        ADD_FAILURE() << "ran in an aborted transaction";
    } catch (const Error& e) {
        EXPECT_EQ(e.sqlState(), "25P02");
    }
    EXPECT_EQ(db().preparedCount(), 0);
    db().rollback();
    db().exec("INSERT INTO z VALUES (:a)", { { "a", 1 } });
    EXPECT_EQ(db().scalar("SELECT count(*) FROM z WHERE a = :a", { { "a", 1 } }).toInt(), 1);
    EXPECT_EQ(preparadasNoServidor(db()), db().preparedCount());
}

TEST_F(DatabaseTest, PreparedStatementsStayBoundedAndAreGivenBack)
{
    PGconn* host = PQconnectdb(testDatabase().conninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    {
        auto adopted = Database::adopt(host);
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(
                adopted->scalar(QStringLiteral("SELECT :v::int + %1").arg(i), { { "v", 1 } }).toInt(), i + 1);
        EXPECT_LE(adopted->preparedCount(), 256);
        adopted->exec("SELECT 1"); // one-off, leaves the count alone
        EXPECT_EQ(adopted->scalar("SELECT :v::int", { { "v", 5 } }).toInt(), 5);
        EXPECT_EQ(preparadasNoServidor(*adopted), adopted->preparedCount());
    }
    // the host's connection gets back what the object prepared on it
    PGresult* r = PQexec(host, "SELECT count(*) FROM pg_prepared_statements");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);

    // another connection under the same object starts with nothing prepared
    auto db = Database::adopt(host);
    db->exec("SELECT :v::int", { { "v", 1 } });
    PGconn* outra = PQconnectdb(testDatabase().conninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(outra), CONNECTION_OK);
    db->replaceConnection(outra, true);
    EXPECT_EQ(db->preparedCount(), 0);
    EXPECT_EQ(db->scalar("SELECT :v::int", { { "v", 2 } }).toInt(), 2);
    EXPECT_EQ(preparadasNoServidor(*db), 1);
    db.reset();
    PQfinish(host);
}
