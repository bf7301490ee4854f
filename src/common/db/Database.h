#pragma once
// One PostgreSQL connection: adopted from the host (never closed here) or opened
// by the library itself. Statements use `:name` parameters, always bound.
#include "common/db/Params.h"
#include "common/db/Result.h"

#include <QString>
#include <memory>

struct pg_conn;

namespace rot {

class Database {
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
    void begin();
    void commit();
    void rollback();

private:
    Database(pg_conn* conn, bool owned);
    pg_conn* conn_ = nullptr;
    bool owned_ = false;
};

// Ends what it began: a transaction begun here and not committed is rolled back
// when the guard leaves scope, on every path. Joins an active transaction
// without taking it over.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool ownsTransaction() const { return began_; }

private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
};

// Text a value is bound as. Dates travel as ISO text so the server's date style
// does not matter; binary values are sent in binary form by the caller.
QByteArray parameterText(const QVariant& value);

} // namespace rot
