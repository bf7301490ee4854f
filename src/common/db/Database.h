#pragma once
// One PostgreSQL connection: adopted from the host (never closed here) or opened
// by the library itself. Statements use `:name` parameters, always bound.
//
// A query or data change with parameters is prepared once per connection and run
// from then on by name (the server infers the parameter types, as for a one-off
// statement); statements without parameters, transaction control, settings and DDL
// run one-off. A prepared statement the server no longer accepts (its tables changed
// shape, SQLSTATE 0A000, or it was deallocated behind our back, 26000) is prepared
// again and run once more when no transaction is open; inside one the error reaches the
// caller (the transaction is already aborted) and the next run prepares it afresh.
#include "common/db/Params.h"
#include "common/db/Result.h"
#include "common/db/StatementCache.h"
#include "common/Error.h"

#include <memory>
#include <QList>
#include <QString>

struct pg_conn;

namespace rot
{

class BoundStatement;

class Database
{
public:
    // Uses the host's open connection; the host keeps ownership.
    static std::unique_ptr<Database> adopt(pg_conn* handle);
    // Opens a connection of its own (libpq connection string or URI; empty uses
    // the PG* environment variables). Throws rot::Error when it cannot connect.
    static std::unique_ptr<Database> open(const QString& conninfo = {});

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Puts another connection under this object (the host synchronised again): whoever
    // holds a reference keeps working, on the new connection. A connection this object
    // opened itself is closed; per-connection state (prepared statements) is dropped.
    void replaceConnection(pg_conn* handle, bool owned);

    pg_conn* handle() const { return conn_; }
    bool ownsConnection() const { return owned_; }

    // Runs one statement and returns its rows. Throws rot::Error with the server's
    // message and SQLSTATE when it fails, or when a placeholder has no value.
    Result exec(const QString& sql, const Params& params = {});
    // First column of the first row; null when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Rows changed by the statement.
    qlonglong execute(const QString& sql, const Params& params = {});

    // Transactions: begin starts one unless one is already active.
    bool inTransaction() const;
    // True when a statement failed in the open transaction: the server ignores
    // everything until it ends, and a commit can only undo it.
    bool transactionFailed() const;
    void begin();
    // Throws rot::Error ("A transação foi desfeita pelo servidor: nada foi gravado")
    // when the server undid the transaction instead (a statement had failed in it, or
    // the commit itself failed); the connection is left without a transaction either way.
    void commit();
    void rollback();

    // Statements prepared on the current connection (for tests and diagnostics).
    qsizetype preparedCount() const { return prepared_.size(); }

private:
    friend class Batch;
    Database(pg_conn* conn, bool owned);
    // The server-side name of a prepared statement, preparing it on first use. Throws
    // rot::Error when the server refuses it; nothing is recorded then.
    QByteArray prepare(const BoundStatement& stmt);
    // Drops a statement the server no longer runs (stale plan or gone).
    void forgetPrepared(const QByteArray& text);
    // Deallocates the statements pushed out of the cache, once no transaction is open
    // (a failing DEALLOCATE must not abort a caller's transaction).
    void deallocatePending();

    pg_conn* conn_ = nullptr;
    bool owned_ = false;
    StatementCache prepared_;
    QList<QByteArray> toDeallocate_;
};

// Ends what it began: a transaction begun here and not committed is rolled back
// when the guard leaves scope, on every path. Joins an active transaction
// without taking it over, unless told to take it over.
class Transaction
{
public:
    // What the guard does with a transaction the connection holds already.
    enum class Open {
        Join, // works inside it and leaves its end to whoever began it
        // makes it its own, committed or rolled back as if begun here: a run on the
        // connection the host shares ends whatever the connection holds
        TakeOver,
    };
    explicit Transaction(Database& db, Open open = Open::Join);
    ~Transaction(); // never throws
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits a transaction begun here (throwing as Database::commit does when the
    // server undid it). A guard that joined another's transaction commits nothing, but
    // still throws when that transaction has failed: its work will not be kept.
    void commit();
    void rollback();
    bool ownsTransaction() const { return began_; }

private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
};

// Marks a point a step may fail back to without losing the rest of the run: for the
// steps a run tolerates (a missing sequence, a toll that cannot be posted). Inside a
// transaction it sets a savepoint of its own name; release() keeps the step's work,
// and leaving scope without release (or rollback()) undoes the step alone, so the
// enclosing transaction stays usable and can still commit.
// Outside a transaction it begins one for the step: release() commits it (throwing as
// Database::commit does), anything else rolls it back. Either way the guarded steps
// are kept or undone together.
class Savepoint
{
public:
    explicit Savepoint(Database& db);
    ~Savepoint(); // never throws
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps the step's work. Throws rot::Error when a statement of the step failed and
    // was not rolled back: the step is undone then, and the enclosing transaction usable.
    void release();
    // Undoes the step's work (nothing when already released or rolled back).
    void rollback();
    bool ownsTransaction() const { return ownTransaction_; }

private:
    Database& db_;
    QString name_;
    bool ownTransaction_ = false;
    bool done_ = false;
};

// A deadlock (SQLSTATE 40P01) or a serialization failure (40001): the server undid the
// whole transaction so that another session could go on; run again, it usually goes
// through.
bool isConcurrencyConflict(const Error& e);

// Runs `run`, which begins and ends its own transaction, and once more when the server
// undid it for a conflict with another session; a second conflict reaches the caller (its
// message in Portuguese, ErrosServidor.h). Within a transaction the caller holds there is
// no second run: that transaction is lost with the conflict. `attempts`, when given, says
// how many runs it took.
template <typename F> auto retryOnConflict(Database& db, F&& run, int* attempts = nullptr) -> decltype(run())
{
    if (attempts)
        *attempts = 1;
    if (db.inTransaction())
        return run();
    try {
        return run();
    } catch (const Error& e) {
        if (!isConcurrencyConflict(e))
            throw;
    }
    if (attempts)
        *attempts = 2;
    return run();
}

// Text a value is bound as. Dates travel as ISO text so the server's date style
// does not matter; binary values are sent in binary form by the caller.
QByteArray parameterText(const QVariant& value);

} // namespace rot
