/*
 * Limits events per key with fixed windows in one mutex-guarded map, and derives the key for a
 * network address. acquire() finds or makes the key's window, restarts it once a minute has
 * passed, then counts or refuses; sweep() runs inside it with the lock already held.
 * addressBucket() keeps no state and serves callers that count by address.
 */
#include "server/RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace nock::server {

RateLimiter::RateLimiter(int perMinute, size_t maxKeys) : perMinute_(perMinute), maxKeys_(maxKeys) {}

void RateLimiter::sweep(int64_t nowMs) {
    lastSweepMs_ = nowMs;
    for (auto it = windows_.begin(); it != windows_.end();) {
        it = nowMs - it->second.startMs >= kWindowMs ? windows_.erase(it) : std::next(it);
    }
}

int RateLimiter::acquire(const std::string& key, int64_t nowMs) {
    if (perMinute_ <= 0) return 0;
    std::lock_guard lock(mutex_);
    if (nowMs - lastSweepMs_ >= kWindowMs) sweep(nowMs);
    auto it = windows_.find(key);
    if (it == windows_.end()) {
        if (windows_.size() >= maxKeys_) sweep(nowMs);
        // Still full: every key is busy this minute, so a new one waits like a busy one would.
        if (windows_.size() >= maxKeys_) return static_cast<int>(kWindowMs / 1000);
        it = windows_.emplace(key, Window{nowMs, 0}).first;
    }
    Window& w = it->second;
    if (nowMs - w.startMs >= kWindowMs) w = Window{nowMs, 0};
    if (w.count >= perMinute_) {
        // Rounded up, so a caller that waits as long as told does not come back early: 1 ms left
        // gives 1, 59001 ms gives 60.
        const int64_t leftMs = w.startMs + kWindowMs - nowMs;
        return static_cast<int>((leftMs + 999) / 1000);
    }
    ++w.count;
    return 0;
}

std::string addressBucket(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    // Text without a colon is IPv4 or no address at all; like IPv6 that does not parse, it becomes
    // its own key.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) {
        return address;
    }
    // An IPv4 client seen through an IPv6 socket (::ffff:a.b.c.d) is still one address.
    static constexpr std::array<unsigned char, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(kMapped.begin(), kMapped.end(), bytes.begin())) {
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) +
               "." + std::to_string(bytes[15]);
    }
    char out[40];
    std::snprintf(out, sizeof out, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return out;
}

}  // namespace nock::server
