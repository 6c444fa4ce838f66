#pragma once
// The bot in the battle: picks an enemy, works out the shot with the arrows' own ballistics and
// plays it as a person would, pressing on the field, dragging to aim and letting go; it also
// taps the support buttons when they help.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/autoplay/BallisticAim.h"
#include "game/battle/autoplay/EnemyTracker.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Engine;
}

class Character;
class TheLevel;

namespace autoplay {

class PointerHand;

class AutoplayPilot {
public:
    // From the decision to let go until the arrow leaves the bow: the release reaches the game on
    // the next tick, the archer shoots 0.1 s later and its arrow appears 0.01 s after that.
    static constexpr int kReleaseToLaunchTicks = 8;
    static constexpr float kFingerReach = 2.5f;   // finger distance from the archer while aiming
    static constexpr float kPressDistance = 8.0f;  // press to finger: past the strongest drag

    AutoplayPilot(nock::Engine& engine, PointerHand& hand) : engine_(engine), hand_(hand) {}

    // A new battle: forget the last one.
    void Reset();
    // Once a tick while the battle is being played and no popup is open.
    void Step();
    // Lets go of the field (a popup opened, the battle ended).
    void Pause();

private:
    struct Shot {
        TrackedEnemy* target = nullptr;
        bool head = false;
        nock::Vec2 finger;  // where the finger must be when it lets go
        float flightTime = 0.0f;
        bool kills = false;  // a head-shot, or the last hit points
    };

    void Track(TheLevel& level);
    std::optional<Shot> PlanShot(Character& player);
    std::optional<Shot> PlanShotAt(Character& player, TrackedEnemy& enemy, bool head);
    TrackedEnemy* ChooseTarget(Character& player, bool& head);
    nock::Vec2 LaunchPointFor(const Character& player, nock::Vec2 finger) const;
    std::optional<Launch> SolveFrom(nock::Vec2 from, nock::Vec2 target, nock::Vec2 velocity, float delay) const;
    std::optional<nock::Vec2> PressPointFor(nock::Vec2 finger) const;
    void Aim(Character& player);
    void Release(const Shot& shot);
    bool UseSupports(Character& player);
    bool TapSupport(TheEnumManager::SUPPORT support);
    int EnemyProjectilesInFlight(int& fireballs) const;
    double Now() const;

    nock::Engine& engine_;
    PointerHand& hand_;
    EnemyTracker tracker_;
    nock::Ref<TheLevel> level_;
    bool holding_ = false;
    int heldTicks_ = 0;
    int idleTicks_ = 0;
    nock::Vec2 lastFinger_;
    std::optional<Shot> shot_;
};

}  // namespace autoplay
