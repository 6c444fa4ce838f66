#pragma once
// Many accounts saving at once against a nock-server process, with a ledger of what was sent
// and what was answered 200, so a test can tell after a crash whether an answered save was lost.
// Each account has at most one save in flight: the one stored is the last answered or the one
// after it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Storage.h"

namespace nock::testing {

class SaveLedger {
  public:
    SaveLedger(int accounts, int threads);
    ~SaveLedger();

    static std::string uid(int account) { return "ledger-" + std::to_string(account); }
    static std::string secret(int account) { return "secret-" + uid(account); }

    // Logs every account in and saves round-robin through the server chosen for each request.
    // keepTrying=false: a thread ends at its first failure (the server is gone). true: it keeps
    // sending the same save until stop() (the server stays; its database went away).
    void start(const std::function<int()>& port, bool keepTrying);
    void stop();

    long answered() const { return answered_; }
    long failed() const { return failed_; }
    // Checks the stored record of every account against the ledger and carries the ledger on
    // from what is stored; "" when nothing answered was lost, else what was.
    std::string check(server::Storage& db);

  private:
    void run(int thread, std::function<int()> port, bool keepTrying);

    int accounts_;
    int threads_;
    std::vector<std::atomic<int>> acked_;
    std::vector<std::atomic<int>> sent_;
    std::atomic<bool> stop_{false};
    std::atomic<long> answered_{0};
    std::atomic<long> failed_{0};
    std::vector<std::thread> workers_;
};

// The coins of the stored record, -1 when there is none.
int storedCoins(server::Storage& db, const std::string& uid);

}  // namespace nock::testing
