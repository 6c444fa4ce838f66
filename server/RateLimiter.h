#pragma once
// Counts events per key in windows of one minute: a key may have `perMinute` events in the
// minute that starts with its first one. Keys whose window has passed are swept away, and the
// number of keys is bounded, so a flood of new keys cannot grow the table without end.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nock::server {

class RateLimiter {
  public:
    static constexpr int64_t kWindowMs = 60000;

    // perMinute 0 lets everything through.
    explicit RateLimiter(int perMinute, size_t maxKeys = 200000);

    // Counts one event; 0 when it may go on, otherwise the seconds until the key's window ends
    // (the event is not counted then).
    int acquire(const std::string& key, int64_t nowMs);

  private:
    struct Window {
        int64_t startMs = 0;
        int count = 0;
    };
    void sweep(int64_t nowMs);

    const int perMinute_;
    const size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    int64_t lastSweepMs_ = 0;
};

// The key under which an address is counted: the address itself for IPv4, its /64 network for
// IPv6, since one host is handed a whole /64 and could otherwise pick a new address per request.
std::string addressBucket(const std::string& address);

}  // namespace nock::server
