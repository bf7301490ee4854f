// The database layer against a real server: binding, types, nulls, transactions,
// adopted connections.
#include "common/Error.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <libpq-fe.h>

using namespace rot;
using rot::test::DatabaseTest;

TEST(NamedParameters, PlaceholdersOutsideQuotesCommentsAndCasts)
{
    const ParsedStatement p = parseNamedParameters(
        "SELECT ':nao', \"a:b\", x::text /* :c */ FROM t -- :d\nWHERE a = :A AND b = :b OR a = :a");
    EXPECT_EQ(p.sql.toStdString(),
              "SELECT ':nao', \"a:b\", x::text /* :c */ FROM t -- :d\nWHERE a = $1 AND b = $2 OR a = $1");
    ASSERT_EQ(p.names.size(), 2u);
    EXPECT_EQ(p.names[0], "A");
    EXPECT_EQ(p.names[1], "b");
}

TEST_F(DatabaseTest, ValuesWithQuotesAndSemicolonsAreBoundNotSpliced)
{
    db().exec("CREATE TEMP TABLE t (s text)");
    const QString nasty = "O'Brien'; DROP TABLE t; --";
    db().exec("INSERT INTO t VALUES (:s)", { { "s", nasty } });
    EXPECT_EQ(db().scalar("SELECT s FROM t WHERE s = :s", { { "S", nasty } }).toString(), nasty);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t").toInt(), 1);
}

TEST_F(DatabaseTest, RoundTripsKeepTypesAndNulls)
{
    const QDate day(2026, 2, 28);
    const QDateTime moment(QDate(2026, 12, 15), QTime(13, 45, 7));
    const QByteArray bytes("\x00\x01\xff'\\", 5);
    const Result r = db().exec("SELECT :n::numeric(15,4) AS valor, :i::numeric AS chave, :d::date AS dia,"
                               " :ts::timestamp AS momento, :t::varchar AS texto, :b::bytea AS bytes,"
                               " :nulo::text AS nulo, :f::boolean AS flag",
                               { { "n", 1234.5678 }, { "i", qlonglong(9007199254740993LL) }, { "d", day },
                                 { "ts", moment }, { "t", QStringLiteral("Ação ç") }, { "b", bytes },
                                 { "nulo", QVariant() }, { "f", true } });
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, "VALOR").toString(), "1234.5678");
    EXPECT_EQ(r.value(0, "Chave").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(r.value(0, "dia").toDate(), day);
    EXPECT_EQ(r.value(0, "momento").toDateTime(), moment);
    EXPECT_EQ(r.value(0, "texto").toString(), QStringLiteral("Ação ç"));
    EXPECT_EQ(r.value(0, "bytes").toByteArray(), bytes);
    EXPECT_TRUE(r.value(0, "nulo").isNull());
    EXPECT_TRUE(r.isNull(0, r.columnIndex("NULO")));
    EXPECT_TRUE(r.value(0, "flag").toBool());
    EXPECT_THROW(r.value(0, "inexistente"), Error);
}

TEST_F(DatabaseTest, FailuresCarryMessageAndSqlState)
{
    db().exec("CREATE TEMP TABLE u (id int PRIMARY KEY)");
    db().exec("INSERT INTO u VALUES (1)");
    try {
        db().exec("INSERT INTO u VALUES (:id)", { { "id", 1 } });
        FAIL() << "duplicate key accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().contains("u_pkey")) << e.message().toStdString();
    }
    EXPECT_THROW(db().exec("SELECT :faltando"), Error);
}

TEST_F(DatabaseTest, TransactionGuardRollsBackWhatItDidNotCommit)
{
    db().exec("CREATE TABLE g (id int)");
    {
        Transaction tx(db());
        db().exec("INSERT INTO g VALUES (1)");
        EXPECT_TRUE(db().inTransaction());
    } // left without commit
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM g").toInt(), 0);

    try {
        Transaction tx(db());
        db().exec("INSERT INTO g VALUES (2)");
        db().exec("INSERT INTO g VALUES ('x')"); // fails: the guard must undo row 2
        tx.commit();
    } catch (const Error&) {
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM g").toInt(), 0);

    {
        Transaction tx(db());
        db().exec("INSERT INTO g VALUES (3)");
        tx.commit();
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM g").toInt(), 1);

    // A guard inside an active transaction leaves it to its owner.
    db().begin();
    {
        Transaction inner(db());
        EXPECT_FALSE(inner.ownsTransaction());
    }
    EXPECT_TRUE(db().inTransaction());
    db().rollback();
}

TEST_F(DatabaseTest, AdoptedConnectionIsUsedAndNeverClosed)
{
    PGconn* host = PQconnectdb(testDatabase().conninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    {
        auto adopted = Database::adopt(host);
        EXPECT_FALSE(adopted->ownsConnection());
        adopted->exec("CREATE TEMP TABLE s (v int)");
        adopted->exec("INSERT INTO s VALUES (7)");
    }
    // Still open, still the same session (the temp table lives on).
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    PGresult* r = PQexec(host, "SELECT v FROM s");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "7");
    PQclear(r);
    PQfinish(host);
}
