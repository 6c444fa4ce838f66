#pragma once
// Timed pointer input from a text file, for demos and tests. One action a line:
//
//   # a comment; blank lines are ignored
//   at 1.5 tap 640 360                   press and release at (640, 360)
//   at 2.0 drag 100 500 400 300 0.5      press at (100, 500), move to (400, 300) over 0.5 s, release
//   at 4.0 down 200 200                  the primitives: press, move while pressed, release
//   at 4.2 move 260 240
//   at 4.5 up 260 240
//
// Times are seconds of real time since start (the virtual clock in headless runs), so a paused
// game (time scale 0) does not hold the script. Points are reference pixels of the 1280x720 UI
// frame, origin top-left, y down, mapped into the main camera's viewport when they are played.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nock {

struct ScriptAction {
    enum class Kind { Tap, Drag, Down, Move, Up };
    Kind kind = Kind::Tap;
    double at = 0.0;
    Vec2 from;
    Vec2 to;              // drag only
    double duration = 0;  // drag only
    int line = 0;
};

struct PointerScript {
    std::vector<ScriptAction> actions;  // sorted by time, file order kept for equal times
    double endTime() const;             // when the last action has finished
};

// Null with `error` naming the line and what is wrong.
std::optional<PointerScript> parsePointerScript(const std::string& text, std::string& error);
std::optional<PointerScript> loadPointerScript(const std::string& path, std::string& error);

}  // namespace nock
