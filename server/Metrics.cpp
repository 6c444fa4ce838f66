/*
 * Collects counts as requests finish and writes them out as text on demand. One mutex guards the
 * maps and the histogram, so a rendering sees them at a single moment; the open-connection gauge
 * is a separate atomic.
 */
#include "server/Metrics.h"

#include <sstream>

namespace nock::server {

void Metrics::countRequest(const std::string& endpoint, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{endpoint, status}];
    // Buckets are cumulative, as Prometheus expects: 0.03 s raises the seven from 0.05 to 5.0,
    // while 7 s raises none and shows only under +Inf, which is count_.
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++buckets_[i];
    }
    ++count_;
    sum_ += seconds;
}

void Metrics::countRefusal(const std::string& limit) {
    std::lock_guard lock(mutex_);
    ++refusals_[limit];
}

uint64_t Metrics::refusals(const std::string& limit) {
    std::lock_guard lock(mutex_);
    // find() rather than [], so that asking about a limit does not create an entry that render()
    // would print.
    const auto it = refusals_.find(limit);
    return it == refusals_.end() ? 0 : it->second;
}

std::string Metrics::render() {
    std::ostringstream out;
    std::lock_guard lock(mutex_);
    out << "# HELP nock_requests_total Requests answered, by endpoint and status.\n"
        << "# TYPE nock_requests_total counter\n";
    // The map is ordered, so lines come out by endpoint and then status.
    for (const auto& [key, n] : requests_) {
        out << "nock_requests_total{endpoint=\"" << key.first << "\",status=\"" << key.second << "\"} " << n
            << '\n';
    }
    out << "# HELP nock_request_duration_seconds Time from a whole request to its answer.\n"
        << "# TYPE nock_request_duration_seconds histogram\n";
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        out << "nock_request_duration_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << buckets_[i] << '\n';
    }
    out << "nock_request_duration_seconds_bucket{le=\"+Inf\"} " << count_ << '\n'
        << "nock_request_duration_seconds_sum " << sum_ << '\n'
        << "nock_request_duration_seconds_count " << count_ << '\n';
    out << "# HELP nock_open_connections Connections open now.\n"
        << "# TYPE nock_open_connections gauge\n"
        << "nock_open_connections " << open_.load() << '\n';
    out << "# HELP nock_refusals_total Requests and connections turned away, by the limit that did it.\n"
        << "# TYPE nock_refusals_total counter\n";
    for (const auto& [limit, n] : refusals_)
        out << "nock_refusals_total{limit=\"" << limit << "\"} " << n << '\n';
    return out.str();
}

}  // namespace nock::server
