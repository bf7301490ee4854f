#pragma once
// Statements that do not depend on each other's results, sent to the server together
// in one round trip (libpq's pipeline mode) instead of one round trip each. For
// statements that read or change data; transaction control does not belong in a batch.
//
// What a failure leaves behind is what running the statements one after another and
// stopping at the first error would leave:
// - No transaction open: the statements before the failing one are kept (committed),
//   the failing one and those after it are not applied, and rot::Error names the
//   failing one. The batch runs as one transaction; when statement k fails it is
//   undone and statements 0..k-1 are sent once more and committed. So a statement
//   must do the same when run again: draw keys beforehand and bind them, rather than
//   calling nextval() inside the statement (a value drawn by the undone run is lost).
// - A transaction open: the batch runs inside it; at the first failure the server
//   skips the rest, the transaction is left failed and the error is thrown. The
//   caller decides (roll back, or go back to a Savepoint).
// Statements with parameters run prepared, from the connection's cache.
#include "common/db/Database.h"
#include "common/db/Statement.h"

#include <memory>
#include <vector>

namespace rot
{

class Batch
{
public:
    explicit Batch(Database& db);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Binds the values now: a placeholder without a value throws here.
    void add(const QString& sql, const Params& params = {});
    int size() const { return int(statements_.size()); }
    bool empty() const { return statements_.empty(); }

    // Runs every statement added and returns their results in order; the batch ends
    // empty either way. On failure throws rot::Error with the server's message and
    // SQLSTATE, its context naming the statement ("instrução 3 de 500 do lote: …").
    std::vector<Result> run();

private:
    struct Outcome;
    Outcome send(std::size_t end, const std::vector<QByteArray>& names);

    Database& db_;
    std::vector<std::unique_ptr<BoundStatement>> statements_;
};

} // namespace rot
