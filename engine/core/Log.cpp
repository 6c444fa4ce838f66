/*
 * Sends each line to one process-wide sink, or to stderr while that sink is empty. One mutex
 * covers both writing and swapping, so a swap waits for a line another thread is writing.
 * LogCapture installs a sink of its own, collects lines under a second mutex and restores the
 * previous sink at its end, so nested captures must end in the reverse order of their start.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace nock {
namespace {

// Recursive because the sink runs with the lock held and may log or swap sinks itself; a plain
// mutex would deadlock there.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void logLine(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (LogSink& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture(bool passThrough) : state_(std::make_unique<State>()) {
    State* st = state_.get();
    // The previous sink is read before the new one is installed, so passing through is safe.
    auto prev = std::make_shared<LogSink>();
    previous_ = setLogSink([st, prev, passThrough](std::string_view line) {
        {
            std::lock_guard lock(st->mutex);
            st->lines.emplace_back(line);
        }
        if (passThrough) {
            if (*prev)
                (*prev)(line);
            else
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
    });
    *prev = previous_;
}

LogCapture::~LogCapture() {
    // Done before state_ is freed, since the installed sink holds a raw pointer to it.
    setLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace nock
