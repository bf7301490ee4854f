#pragma once
// A relay in front of the test server, on a Unix socket of its own, that counts the
// statements its clients send (simple queries and executions of prepared statements) and
// can end the session that is about to send one more than a limit: the server sees its
// client vanish at that point, as after a crash or a killed backend, and keeps only what
// that session had committed. Every connection made through it is counted, in the order
// the statements arrive.
#include "support/db/Soquetes.h"

#include <atomic>
#include <memory>
#include <optional>
#include <QString>
#include <QTemporaryDir>

namespace rot::test
{

class RelayComandos
{
public:
    // `limite`: statements let through before the session that sends the next one is
    // ended; none: only counts. The server is the one PGHOST and PGPORT name (a socket folder).
    explicit RelayComandos(std::optional<int> limite = std::nullopt);
    ~RelayComandos();
    RelayComandos(const RelayComandos&) = delete;
    RelayComandos& operator=(const RelayComandos&) = delete;

    bool ok() const { return escuta_ >= 0; }
    // A libpq connection string to `banco` through the relay.
    QString conninfo(const QString& banco) const;
    // Statements let through so far.
    int comandos() const { return comandos_.load(); }
    // Whether a session was ended at the limit.
    bool cortou() const { return cortou_.load(); }

private:
    void executa();

    std::optional<int> limite_;
    QTemporaryDir pasta_;
    int escuta_ = -1;
    std::atomic<int> comandos_ { 0 };
    std::atomic<bool> cortou_ { false };
    ThreadDoRelay thread_;
};

} // namespace rot::test
