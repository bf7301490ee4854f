// The database layer against a real server: binding, types, nulls, transactions,
// savepoints, adopted connections.
#include "common/Error.h"
#include "support/TestDatabase.h"

#include <functional>
#include <libpq-fe.h>
#include <QDate>
#include <QDateTime>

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
        { { "n", 1234.5678 }, { "i", qlonglong(9007199254740993LL) }, { "d", day }, { "ts", moment },
            { "t", QStringLiteral("Ação ç") }, { "b", bytes }, { "nulo", QVariant() }, { "f", true } });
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

// What a user reads is a sentence; the statement and the server's position are technical.
TEST_F(DatabaseTest, ErroDeInstrucaoMostraAMensagemEGuardaOSqlNosDetalhes)
{
    try {
        db().exec("SELECT 1\n  FROM norax.nao_existe N\n  JOIN norax.outra O ON O.id = N.id WHERE N.x = :x",
            { { "x", 1 } });
        FAIL() << "statement on a missing table succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "relation \"norax.nao_existe\" does not exist");
        EXPECT_EQ(e.sqlState(), "42P01");
        EXPECT_TRUE(e.context().contains("LINE 2:")) << e.context().toStdString();
        EXPECT_TRUE(e.context().contains("SQL: SELECT 1 FROM norax.nao_existe")) << e.context().toStdString();
    }
}

TEST(DatabaseConexao, FalhaDeConexaoEmPortuguesComACausaESemASenha)
{
    struct Caso {
        QString conninfo;
        const char* causa;
    };
    const QString segredo = QStringLiteral("s3gr3d0-muito-secreto");
    const Caso casos[] = {
        { QStringLiteral("dbname=rot_nao_existe_xyz password=%1").arg(segredo),
            "o banco de dados não existe" },
        { QStringLiteral("host=/nao/existe/sock port=5999 password=%1").arg(segredo),
            "o servidor não está aceitando conexões" },
    };
    for (const Caso& c : casos) {
        try {
            Database::open(c.conninfo);
            ADD_FAILURE() << "connected: " << c.conninfo.toStdString();
        } catch (const Error& e) {
            const QString tudo = e.message() + e.context();
            EXPECT_TRUE(e.message().startsWith("Não foi possível conectar ao banco de dados: "))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa))) << e.message().toStdString();
            EXPECT_FALSE(tudo.contains(segredo)) << tudo.toStdString();
            EXPECT_FALSE(tudo.contains("password")) << tudo.toStdString();
        }
    }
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

TEST_F(DatabaseTest, CommitOfAnUndoneTransactionFailsAndWritesNothing)
{
    db().exec("CREATE TABLE c (id int PRIMARY KEY)");
    db().exec("CREATE TABLE d (id int, CONSTRAINT d_um UNIQUE (id) DEFERRABLE INITIALLY DEFERRED)");
    db().exec("INSERT INTO d VALUES (1)");
    struct Caso {
        const char* descricao;
        std::function<void(Database&)> trabalho; // runs in the open transaction
    };
    const auto falhaNoMeio = [](Database& db) {
        db.exec("INSERT INTO c VALUES (:id)", { { "id", 1 } });
        EXPECT_THROW(
            db.exec("INSERT INTO c VALUES (:id)", { { "id", 1 } }), Error); // caught: the run goes on
        EXPECT_TRUE(db.transactionFailed());
    };
    const auto adiada = [](Database& db) {
        db.exec("INSERT INTO c VALUES (2)");
        db.exec("INSERT INTO d VALUES (1)"); // fails only at commit
    };
    const Caso casos[] = {
        { "instrução falhou no meio", falhaNoMeio },
        { "restrição adiada falha no commit", adiada },
    };
    for (const Caso& c : casos) {
        db().begin();
        c.trabalho(db());
        try {
            db().commit();
            ADD_FAILURE() << c.descricao << ": commit reported success";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("A transação foi desfeita pelo servidor: nada foi gravado"))
                << e.message().toStdString();
            EXPECT_FALSE(e.context().isEmpty());
        }
        EXPECT_FALSE(db().inTransaction()) << c.descricao;
        EXPECT_EQ(db().scalar("SELECT count(*) FROM c").toInt(), 0) << c.descricao;
    }

    // through the guard, and through a guard that joined the failed transaction
    {
        Transaction tx(db());
        falhaNoMeio(db());
        {
            Transaction inner(db());
            EXPECT_THROW(inner.commit(), Error);
        }
        EXPECT_TRUE(db().inTransaction()); // the joined guard leaves the end to the owner
        EXPECT_THROW(tx.commit(), Error);
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM c").toInt(), 0);
    // the connection is usable and a sound transaction still commits
    {
        Transaction tx(db());
        db().exec("INSERT INTO c VALUES (:id)", { { "id", 7 } });
        tx.commit();
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM c").toInt(), 1);
}

TEST_F(DatabaseTest, SavepointUndoesOnlyTheToleratedStep)
{
    db().exec("CREATE TABLE p (id int PRIMARY KEY)");
    {
        Transaction tx(db());
        db().exec("INSERT INTO p VALUES (:id)", { { "id", 1 } });
        for (int id : { 2, 1, 3 }) { // inserting 1 again fails; the run tolerates it
            try {
                Savepoint sp(db());
                EXPECT_FALSE(sp.ownsTransaction());
                db().exec("INSERT INTO p VALUES (:id)", { { "id", id * 10 } });
                db().exec("INSERT INTO p VALUES (:id)", { { "id", id } });
                sp.release();
            } catch (const Error& e) {
                EXPECT_EQ(e.sqlState(), "23505");
            }
        }
        EXPECT_FALSE(db().transactionFailed());
        {
            Savepoint desfeito(db());
            db().exec("INSERT INTO p VALUES (:id)", { { "id", 99 } });
            desfeito.rollback();
        }
        // a failure left unhandled under the guard: release refuses and undoes the step
        {
            Savepoint sp(db());
            EXPECT_THROW(db().exec("INSERT INTO p VALUES ('x')"), Error);
            EXPECT_THROW(sp.release(), Error);
        }
        tx.commit();
    }
    const Result r = db().exec("SELECT id FROM p ORDER BY id");
    QList<int> ids;
    for (int i = 0; i < r.rowCount(); ++i)
        ids << r.value(i, 0).toInt();
    EXPECT_EQ(ids, (QList<int> { 1, 2, 3, 20, 30 }));

    // Outside a transaction the guard runs the step in one of its own.
    {
        Savepoint sp(db());
        EXPECT_TRUE(sp.ownsTransaction());
        db().exec("INSERT INTO p VALUES (:id)", { { "id", 40 } });
    } // not released: undone
    EXPECT_FALSE(db().inTransaction());
    {
        Savepoint sp(db());
        db().exec("INSERT INTO p VALUES (:id)", { { "id", 50 } });
        sp.release();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(
        db().scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM p WHERE id >= 40").toString(), "50");
    {
        Savepoint sp(db());
        db().exec("INSERT INTO p VALUES (:id)", { { "id", 60 } });
        EXPECT_THROW(db().exec("INSERT INTO p VALUES (:id)", { { "id", 60 } }), Error);
        EXPECT_THROW(sp.release(), Error); // its commit was undone by the server
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM p WHERE id = 60").toInt(), 0);

    // A guard whose transaction ended under it neither throws nor disturbs the next one.
    {
        db().begin();
        Savepoint sp(db());
        db().rollback();
    }
    EXPECT_FALSE(db().inTransaction());
}

// Lists bind as one array parameter; every text comes back as it went in.
TEST_F(DatabaseTest, ListasComoUmParametroDeArray)
{
    const QStringList textos { "simples", "com \"aspas\"", "barra \\ invertida", "vírgula, e {chaves}", "" };
    const Result r
        = db().exec("SELECT t FROM unnest(CAST(:textos AS text[])) WITH ORDINALITY AS x(t, n) ORDER BY n",
            { { "textos", arrayLiteral(textos) } });
    QStringList lidos;
    for (int i = 0; i < r.rowCount(); ++i)
        lidos << r.value(i, 0).toString();
    EXPECT_EQ(lidos, textos);
    EXPECT_EQ(db().scalar("SELECT sum(n) FROM unnest(CAST(:n AS bigint[])) n",
                      { { "n", arrayLiteral(QList<qlonglong> { 9000000001LL, -1, 0 }) } })
                  .toLongLong(),
        9000000000LL);
}
