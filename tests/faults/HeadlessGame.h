#pragma once
// The whole game in this process, headless, as `nock --headless --autoplay --battles N --server
// URL` runs it: the real scenes, the data manager and the autoplay bot, stepped here so a test can
// act between battles, watch how long the network holds a tick, and wait for the last save.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "game/data/GameServerLink.h"

namespace nock {
class Engine;
}
namespace autoplay {
class AutoplayRun;
}
class TheDataManager;

namespace nock::testing {

// Wall time of the HTTP client's poll in each tick, taken by two systems around it.
class PollWatch {
  public:
    explicit PollWatch(Engine& engine);
    ~PollWatch();
    PollWatch(const PollWatch&) = delete;
    PollWatch& operator=(const PollWatch&) = delete;
    double longestMs() const { return longestMs_; }

  private:
    struct Mark : EngineSystem {
        Mark(PollWatch& w, int order, bool end) : watch(w), order_(order), end_(end) {}
        void beforeUpdate() override { end_ ? watch.stop() : watch.start(); }
        int systemOrder() const override { return order_; }
        PollWatch& watch;
        int order_;
        bool end_;
    };
    void start();
    void stop();

    Engine& engine_;
    Mark before_;
    Mark after_;
    double startedMs_ = 0.0;
    double longestMs_ = 0.0;
};

struct GameRunOptions {
    std::filesystem::path dataDir;
    std::string serverUrl;
    int battles = 1;
    std::uint64_t seed = 1;
    // Game time per wall time; 0 runs flat out. A few times real speed lets a fault of a few
    // seconds span battles, as it would for a player.
    double speed = 0.0;
    // Integer preferences set before the first scene (settings a player chose earlier).
    std::vector<std::pair<std::string, int>> intPrefs;
    // Called after each battle's JSON line, with the number of battles played so far.
    std::function<void(int)> afterBattle;
};

class HeadlessGame {
  public:
    explicit HeadlessGame(GameRunOptions options);
    ~HeadlessGame();  // quits: the data manager's last save goes out

    // Steps until the battles are played and no save is in flight or waiting, or until
    // guardSeconds of wall time; true when it got there. Without waitForSaves it stops as soon
    // as the battles are played.
    bool play(double guardSeconds, bool waitForSaves = true);
    // Steps, pausing a little per tick, until done() holds or guardSeconds of wall time.
    bool runUntil(const std::function<bool()>& done, double guardSeconds);
    // Steps for a while of wall time, pausing a little per tick (a game sitting at a popup).
    void idle(double seconds);
    // Ends the run as quitting does.
    void quit();

    int battlesPlayed() const;
    bool saveIdle() const;
    TheDataManager* data() const;
    // The live record's text form, as the next save would send it.
    std::string record() const;
    std::string uid() const;
    double longestPollMs() const { return watch_ ? watch_->longestMs() : 0.0; }
    double longestTickMs() const { return longestTickMs_; }

  private:
    void tick();

    GameRunOptions options_;
    GameServerLink link_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PollWatch> watch_;
    std::unique_ptr<std::ostream> lines_;
    std::unique_ptr<std::streambuf> lineBuffer_;
    autoplay::AutoplayRun* bot_ = nullptr;
    double longestTickMs_ = 0.0;
};

// Resident memory of this process, in KiB.
long residentKiB();
// Bytes the heap holds for live allocations (the sanitizer's allocator when it stands in:
// its quarantine of freed blocks is resident but not in use).
long heapInUseKiB();
// Whether AddressSanitizer's allocator serves this process.
bool underAddressSanitizer();

}  // namespace nock::testing
