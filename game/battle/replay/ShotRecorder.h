#pragma once
// Keeps the frames of the player's shots in flight and the last one worth a replay: a shot that
// killed, hit a head or clashed with an enemy's projectile. Shots are told apart by a key (the
// arrow), so several can fly at once and share the frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/battle/replay/ReplayFrame.h"

class ShotRecorder {
  public:
    static constexpr int kTailTicks = 45;  // kept after the arrow ends, so the fall is seen
    static constexpr int kMaxTicks = 300;  // a flight never lasts longer (arrows live 3 s)

    using Key = std::uintptr_t;
    // Where the shot's arrow is now; nothing once it has gone.
    using Locate = std::function<std::optional<nock::Vec2>(Key)>;

    // The arrow was released. A shot still running with the same arrow ends here.
    void Begin(Key arrow);
    // The arrow did something worth seeing again.
    void Mark(Key arrow);
    // The arrow's flight ended; its tail starts.
    void End(Key arrow);
    // One tick's frame, for every running shot.
    void Capture(const ReplayFramePtr& frame, const Locate& where);

    bool Recording() const { return !_shots.empty(); }
    bool IsRunning(Key arrow) const;
    // The last finished shot worth a replay, and a count that grows with each new one.
    const std::optional<ReplayClip>& LastClip() const { return _last; }
    std::uint64_t ClipSerial() const { return _serial; }
    void Clear();

  private:
    struct Shot {
        Key arrow = 0;
        ReplayClip clip;
        nock::Vec2 lastFocus;
        bool notable = false;
        bool flying = true;
        int tailLeft = kTailTicks;
    };
    void Finish(Shot& shot);

    std::vector<Shot> _shots;
    std::optional<ReplayClip> _last;
    std::uint64_t _serial = 0;
};
