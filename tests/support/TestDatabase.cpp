#include "support/TestDatabase.h"

#include "common/Error.h"

#include <atomic>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace rot::test
{

namespace
{
QString templateName()
{
    const QString name = qEnvironmentVariable("ROT_TEST_TEMPLATE");
    if (name.isEmpty())
        throw Error(QStringLiteral("ROT_TEST_TEMPLATE is not set: run the tests through scripts/test"));
    return name;
}

std::unique_ptr<Database> maintenance()
{
    return Database::open(QStringLiteral("dbname=postgres"));
}

QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}
} // namespace

TestDatabase::TestDatabase()
{
    static std::atomic<int> counter { 0 };
    name_ = QStringLiteral("rot_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // identifiers cannot be bound; both names are made here, never taken from outside
    maintenance()->exec(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(name_), quoted(templateName())));
    db_ = connect();
}

TestDatabase::~TestDatabase()
{
    db_.reset();
    try {
        maintenance()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name_)));
    } catch (const Error&) {
        // the cluster is going away with the run; nothing to clean
    }
}

QString TestDatabase::conninfo() const
{
    return QStringLiteral("dbname=%1").arg(name_);
}

std::unique_ptr<Database> TestDatabase::connect() const
{
    return Database::open(conninfo());
}

void DatabaseTest::SetUp()
{
    try {
        testDb_ = std::make_unique<TestDatabase>();
    } catch (const Error& e) {
        FAIL() << "cannot create the test database: " << e.message().toStdString();
    }
}

void DatabaseTest::TearDown()
{
    testDb_.reset();
}

int esperaSessoesEmTrava(Database& observador, int quantas, int prazoMs)
{
    const QDeadlineTimer prazo(prazoMs);
    int esperando = 0;
    while (!prazo.hasExpired()) {
        // Inside a transaction the server keeps the first look at the sessions: look afresh.
        observador.exec("SELECT pg_stat_clear_snapshot()");
        esperando = observador
                        .scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                " AND wait_event_type = 'Lock'")
                        .toInt();
        if (esperando == quantas)
            break;
        QThread::msleep(20);
    }
    return esperando;
}

} // namespace rot::test
