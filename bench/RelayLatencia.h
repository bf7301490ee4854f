#pragma once
// A loopback TCP relay between the benchmarks (or a batch tool they start) and the
// benchmark server that holds every byte for half a set round-trip time each way, as a
// network between a workstation and the ERP's database would. It counts the round trips
// its clients make (a Sync of the extended protocol or a simple Query each). Bounded: it
// listens on 127.0.0.1 only, takes a few sessions at a time, holds at most a few MiB each
// way per session (it stops reading a side over that), and stops by itself after an hour.
#include "support/db/Soquetes.h"

#include <atomic>
#include <chrono>

namespace rot::bench
{

class RelayLatencia
{
public:
    // `idaEVolta`: the delay one round trip gets (half of it each way). The server is the
    // one PGHOST and PGPORT name (a socket folder).
    explicit RelayLatencia(std::chrono::milliseconds idaEVolta);
    ~RelayLatencia();
    RelayLatencia(const RelayLatencia&) = delete;
    RelayLatencia& operator=(const RelayLatencia&) = delete;

    bool ok() const { return porta_ > 0; }
    // The loopback port it listens on.
    int porta() const { return porta_; }
    // Round trips its clients made so far.
    int idasEVoltas() const { return idasEVoltas_.load(); }

private:
    void executa();

    std::chrono::milliseconds atraso_; // each way
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<int> idasEVoltas_ { 0 };
    test::ThreadDoRelay thread_;
};

} // namespace rot::bench
