/*
 * Drives many accounts against a running server from several threads, then compares the stored
 * coins with what was sent and answered. Every account belongs to one thread, which raises its
 * coins by one per save and notes the number in sent_ before the request and in acked_ after a
 * 200. check() rewrites both counters, so it belongs after stop() has joined the threads.
 */
#include "tests/server/SaveLedger.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/server/HttpProbe.h"
#include "tests/server/RequestBodies.h"

namespace nock::testing {

int storedCoins(server::Storage& db, const std::string& uid) {
    const auto row = db.findPlayer(uid);
    if (!row || row->gameinfo.empty()) return -1;
    return nlohmann::json::parse(row->gameinfo)["iCoin"].get<int>();
}

SaveLedger::SaveLedger(int accounts, int threads)
    : accounts_(accounts),
      threads_(threads),
      acked_(static_cast<size_t>(accounts)),
      sent_(static_cast<size_t>(accounts)) {}

SaveLedger::~SaveLedger() {
    stop();
}

void SaveLedger::start(const std::function<int()>& port, bool keepTrying) {
    // Joins the threads of an earlier run before the flag is cleared; the other way round they
    // could miss the stop.
    stop();
    stop_ = false;
    for (int t = 0; t < threads_; ++t)
        workers_.emplace_back([this, t, port, keepTrying] { run(t, port, keepTrying); });
}

void SaveLedger::stop() {
    stop_ = true;
    for (auto& w : workers_) w.join();
    workers_.clear();
}

void SaveLedger::run(int thread, std::function<int()> port, bool keepTrying) {
    std::vector<int> mine;
    for (int a = thread; a < accounts_; a += threads_) mine.push_back(a);
    std::unique_ptr<HttpProbe> probe;
    int probePort = 0;
    // One request through the server port() names now (a connection kept per server in turn);
    // a new connection after any failure.
    const auto ask = [&](const std::string& request) {
        // Asked once per request and kept, because the callback may name another server on each
        // call, as the one in ScaleOut does.
        const int p = port();
        if (!probe || probePort != p) probe = std::make_unique<HttpProbe>(p);
        probePort = p;
        const auto r = probe->exchange(request);
        const bool ok = r && r->status == 200;
        if (!ok || r->header("connection") == "close") probe.reset();
        if (ok) {
            ++answered_;
        } else {
            ++failed_;
        }
        return ok;
    };
    for (int a : mine) {
        while (!ask(postRequest(kLogin, loginBody(uid(a)), bearer(secret(a))))) {
            if (!keepTrying || stop_) return;
        }
    }
    for (size_t i = 0; !stop_; i = (i + 1) % mine.size()) {
        const int a = mine[i];
        const int n = acked_[static_cast<size_t>(a)] + 1;
        // Noted before sending, since a save can be stored while its answer is lost. With 4
        // answered and 5 sent, a stored 4 or 5 passes and a 3 is reported.
        sent_[static_cast<size_t>(a)] = n;
        while (!ask(postRequest(kUpdate, updateBody(uid(a), n), bearer(secret(a))))) {
            if (!keepTrying || stop_) return;
        }
        acked_[static_cast<size_t>(a)] = n;
    }
}

std::string SaveLedger::check(server::Storage& db) {
    std::string lost;
    for (int a = 0; a < accounts_; ++a) {
        const int stored = storedCoins(db, uid(a));
        const int acked = acked_[static_cast<size_t>(a)];
        const int sent = sent_[static_cast<size_t>(a)];
        if (acked == 0 && stored == -1) continue;  // nothing answered, nothing required
        if (stored != acked && stored != sent) {
            lost += uid(a) + ": stored " + std::to_string(stored) + ", answered " + std::to_string(acked) +
                    ", sent " + std::to_string(sent) + "\n";
        }
        // A stored save whose answer was lost counts from here on: answered 4 and stored 5 make
        // both counters 5, and the next run sends 6.
        acked_[static_cast<size_t>(a)] = std::max(acked, stored);
        sent_[static_cast<size_t>(a)] = acked_[static_cast<size_t>(a)].load();
    }
    return lost;
}

}  // namespace nock::testing
