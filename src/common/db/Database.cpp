#include "common/db/Database.h"

#include "common/Decimal.h"
#include "common/Error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <libpq-fe.h>
#include <vector>

namespace rot {

namespace {
void quietNotices(void*, const char*) { }

Error resultError(const PGresult* res, pg_conn* conn, const QString& sql)
{
    QString message = res ? QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QString state = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
    return Error(message, sql.simplified().left(200), state);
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
    if (owned_ && conn_)
        PQfinish(conn_);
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
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw Error(message, QStringLiteral("conectar ao banco de dados"), QStringLiteral("08001"));
    }
    PQsetNoticeProcessor(conn, quietNotices, nullptr);
    PQsetClientEncoding(conn, "UTF8");
    return std::unique_ptr<Database>(new Database(conn, true));
}

Result Database::exec(const QString& sql, const Params& params)
{
    const ParsedStatement stmt = parseNamedParameters(sql);
    const size_t count = stmt.names.size();
    std::vector<QByteArray> storage(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    for (size_t i = 0; i < count; ++i) {
        bool found = false;
        const QVariant v = params.value(stmt.names[i], &found);
        if (!found)
            throw Error(QStringLiteral("Parâmetro :%1 sem valor").arg(stmt.names[i]), sql.simplified().left(200));
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::QByteArray) {
            storage[i] = v.toByteArray();
            formats[i] = 1;
        } else {
            storage[i] = parameterText(v);
        }
        values[i] = storage[i].constData();
        lengths[i] = int(storage[i].size());
    }
    const QByteArray text = stmt.sql.toUtf8();
    PGresult* res = PQexecParams(conn_, text.constData(), int(count), nullptr, values.data(), lengths.data(),
                                 formats.data(), 0);
    Result result(res); // frees it on every path
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw resultError(res, conn_, sql);
    return result;
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    const Result r = exec(sql, params);
    return r.rowCount() > 0 && r.columnCount() > 0 ? r.value(0, 0) : QVariant();
}

qlonglong Database::execute(const QString& sql, const Params& params) { return exec(sql, params).affectedRows(); }

bool Database::inTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

void Database::begin()
{
    if (!inTransaction())
        exec(QStringLiteral("BEGIN"));
}

void Database::commit()
{
    if (inTransaction())
        exec(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Database& db)
    : db_(db)
{
    if (!db_.inTransaction()) {
        db_.begin();
        began_ = true;
    }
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
    if (began_ && !done_)
        db_.commit();
    done_ = true;
}

void Transaction::rollback()
{
    if (began_ && !done_)
        db_.rollback();
    done_ = true;
}

} // namespace rot
