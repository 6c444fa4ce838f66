#pragma once
// The server's counters in the Prometheus text format: requests by endpoint and status, a
// latency histogram, open connections and refusals by the limit that refused them. Labels come
// from fixed sets only, so no request can add a series.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace nock::server {

class Metrics {
  public:
    static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,   0.25,   0.5,   1.0,  2.5,   5.0};

    // endpoint is one of the server's own names ("login", "other", ...).
    void countRequest(const std::string& endpoint, int status, double seconds);
    void countRefusal(const std::string& limit);
    void addOpenConnections(int delta) { open_ += delta; }

    uint64_t refusals(const std::string& limit);
    std::string render();

  private:
    std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, uint64_t> refusals_;
    std::array<uint64_t, kBuckets.size()> buckets_{};
    uint64_t count_ = 0;
    double sum_ = 0;
    std::atomic<int> open_{0};
};

}  // namespace nock::server
