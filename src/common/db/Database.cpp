#include "common/db/Database.h"

#include "common/db/ErrosServidor.h"
#include "common/db/Statement.h"
#include "common/Decimal.h"
#include "common/Error.h"

#include <libpq-fe.h>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <vector>

namespace rot
{

namespace
{
void quietNotices(void*, const char*) { }

Error resultError(const PGresult* res, pg_conn* conn, const QString& sql)
{
    return erroDaInstrucao(res, conn, sql);
}
} // namespace

QByteArray parameterText(const QVariant& value)
{
    if (ehDecimal(value))
        return value.value<Decimal>().toString().toLatin1(); // every digit, "." as the server reads it
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

Database::Database(pg_conn* conn, bool owned)
    : conn_(conn)
    , owned_(owned)
{
}

Database::~Database()
{
    if (owned_ && conn_) {
        PQfinish(conn_); // the server drops the connection's statements with it
        return;
    }
    // The host's connection lives on: give back what this object prepared on it.
    toDeallocate_ += prepared_.takeAll();
    deallocatePending();
}

void Database::replaceConnection(pg_conn* handle, bool owned)
{
    if (!handle)
        throw Error(QStringLiteral("Conexão do sistema hospedeiro não informada"));
    if (handle == conn_)
        return;
    if (owned_ && conn_)
        PQfinish(conn_);
    conn_ = handle;
    owned_ = owned;
    // prepared statements belong to the old connection
    prepared_.takeAll();
    toDeallocate_.clear();
}

std::unique_ptr<Database> Database::adopt(pg_conn* handle)
{
    if (!handle)
        throw Error(QStringLiteral("Conexão do sistema hospedeiro não informada"));
    return std::unique_ptr<Database>(new Database(handle, false));
}

std::unique_ptr<Database> Database::open(const QString& conninfo)
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const Error erro = erroDeConexao(conn, conninfo);
        PQfinish(conn);
        throw erro;
    }
    PQsetNoticeProcessor(conn, quietNotices, nullptr);
    PQsetClientEncoding(conn, "UTF8");
    return std::unique_ptr<Database>(new Database(conn, true));
}

namespace
{
bool succeeded(const PGresult* res)
{
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

// The server no longer runs this prepared statement as it was prepared.
bool stalePrepared(const PGresult* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    return state && (qstrcmp(state, "0A000") == 0 || qstrcmp(state, "26000") == 0);
}
} // namespace

QByteArray Database::prepare(const BoundStatement& stmt)
{
    QByteArray name = prepared_.find(stmt.text());
    if (!name.isEmpty())
        return name;
    name = StatementCache::newName();
    PGresult* res = PQprepare(conn_, name.constData(), stmt.text().constData(), stmt.count(), nullptr);
    Result result(res);
    // Only a statement the server accepted is recorded (a PREPARE refused in an aborted
    // transaction leaves nothing behind).
    if (!succeeded(res))
        throw resultError(res, conn_, stmt.context());
    const QByteArray evicted = prepared_.insert(stmt.text(), name);
    if (!evicted.isEmpty())
        toDeallocate_.append(evicted);
    return name;
}

void Database::forgetPrepared(const QByteArray& text)
{
    const QByteArray name = prepared_.erase(text);
    if (!name.isEmpty())
        toDeallocate_.append(name);
}

void Database::deallocatePending()
{
    if (toDeallocate_.isEmpty() || !conn_ || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return;
    QByteArray sql;
    for (const QByteArray& name : std::as_const(toDeallocate_))
        sql += "DEALLOCATE " + name + ";";
    toDeallocate_.clear();
    // One implicit transaction; a name already gone stops the rest, which is harmless.
    PQclear(PQexec(conn_, sql.constData()));
}

Result Database::exec(const QString& sql, const Params& params)
{
    const BoundStatement stmt(sql, params);
    const std::vector<const char*> values = stmt.values();
    deallocatePending();
    if (!stmt.preparable()) {
        PGresult* res = PQexecParams(conn_, stmt.text().constData(), stmt.count(), nullptr, values.data(),
            stmt.lengths(), stmt.formats(), 0);
        Result result(res); // frees it on every path
        if (!succeeded(res))
            throw resultError(res, conn_, sql);
        return result;
    }
    for (int attempt = 0;; ++attempt) {
        const QByteArray name = prepare(stmt);
        PGresult* res = PQexecPrepared(
            conn_, name.constData(), stmt.count(), values.data(), stmt.lengths(), stmt.formats(), 0);
        Result result(res);
        if (succeeded(res))
            return result;
        if (stalePrepared(res)) {
            forgetPrepared(stmt.text());
            // outside a transaction nothing was lost: prepare it again and rerun once
            if (attempt == 0 && PQtransactionStatus(conn_) == PQTRANS_IDLE)
                continue;
        }
        throw resultError(res, conn_, sql);
    }
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    const Result r = exec(sql, params);
    return r.rowCount() > 0 && r.columnCount() > 0 ? r.value(0, 0) : QVariant();
}

qlonglong Database::execute(const QString& sql, const Params& params)
{
    return exec(sql, params).affectedRows();
}

bool Database::inTransaction() const
{
    return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

bool Database::transactionFailed() const
{
    return PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

void Database::begin()
{
    if (!inTransaction())
        exec(QStringLiteral("BEGIN"));
}

void Database::commit()
{
    const PGTransactionStatusType before = PQtransactionStatus(conn_);
    if (before == PQTRANS_IDLE)
        return;
    PGresult* res = PQexec(conn_, "COMMIT");
    Result result(res);
    const bool ok = succeeded(res);
    // The server answers COMMIT of a failed transaction with ROLLBACK and no error.
    const bool undone = before == PQTRANS_INERROR || (ok && qstrcmp(PQcmdStatus(res), "ROLLBACK") == 0);
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_UNKNOWN)
        PQclear(PQexec(conn_, "ROLLBACK"));
    if (!ok && PQstatus(conn_) == CONNECTION_BAD)
        throw resultError(res, conn_, QStringLiteral("COMMIT")); // the outcome is unknown
    if (!ok) {
        const Error cause = resultError(res, conn_, QStringLiteral("COMMIT"));
        throw Error(QStringLiteral("A transação foi desfeita pelo servidor: nada foi gravado (%1)")
                        .arg(cause.message()),
            QStringLiteral("COMMIT"), cause.sqlState());
    }
    if (undone)
        throw Error(QStringLiteral("A transação foi desfeita pelo servidor: nada foi gravado"),
            QStringLiteral("COMMIT de uma transação em que uma instrução falhou"), QStringLiteral("25P02"));
    deallocatePending();
}

void Database::rollback()
{
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
    deallocatePending();
}

bool isConcurrencyConflict(const Error& e)
{
    return e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001");
}

Transaction::Transaction(Database& db, Open open)
    : db_(db)
{
    if (!db_.inTransaction())
        db_.begin();
    else if (open == Open::Join)
        return;
    began_ = true;
}

Transaction::~Transaction()
{
    if (began_ && !done_) {
        try {
            db_.rollback();
        } catch (...) {
            // the connection is gone; nothing left to undo
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    if (began_) {
        db_.commit();
    } else if (db_.transactionFailed()) {
        throw Error(QStringLiteral("A transação foi desfeita pelo servidor: nada foi gravado"),
            QStringLiteral("transação em que uma instrução falhou"), QStringLiteral("25P02"));
    }
}

void Transaction::rollback()
{
    if (began_ && !done_)
        db_.rollback();
    done_ = true;
}

} // namespace rot
