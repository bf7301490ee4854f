#include "common/db/Batch.h"

#include "common/db/ErrosServidor.h"
#include "common/Error.h"

#include <libpq-fe.h>
#include <optional>
#include <poll.h>

namespace rot
{

namespace
{

Error connectionError(PGconn* conn, const QString& what)
{
    return Error(primeiraLinha(QString::fromUtf8(PQerrorMessage(conn))), what, QStringLiteral("08006"));
}

Error statementError(const Error& cause, std::size_t index, std::size_t total, const BoundStatement& stmt)
{
    QString context
        = QStringLiteral("instrução %1 de %2 do lote: %3").arg(index + 1).arg(total).arg(stmt.context());
    if (!cause.context().isEmpty())
        context += u'\n' + cause.context();
    return Error(cause.message(), context, cause.sqlState());
}

Error resultError(const PGresult* res, PGconn* conn)
{
    return erroDaInstrucao(res, conn, {});
}

// Sends what libpq holds; while the server cannot take more, reads what it answered
// so far, so neither side waits on the other.
void flushAll(PGconn* conn)
{
    for (;;) {
        const int pending = PQflush(conn);
        if (pending == 0)
            return;
        if (pending < 0)
            throw connectionError(conn, QStringLiteral("enviar o lote"));
        pollfd fd { PQsocket(conn), POLLIN | POLLOUT, 0 };
        if (poll(&fd, 1, -1) < 0)
            continue;
        if ((fd.revents & POLLIN) && !PQconsumeInput(conn))
            throw connectionError(conn, QStringLiteral("enviar o lote"));
    }
}

// Pipeline mode for one exchange, left on every path; the connection's blocking mode
// is restored.
class Pipeline
{
public:
    explicit Pipeline(PGconn* conn)
        : conn_(conn)
        , wasNonblocking_(PQisnonblocking(conn) == 1)
    {
        if (PQenterPipelineMode(conn_) != 1)
            throw connectionError(conn_, QStringLiteral("iniciar o lote"));
        PQsetnonblocking(conn_, 1);
    }
    ~Pipeline()
    {
        if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) {
            // left early: answer what was sent so libpq can leave pipeline mode
            if (!synced_)
                PQpipelineSync(conn_);
            PQsetnonblocking(conn_, 0);
            PQflush(conn_);
            int idle = 0;
            while (PQstatus(conn_) == CONNECTION_OK && idle < 2) {
                PGresult* r = PQgetResult(conn_);
                if (!r) {
                    ++idle;
                    continue;
                }
                idle = 0;
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync)
                    break;
            }
            PQexitPipelineMode(conn_);
        }
        PQsetnonblocking(conn_, wasNonblocking_ ? 1 : 0);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    void sync()
    {
        if (PQpipelineSync(conn_) != 1)
            throw connectionError(conn_, QStringLiteral("enviar o lote"));
        synced_ = true;
        flushAll(conn_);
        PQsetnonblocking(conn_, 0); // the answers are read waiting
    }
    void exit()
    {
        if (PQexitPipelineMode(conn_) != 1)
            throw connectionError(conn_, QStringLiteral("encerrar o lote"));
    }

private:
    PGconn* conn_;
    bool wasNonblocking_;
    bool synced_ = false;
};

} // namespace

struct Batch::Outcome {
    std::vector<Result> results;
    std::optional<std::size_t> failedAt;
    std::optional<Error> error;
    bool stale = false; // the failure was a prepared statement the server no longer runs
};

Batch::Batch(Database& db)
    : db_(db)
{
}

Batch::~Batch() = default;

void Batch::add(const QString& sql, const Params& params)
{
    statements_.push_back(std::make_unique<BoundStatement>(sql, params));
}

Batch::Outcome Batch::send(std::size_t end, const std::vector<QByteArray>& names)
{
    PGconn* conn = db_.conn_;
    Outcome out;
    out.results.resize(end);
    Pipeline pipeline(conn);
    for (std::size_t i = 0; i < end; ++i) {
        const BoundStatement& stmt = *statements_[i];
        const std::vector<const char*> values = stmt.values();
        const int sent = names[i].isEmpty() ? PQsendQueryParams(conn, stmt.text().constData(), stmt.count(),
                             nullptr, values.data(), stmt.lengths(), stmt.formats(), 0)
                                            : PQsendQueryPrepared(conn, names[i].constData(), stmt.count(),
                                                values.data(), stmt.lengths(), stmt.formats(), 0);
        if (!sent)
            throw connectionError(conn, QStringLiteral("enviar o lote"));
    }
    pipeline.sync();
    for (std::size_t i = 0; i < end; ++i) {
        while (PGresult* res = PQgetResult(conn)) {
            Result holder(res);
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                out.results[i] = holder;
            } else if (status != PGRES_PIPELINE_ABORTED && !out.failedAt) {
                out.failedAt = i;
                out.error = statementError(resultError(res, conn), i, statements_.size(), *statements_[i]);
                const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
                out.stale = !names[i].isEmpty() && state
                    && (qstrcmp(state, "0A000") == 0 || qstrcmp(state, "26000") == 0);
            }
        }
    }
    PGresult* sync = PQgetResult(conn);
    const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced)
        throw connectionError(conn, QStringLiteral("receber as respostas do lote"));
    pipeline.exit();
    return out;
}

std::vector<Result> Batch::run()
{
    struct Empty {
        std::vector<std::unique_ptr<BoundStatement>>& statements;
        ~Empty() { statements.clear(); }
    } empty { statements_ }; // the batch ends empty on every path
    const std::size_t total = statements_.size();
    if (total == 0)
        return {};

    const bool joined = db_.inTransaction();
    if (!joined)
        db_.deallocatePending();

    std::size_t end = total;
    std::optional<Error> failure;
    bool retried = false;
    while (end > 0) {
        // Each distinct text is prepared once, outside the pipeline. One the server refuses
        // is where the batch stops: outside a transaction the ones before it still run.
        std::vector<QByteArray> names(end);
        std::size_t prepared = 0;
        try {
            for (; prepared < end; ++prepared)
                if (statements_[prepared]->preparable())
                    names[prepared] = db_.prepare(*statements_[prepared]);
        } catch (const Error& e) {
            failure = statementError(e, prepared, total, *statements_[prepared]);
            if (joined)
                throw *failure;
            end = prepared;
            continue;
        }
        Outcome outcome = send(end, names);
        if (!outcome.failedAt) {
            if (failure)
                throw *failure;
            return std::move(outcome.results);
        }
        if (outcome.stale) {
            db_.forgetPrepared(statements_[*outcome.failedAt]->text());
            if (!joined && !retried) {
                retried = true; // nothing was kept: prepare it again and send the same again
                continue;
            }
        }
        failure = outcome.error;
        if (joined)
            throw *failure;
        end = *outcome.failedAt;
    }
    throw *failure;
}

} // namespace rot
