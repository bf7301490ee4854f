#include "common/db/Database.h"
#include "common/Error.h"

#include <atomic>

namespace rot
{

namespace
{
QString newSavepointName()
{
    static std::atomic<unsigned long long> next { 0 };
    return QStringLiteral("rot_sp_%1").arg(++next);
}
} // namespace

Savepoint::Savepoint(Database& db)
    : db_(db)
{
    if (!db_.inTransaction()) {
        db_.begin();
        ownTransaction_ = true;
        return;
    }
    name_ = newSavepointName();
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint()
{
    try {
        rollback();
    } catch (...) {
        // the connection is gone, or its transaction ended under us: nothing to undo
    }
}

void Savepoint::release()
{
    if (done_)
        return;
    if (ownTransaction_) {
        done_ = true;
        db_.commit();
        return;
    }
    if (db_.transactionFailed()) {
        rollback();
        throw Error(QStringLiteral("Uma instrução falhou e o passo foi desfeito"),
            QStringLiteral("RELEASE SAVEPOINT ") + name_, QStringLiteral("25P02"));
    }
    done_ = true;
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (ownTransaction_) {
        db_.rollback();
        return;
    }
    // The enclosing transaction may have ended meanwhile; then the savepoint went with it.
    if (!db_.inTransaction())
        return;
    db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

} // namespace rot
