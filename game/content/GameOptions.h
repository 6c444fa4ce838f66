#pragma once
// Everything the command line can say, as plain values. Flags that nothing uses yet are still
// parsed and kept, so scripts written today keep working.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotAt {
    double seconds = 0.0;  // real time (the virtual clock in headless runs)
    std::string file;
};

struct GameOptions {
    std::string server;     // --server URL; empty: the embedded server
    std::string dataDir;    // --data-dir DIR; empty: the user's folders
    bool headless = false;  // --headless
    bool autoplay = false;  // --autoplay
    std::string mode;  // --mode campain|nightmare ("campaign" is read as campain); empty: the record's own
    std::optional<int> level;                // --level N
    std::optional<int> battles;              // --battles K
    std::optional<std::uint64_t> seed;       // --seed S
    std::string script;                      // --script FILE
    std::string screenshot;                  // --screenshot FILE
    std::vector<ScreenshotAt> screenshotAt;  // --screenshot-at SECONDS:FILE (repeatable)
    std::optional<double> quitAfter;         // --quit-after SECONDS (real time, virtual when headless)
    bool fullscreen = false;                 // --fullscreen
    bool drawEveryFrame = false;             // --draw-every-frame: a still screen is drawn too
    std::string renderer = "auto";           // --renderer auto|gpu|software
    int windowWidth = 1280;                  // --window WxH
    int windowHeight = 720;
    std::string scene;                   // --scene NAME; empty: the game itself
    std::string preview;                 // --preview NAME: an end screen or ad over the battle
    std::optional<float> adSeconds;      // --ad-seconds S: length of the stand-in videos
    std::optional<float> adLoadSeconds;  // --ad-load-seconds S: their simulated loads
    std::string writeIcon;               // --write-icon FILE: only draw the icon
    int iconSize = 256;                  // --icon-size N: its width and height
    std::string recordReplay;            // --record-replay FILE: the last instant replay, animated
    std::string language;                // --language zh|en, for this run; empty: the stored setting
};

// Fills `out` from the command line. Returns an exit code when the program should stop at once
// (--help and --version print to `out`: 0; a bad command line prints to `err`: non-zero),
// nothing when the game should run.
std::optional<int> parseGameOptions(int argc, const char* const* argv, GameOptions& opts, std::ostream& out,
                                    std::ostream& err);
