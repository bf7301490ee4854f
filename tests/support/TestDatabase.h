#pragma once
// A fresh database per test, cloned from the template that scripts/test loads with
// the stand-in host schema. Dropped again when the test ends.
#include "common/db/Database.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>
#include <memory>

namespace rot::test
{

class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    QString conninfo() const;
    // Another connection of its own to the same database.
    std::unique_ptr<Database> connect() const;
    // The test's main connection.
    Database& db() { return *db_; }

private:
    QString name_;
    std::unique_ptr<Database> db_;
};

// Base fixture for tests that need the database.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    Database& db() { return testDb_->db(); }
    TestDatabase& testDatabase() { return *testDb_; }

private:
    std::unique_ptr<TestDatabase> testDb_;
};

// Waits up to `prazoMs` for `quantas` sessions of the connection's database to wait on a
// lock (two runs held on the same row by a third connection); the number last seen.
int esperaSessoesEmTrava(Database& observador, int quantas, int prazoMs = 20000);

} // namespace rot::test
