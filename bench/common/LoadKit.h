#pragma once
// What the server benchmarks share: workers calling an operation back to back for a while, the
// latencies they saw, and percentiles of those.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

struct LoadResult {
    double seconds = 0;
    std::vector<double> latenciesMs;
    int failures = 0;
    double perSecond() const { return static_cast<double>(latenciesMs.size()) / seconds; }
};

// `workers` threads each calling op(worker, n) back to back until `seconds` are up; op answers
// whether the call succeeded.
inline LoadResult runLoad(int workers, double seconds, const std::function<bool(int worker, int n)>& op) {
    using Clock = std::chrono::steady_clock;
    LoadResult result;
    std::mutex mutex;
    std::atomic<bool> go{false};
    const auto start = Clock::now();
    const auto deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            std::vector<double> mine;
            int failed = 0;
            while (!go) std::this_thread::yield();
            for (int n = 0; Clock::now() < deadline; ++n) {
                const auto t0 = Clock::now();
                if (!op(w, n)) ++failed;
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            std::lock_guard lock(mutex);
            result.latenciesMs.insert(result.latenciesMs.end(), mine.begin(), mine.end());
            result.failures += failed;
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

// The p-th fraction (0..1) of the values; 0 for none.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

inline double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

}  // namespace bench
