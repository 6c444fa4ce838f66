#pragma once
// Frames to save as PNG: at given seconds of real time, and when the run ends.
#include <string>
#include <vector>

namespace nock {

class ScreenshotSchedule {
  public:
    void addAt(double seconds, std::string path);
    void addAtExit(std::string path);

    // Paths whose time has come, removed from the schedule, in time order.
    std::vector<std::string> takeDue(double now);
    bool anyDue(double now) const;
    std::vector<std::string> takeAtExit();

    bool empty() const { return timed_.empty() && atExit_.empty(); }
    bool hasTimed() const { return !timed_.empty(); }
    double lastTime() const;  // of the timed ones still waiting; 0 when none

  private:
    struct Timed {
        double at;
        std::string path;
    };
    std::vector<Timed> timed_;  // sorted by time
    std::vector<std::string> atExit_;
};

// "SECONDS:FILE" as given to --screenshot-at. False with `error` for a malformed value.
bool parseScreenshotAt(const std::string& value, double& seconds, std::string& path, std::string& error);

}  // namespace nock
