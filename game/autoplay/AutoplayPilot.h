#pragma once
// The bot in the battle: picks an enemy, works out the shot with the arrows' own ballistics and
// plays it as a person would, pressing on the field, dragging to aim and letting go; it also
// taps the support buttons when they help.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "game/autoplay/BallisticAim.h"
#include "game/autoplay/EnemyTracker.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Collider2D;
class Engine;
}  // namespace nock

class Arrow;
class Character;
class TheLevel;

namespace autoplay {

class PointerHand;

// How much like a person the bot plays: it notices a new enemy a moment after it appears, moves
// its finger over a few ticks, and its aim wanders a little.
struct PilotSkill {
    float reactionMin = 1.2f;  // seconds from an enemy's appearance to the first aim at it
    float reactionMax = 2.2f;
    float aimErrorDeg = 0.8f;  // spread of the shot's angle (one standard deviation)
    int dragTicksMin = 12;     // from the press until the finger is where the aim wants it
    int dragTicksMax = 22;
};

class AutoplayPilot {
  public:
    // From the decision to let go until the arrow leaves the bow: the release reaches the game on
    // the next tick, the archer shoots 0.1 s later and its arrow appears 0.01 s after that.
    static constexpr int kReleaseToLaunchTicks = 8;
    static constexpr float kFingerReach = 2.5f;    // finger distance from the archer while aiming
    static constexpr float kPressDistance = 8.0f;  // press to finger: past the strongest drag

    // `seed` drives the bot's own draws, apart from the game's.
    AutoplayPilot(nock::Engine& engine, PointerHand& hand, std::uint64_t seed, PilotSkill skill = {})
        : engine_(engine), hand_(hand), rng_(seed), skill_(skill) {}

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
        float speed = kMaxStrength;  // the arrow's launch speed, set by the drag length
        bool high = false;           // the steep arc, that comes down on its target
        nock::Vec2 finger;           // where the finger must be when it lets go
        nock::Vec2 meet;             // where the arrow should meet the target
        nock::Vec2 velocity;         // the arrow's launch velocity
        nock::Vec2 from;             // where it leaves the bow
        float flightTime = 0.0f;
        bool kills = false;          // a head-shot, or the last hit points
        nock::Ref<Arrow> intercept;  // an enemy arrow to knock out of the air instead
    };

    // An enemy arrow whose curve passes through the archer's head.
    struct Threat {
        nock::Ref<Arrow> arrow;
        MoverAt path;
        float hitsIn = 0.0f;  // seconds
    };

    void Track(TheLevel& level);
    // A new shot: the target, and the flattest arc that reaches it past the platforms.
    std::optional<Shot> PlanShot(Character& player);
    // The same target, speed and arc, aimed again for this tick.
    std::optional<Shot> PlanShotAt(Character& player, TrackedEnemy& enemy, bool head, float speed, bool high);
    struct Target {
        TrackedEnemy* enemy = nullptr;
        bool head = false;
        float score = 0.0f;  // lower goes first
    };
    // The enemies worth a shot now, best first.
    std::vector<Target> RankTargets(Character& player);
    std::vector<MoverAt> EnemyArrowPaths() const;
    std::optional<Threat> IncomingThreat(Character& player);
    // A shot that meets the threat's arrow on its way, as early as the bow allows.
    std::optional<Shot> PlanIntercept(Character& player, const Threat& threat);
    std::vector<Box> Obstacles(Character& player);
    bool MissIsSafe(Character& player, const Shot& shot);
    nock::Vec2 LaunchPointFor(const Character& player, nock::Vec2 finger) const;
    const nock::Collider2D* OwnHead(Character& player);
    std::optional<Launch> SolveFrom(nock::Vec2 from, nock::Vec2 target, nock::Vec2 velocity, float delay,
                                    float speed, bool high) const;
    // Where the finger goes for a shot along `direction` at `speed`: on that ray from the archer,
    // at the drag length from the press point while the finger is down.
    std::optional<nock::Vec2> FingerFor(const Character& player, nock::Vec2 direction, float speed) const;
    std::optional<nock::Vec2> PressPointFor(nock::Vec2 finger, float speed) const;
    void Aim(Character& player);
    void Release(const Shot& shot);
    bool UseSupports(Character& player);
    bool TapSupport(TheEnumManager::SUPPORT support);
    int EnemyProjectilesInFlight(int& fireballs) const;
    double Now() const;
    float Gaussian();

    nock::Engine& engine_;
    PointerHand& hand_;
    EnemyTracker tracker_;
    nock::Ref<TheLevel> level_;
    nock::Ref<Character> ownHeadOf_;
    nock::Ref<nock::Collider2D> ownHead_;
    bool holding_ = false;
    int heldTicks_ = 0;
    int idleTicks_ = 0;
    nock::Vec2 lastFinger_;
    nock::Vec2 pressPoint_;
    int dragTicks_ = 1;
    float aimError_ = 0.0f;  // degrees, drawn for each drag
    std::optional<Shot> shot_;
    double lastShotAt_ = 0.0;
    std::vector<nock::Ref<Arrow>> answered_;  // enemy arrows already shot at
    nock::Random rng_;
    PilotSkill skill_;
};

}  // namespace autoplay
