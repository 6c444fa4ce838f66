#pragma once
// Timed input from a text file, for demos, walks through the screens and tests. One action a line:
//
//   # a comment; blank lines are ignored
//   at 1.5 tap 640 360                   press and release at (640, 360)
//   at 2.0 drag 100 500 400 300 0.5      press at (100, 500), move to (400, 300) over 0.5 s, release
//   at 4.0 down 200 200                  the primitives: press, move while pressed, release
//   at 4.2 move 260 240
//   at 4.5 up 260 240
//   at 5.0 key Escape                    a key pressed and let go within the tick (one of
//                                        kScriptKeys); "key Return alt" holds Alt
//   at 5.5 shot menu.png                 saves the frame of this tick as a PNG (path as given)
//   at 6.0 run NAME                      a command the program defines (the game: autoplay-battle)
//   wait NAME 30                         once everything above has been played (drags ended),
//                                        holds the script until the program's condition NAME
//                                        holds; fails the run (exit code 1) after 30 s, 60 s
//                                        when left out ("at T wait ..." begins no earlier than T)
//   at 1.0 tap 640 600                   after a wait, times count from the moment it held
//   at 2.0 quit                          ends the run (exit code 0)
//
// Times are seconds of real time (the virtual clock in headless runs) since the start or since
// the last wait held, so a paused game (time scale 0) does not hold the script, and a screen that
// comes late (a scene load, a server answer) does not shift what follows it. Actions between two
// waits are sorted by time, file order kept for equal times. Points are reference pixels of the
// 1280x720 UI frame, origin top-left, y down, mapped into the main camera's viewport when played.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nock {

struct ScriptAction {
    enum class Kind { Tap, Drag, Down, Move, Up, Key, Shot, Run, Wait, Quit };
    Kind kind = Kind::Tap;
    double at = 0.0;  // seconds since the start of its stretch
    Vec2 from;
    Vec2 to;              // drag only
    double duration = 0;  // drag only
    std::string name;     // key, shot file, command or condition
    bool alt = false;     // key only
    double timeout = 0;   // wait only
    int line = 0;
};

struct PointerScript {
    static constexpr double kDefaultWaitTimeout = 60.0;
    // Sorted by time within each stretch; a Wait ends a stretch, and the next one's times count
    // from the moment it held.
    std::vector<ScriptAction> actions;
    double endTime() const;  // the latest end of an action, counted from the start of its stretch
};

// The keys a script may press, in the order of Input's Key enumeration.
inline constexpr const char* kScriptKeys[] = {"Escape", "Return", "F11", "Left", "Right", "Up",
                                              "Down",   "W",      "A",   "S",    "D",     "Space",
                                              "1",      "2",      "3",   "4",    "R"};

// Null with `error` naming the line and what is wrong.
std::optional<PointerScript> parsePointerScript(const std::string& text, std::string& error);
std::optional<PointerScript> loadPointerScript(const std::string& path, std::string& error);

}  // namespace nock
