/*
 * Builds a game inside the test process and drives it one engine step at a time, timing each step
 * and the client's poll within it. The constructor wires link, engine, platform, audio, client,
 * watch and bot before it sets up the game; from then on play, runUntil and idle all advance it
 * through tick. Battle output goes into a stream buffer that counts lines and calls the test back
 * as they are written. The data and event managers are process-wide, so the accessors read
 * whichever data manager exists at that moment.
 */
#include "tests/faults/HeadlessGame.h"

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/content/GameApp.h"
#include "game/content/art/ArtLibrary.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/TheDataManager.h"
#include "tests/common/ResidentMemory.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define NOCK_UNDER_ASAN 1
#else
#define NOCK_UNDER_ASAN 0
#endif

namespace nock::testing {
namespace {

using Clock = std::chrono::steady_clock;

double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Swallows the battle lines and calls back at the end of each.
class LineHook : public std::streambuf {
  public:
    explicit LineHook(std::function<void(int)> hook) : hook_(std::move(hook)) {}

  protected:
    // No put area is set, so each character written to the stream arrives here and no newline
    // waits in a buffer. The hook gets the number of newlines so far and runs inside the write
    // itself.
    int overflow(int c) override {
        if (c == '\n' && hook_) hook_(++lines_);
        // Returning EOF would tell the stream that the write failed, so an EOF argument is
        // answered with 0.
        return c == EOF ? 0 : c;
    }

  private:
    std::function<void(int)> hook_;
    int lines_ = 0;
};

}  // namespace

// Order 9 carries the start mark and order 11 the stop mark, so the measured span is whatever the
// engine runs between the two.
PollWatch::PollWatch(Engine& engine) : engine_(engine), before_(*this, 9, false), after_(*this, 11, true) {
    engine_.addSystem(&before_);
    engine_.addSystem(&after_);
}

PollWatch::~PollWatch() {
    // The engine was handed pointers to members of this object, so they are withdrawn before those
    // members die.
    engine_.removeSystem(&before_);
    engine_.removeSystem(&after_);
}

void PollWatch::start() {
    startedMs_ = nowMs();
}

void PollWatch::stop() {
    longestMs_ = std::max(longestMs_, nowMs() - startedMs_);
}

HeadlessGame::HeadlessGame(GameRunOptions options) : options_(std::move(options)) {
    TheEventManager::ClearAll();
    GameOptions opts;
    opts.headless = true;
    opts.server = options_.serverUrl;
    opts.dataDir = options_.dataDir.string();
    opts.seed = options_.seed;
    link_.open(opts.server, defaultDataFolder(opts.dataDir));
    engine_ = std::make_unique<Engine>(engineConfigFor(opts));
    PlatformOptions platform;
    platform.headless = true;
    platform.requireFont = false;
    std::string error;
    installPlatform(*engine_, platform, error);
    installAudio(*engine_, true);
    art::ensureArtRegistered(engine_->resources());
    // The client first, so the watch has a poll to stand around.
    httpClient(*engine_);
    watch_ = std::make_unique<PollWatch>(*engine_);

    lineBuffer_ = std::make_unique<LineHook>(options_.afterBattle);
    lines_ = std::make_unique<std::ostream>(lineBuffer_.get());
    autoplay::AutoplayOptions bot;
    bot.battles = options_.battles;
    bot.out = lines_.get();
    // The engine has to keep stepping after the last battle, or play could not wait for the final
    // save.
    bot.quitWhenDone = false;
    bot_ = autoplay::InstallAutoplay(*engine_, bot);
    for (const auto& [key, value] : options_.intPrefs) engine_->prefs().setInt(key, value);
    setUpGame(*engine_, opts);
    engine_->flush();
}

HeadlessGame::~HeadlessGame() {
    quit();
}

void HeadlessGame::quit() {
    // The destructor calls quit too, so after an explicit quit the second call finds no engine and
    // does nothing.
    if (!engine_) return;
    // The watch goes first because its destructor still calls into the engine.
    watch_.reset();
    engine_.reset();
    TheEventManager::ClearAll();
}

void HeadlessGame::tick() {
    const double started = nowMs();
    engine_->step();
    const double took = nowMs() - started;
    longestTickMs_ = std::max(longestTickMs_, took);
    if (options_.speed > 0.0) {
        // Speed 1 allows 1000 / 60 = 16.7 ms a tick and speed 4 allows 4.17 ms. A tick that
        // overran its budget is not made up for by later ones, and the sleep is not part of
        // longestTickMs_.
        const double budget = 1000.0 / (60.0 * options_.speed);
        if (took < budget)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(budget - took));
    }
}

bool HeadlessGame::play(double guardSeconds, bool waitForSaves) {
    const auto guard = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(guardSeconds));
    const auto done = [&] { return battlesPlayed() >= options_.battles && (!waitForSaves || saveIdle()); };
    while (!done() && Clock::now() < guard) {
        tick();
        // After the last battle only the saves are left: wait for them without spinning.
        if (battlesPlayed() >= options_.battles) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked again rather than assumed, so a goal reached in the very tick that used up the guard
    // still counts as success.
    return done();
}

bool HeadlessGame::runUntil(const std::function<bool()>& done, double guardSeconds) {
    const auto guard = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(guardSeconds));
    while (!done() && Clock::now() < guard) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void HeadlessGame::idle(double seconds) {
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int HeadlessGame::battlesPlayed() const {
    return bot_ ? bot_->BattlesPlayed() : 0;
}

TheDataManager* HeadlessGame::data() const {
    return TheDataManager::Instance.get();
}

bool HeadlessGame::saveIdle() const {
    const TheDataManager* d = data();
    // Without a data manager this is false, so play keeps waiting instead of taking a missing
    // manager for a finished save.
    return d && !d->saveInFlight() && !d->saveWaiting();
}

std::string HeadlessGame::record() const {
    const TheDataManager* d = data();
    return d ? d->THE_DATA_PLAYER.ToJson() : std::string();
}

std::string HeadlessGame::uid() const {
    const TheDataManager* d = data();
    return d ? d->THE_DATA_PLAYER.uid : std::string();
}

long residentKiB() {
    return residentKiBFrom("/proc/self/status");
}

long heapInUseKiB() {
#if NOCK_UNDER_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    // uordblks counts bytes in use in the malloc arenas and hblkhd those in separately mapped
    // blocks; large allocations would be missed without the second.
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#endif
}

bool underAddressSanitizer() {
    return NOCK_UNDER_ASAN;
}

}  // namespace nock::testing
