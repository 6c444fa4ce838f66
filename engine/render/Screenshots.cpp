/*
 * Holds the screenshots still to be taken and parses the command-line form of a timed one. Timed
 * paths stay sorted, so the front is the next due and the back the last; at-exit paths keep the
 * order they were added in.
 */
#include "engine/render/Screenshots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace nock {

void ScreenshotSchedule::addAt(double seconds, std::string path) {
    Timed t{seconds, std::move(path)};
    // upper_bound lands after equal times, so shots for the same second stay in the order they
    // were added.
    auto pos = std::upper_bound(timed_.begin(), timed_.end(), t.at,
                                [](double v, const Timed& x) { return v < x.at; });
    timed_.insert(pos, std::move(t));
}

void ScreenshotSchedule::addAtExit(std::string path) {
    atExit_.push_back(std::move(path));
}

bool ScreenshotSchedule::anyDue(double now) const {
    // The slack lets a summed clock of 0.9999999999 count as 1.0.
    return !timed_.empty() && timed_.front().at <= now + 1e-9;
}

std::vector<std::string> ScreenshotSchedule::takeDue(double now) {
    std::vector<std::string> out;
    while (anyDue(now)) {
        out.push_back(std::move(timed_.front().path));
        timed_.erase(timed_.begin());
    }
    return out;
}

std::vector<std::string> ScreenshotSchedule::takeAtExit() {
    return std::exchange(atExit_, {});
}

double ScreenshotSchedule::lastTime() const {
    return timed_.empty() ? 0.0 : timed_.back().at;
}

bool parseScreenshotAt(const std::string& value, double& seconds, std::string& path, std::string& error) {
    // Splits at the first colon, so the path may hold more: "2.5:a:b.png" gives 2.5 and "a:b.png".
    auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= value.size()) {
        error = "--screenshot-at wants SECONDS:FILE, got \"" + value + "\"";
        return false;
    }
    std::string num = value.substr(0, colon);
    char* end = nullptr;
    double s = std::strtod(num.c_str(), &end);
    // "2s" stops at the s and fails; "inf" and "nan" parse, but isfinite rejects them.
    if (!end || *end != '\0' || !std::isfinite(s) || s < 0) {
        error = "--screenshot-at: \"" + num + "\" is not a time of 0 seconds or more";
        return false;
    }
    seconds = s;
    path = value.substr(colon + 1);
    return true;
}

}  // namespace nock
