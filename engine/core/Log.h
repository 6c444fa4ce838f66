#pragma once
// The process-wide log sink: one line at a time, stderr unless someone (a test) captures it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nock {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line (no trailing newline needed) to the current sink. Safe from any thread.
void logLine(std::string_view line);

// Replaces the sink and returns the previous one; an empty sink means stderr.
LogSink setLogSink(LogSink sink);

// Collects every line logged while it lives (RAII), then puts the previous sink back.
class LogCapture {
  public:
    explicit LogCapture(bool passThrough = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;  // any line containing text
    void clear();

  private:
    struct State;
    std::unique_ptr<State> state_;
    LogSink previous_;
};

}  // namespace nock
