#include "game/autoplay/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "game/autoplay/PointerHand.h"
#include "game/battle/Arrow.h"
#include "game/battle/Bezier.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/Character.h"
#include "game/battle/EnemySoldier.h"
#include "game/battle/TheLevel.h"
#include "game/battle/TheSupportManager.h"
#include "game/data/CharacterData.h"

using nock::Vec2;
using KIND = TheEnumManager::KIND_OF_CHARACTER;
using SUPPORT = TheEnumManager::SUPPORT;

namespace autoplay {

namespace {

constexpr float kTick = 1.0f / 60.0f;
// Box2D moves a body by its new velocity each step, so after t seconds an arrow is lower than
// the smooth arc by g * dt * t / 2: it flies as if launched that much slower upwards.
constexpr float kStepDrop = 0.5f * kGravity * kTick;
constexpr int kTicksBeforePress = 10;  // after a release: the archer's 0.3 s pause, less the aiming
constexpr int kMinHoldTicks = 3;
constexpr int kRetryTicks = 5;         // between looks for a shot when there was none
constexpr float kSettled = 0.03f;      // finger drift that still counts as aimed
constexpr float kSoldierClose = 4.5f;  // a soldier this near the archer strikes soon
constexpr float kArcherFirst = 10.0f;  // ranking bonus of the kinds that hurt from afar
constexpr float kMageNext = 5.0f;
constexpr float kArrived = 0.05f;  // a soldier this near its stop has marched up
constexpr float kReach = 0.25f;    // how near the aim point a path must pass
constexpr float kMinFingerReach = 0.8f;
constexpr float kThreatRadius = 0.7f;     // an enemy arrow passing this near the head is coming for it
constexpr float kThreatHorizon = 2.5f;    // seconds ahead an enemy arrow's curve is followed
constexpr float kInterceptMargin = 0.1f;  // meet it at least this long before it arrives
constexpr float kSteepest = 2.75f;        // tan of the steepest launch, 70 degrees
constexpr double kStuckSeconds = 2.0;     // without a shot this long, steeper ones are tried
constexpr float kMissDeg = 1.6f;          // how far off a near miss flies
constexpr float kOwnHeadSafe = 1.2f;      // how near the archer's head a falling arrow may pass
constexpr float kOwnHeadAfter = 0.3f;     // seconds after the launch, once clear of the bow
constexpr float kBounceDanger = 5.0f;     // a bounce this near the archer falls back on it
constexpr float kClashClearance = 0.8f;   // how near an enemy arrow our arrow may pass
constexpr float kOwnHeadGuard = 0.6f;     // half the box kept clear around the archer's own head
constexpr float kHighArcCost = 0.4f;      // seconds of flight a steep arc counts extra: it lands late
// The launch speeds tried for a new shot, fastest (flattest) first.
constexpr float kSpeeds[] = {kMaxStrength, 31.0f, 27.0f, 23.0f, 19.0f, 16.0f, 13.0f, 11.0f, 9.0f};
constexpr float kLongestLob = 2.0f;  // seconds of flight past which a shot is not worth it
// Where a press may land: on the field, clear of the labels above and the buttons below.
constexpr float kPressLeft = -11.3f, kPressRight = 11.3f, kPressBottom = -4.3f, kPressTop = 4.3f;

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * nock::kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int ShotsFor(int points, int damage) {
    return damage > 0 ? (points + damage - 1) / damage : 99;
}

// Where to strike a fighter: the bare head kills outright (a boss's only counts as a body hit),
// a hat or a shield has to be worn down first.
bool AimAtHead(const CharacterBase& f, int damage) {
    const bool hat = f.HAT != nullptr, shield = f.SHIELD != nullptr;
    if (!hat) return !f.IsBoss || shield;
    if (shield) return f.DEFENSE_HAT <= f.DEFENSE_SHIELD;
    return f.DEFENSE_HAT + 1 < ShotsFor(f.CURRENT_HP(), damage);
}

float ShotsToKill(const CharacterBase& f, bool head, int damage) {
    if (head && !f.IsBoss) return static_cast<float>((f.HAT ? f.DEFENSE_HAT : 0) + 1);
    const int guard = head ? (f.HAT ? f.DEFENSE_HAT : 0) : (f.SHIELD ? f.DEFENSE_SHIELD : 0);
    return static_cast<float>(guard + ShotsFor(f.CURRENT_HP(), damage));
}

bool IsMax(float speed) {
    return speed >= kMaxStrength - 1e-3f;
}

}  // namespace

double AutoplayPilot::Now() const {
    return engine_.time().timeAsDouble();
}

float AutoplayPilot::Gaussian() {
    // Box-Muller on the bot's own generator.
    const float u = std::max(rng_.value(), 1e-6f);
    const float v = rng_.value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * 3.14159265f * v);
}

void AutoplayPilot::Reset() {
    tracker_ = EnemyTracker{};
    level_ = nullptr;
    holding_ = false;
    heldTicks_ = 0;
    idleTicks_ = kTicksBeforePress;
    lastShotAt_ = Now();
    shot_.reset();
}

void AutoplayPilot::Pause() {
    hand_.Release();
    holding_ = false;
    shot_.reset();
}

void AutoplayPilot::Track(TheLevel& level) {
    if (level_.get() != &level || tracker_.enemies().size() != level.LIST_ENEMY.size()) {
        level_ = &level;
        tracker_.Reset(level.LIST_ENEMY);
    }
    tracker_.Update(engine_.time().deltaTime());
    for (TrackedEnemy& enemy : tracker_.enemies())
        if (enemy.seen && enemy.noticedAt < 0.0)
            enemy.noticedAt = Now() + rng_.range(skill_.reactionMin, skill_.reactionMax);
}

void AutoplayPilot::Step() {
    TheLevel* level = TheLevel::Instance.get();
    Character* player = Character::Instance.get();
    if (!level || !player || player->isDie()) {
        Pause();
        return;
    }
    Track(*level);
    if (holding_) {
        Aim(*player);
        return;
    }
    ++idleTicks_;
    if (!player->bIntroMovingCompleted) return;
    // An arrow coming for the head is answered at once; anything else waits its turn.
    const std::optional<Threat> threat = IncomingThreat(*player);
    if (!threat && idleTicks_ < kTicksBeforePress) return;
    if (!threat && UseSupports(*player)) return;
    aimError_ = Gaussian() * skill_.aimErrorDeg;
    shot_ = threat ? PlanIntercept(*player, *threat) : std::nullopt;
    if (!shot_) shot_ = PlanShot(*player);
    if (!shot_) {
        // Nothing to shoot at just now; look again a little later.
        idleTicks_ = kTicksBeforePress - kRetryTicks;
        return;
    }
    std::optional<Vec2> press = PressPointFor(shot_->finger, shot_->speed);
    if (!press || !hand_.Press(*press)) return;
    holding_ = true;
    heldTicks_ = 0;
    lastFinger_ = pressPoint_ = *press;
    dragTicks_ = shot_->intercept ? kMinHoldTicks : rng_.range(skill_.dragTicksMin, skill_.dragTicksMax + 1);
}

void AutoplayPilot::Aim(Character& player) {
    ++heldTicks_;
    std::optional<Shot> shot;
    if (const std::optional<Threat> threat = IncomingThreat(player)) {
        shot = PlanIntercept(player, *threat);
        // A threat in the middle of an aim: hurry the finger there.
        if (shot && !(shot_ && shot_->intercept))
            dragTicks_ = std::min(dragTicks_, heldTicks_ + kMinHoldTicks);
    }
    if (!shot && shot_ && shot_->target && shot_->target->inField)
        shot = PlanShotAt(player, *shot_->target, shot_->head, shot_->speed, shot_->high);
    // The target is gone (or out of this press's reach): aim at another from the same press.
    if (!shot && heldTicks_ % kRetryTicks == 0) shot = PlanShot(player);
    // Nothing to aim at: keep the finger down for the next enemy.
    if (!shot) return;
    if (!shot_ || shot->target != shot_->target) heldTicks_ = std::min(heldTicks_, kMinHoldTicks);
    shot_ = shot;
    // The shot goes where the finger was on the last tick it was held, so let go only once the
    // finger already stands where the aim wants it.
    const bool dragged = heldTicks_ > std::max(dragTicks_, kMinHoldTicks);
    if (dragged && (shot->finger - lastFinger_).length() < kSettled && player.bAllowShot &&
        !player.IsFreezeActived) {
        Release(*shot);
        return;
    }
    const float along = std::min(1.0f, static_cast<float>(heldTicks_) / static_cast<float>(dragTicks_));
    lastFinger_ = Vec2::lerp(pressPoint_, shot->finger, along);
    hand_.MoveTo(lastFinger_);
}

void AutoplayPilot::Release(const Shot& shot) {
    lastShotAt_ = Now();
    hand_.Release();
    holding_ = false;
    idleTicks_ = 0;
    if (shot.kills && shot.target)
        shot.target->claimedUntil = Now() + (kReleaseToLaunchTicks + 6) * kTick + shot.flightTime;
    if (shot.intercept) answered_.push_back(shot.intercept);
}

std::vector<AutoplayPilot::Target> AutoplayPilot::RankTargets(Character& player) {
    std::vector<Target> ranked;
    const double now = Now();
    for (TrackedEnemy& enemy : tracker_.enemies()) {
        CharacterBase* f = enemy.fighter.get();
        if (!enemy.inField || !f || enemy.noticedAt < 0.0 || enemy.noticedAt > now) continue;
        Target t;
        t.enemy = &enemy;
        t.head = AimAtHead(*f, player.DAMAGE) && enemy.head;
        t.score = ShotsToKill(*f, t.head, player.DAMAGE);
        t.score += 0.02f * Vec2::distance(f->CURRENT_POS(), player.CURRENT_POS());
        const KIND kind = f->DATA ? f->DATA->eKindOfCharacter : KIND::enemy_archer;
        // An archer's arrow in the head ends the battle, so archers go first, then the mages'
        // blasts. A soldier harms no one until it has marched up, and standing it is a sure shot:
        // it is left to come, and its blows are weathered while the others are dealt with.
        if (kind == KIND::enemy_archer) t.score -= kArcherFirst;
        if (kind == KIND::enemy_magic) t.score -= kMageNext;
        if (kind == KIND::enemy_soldier) {
            const auto* soldier = dynamic_cast<const EnemySoldier*>(f);
            if (soldier && std::abs(f->CURRENT_POS().x - soldier->vTargetPos.x) > kArrived) continue;
            // Like its entrance, its halt is seen a moment late.
            if (enemy.haltSeenAt < 0.0)
                enemy.haltSeenAt = now + rng_.range(skill_.reactionMin, skill_.reactionMax);
            if (enemy.haltSeenAt > now) continue;
        }
        if (enemy.claimedUntil > now) t.score += 100.0f;
        ranked.push_back(t);
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const Target& a, const Target& b) { return a.score < b.score; });
    return ranked;
}

std::optional<AutoplayPilot::Shot> AutoplayPilot::PlanShot(Character& player) {
    std::vector<Target> ranked = RankTargets(player);
    if (ranked.empty()) return std::nullopt;
    const std::vector<Box> obstacles = Obstacles(player);
    const std::vector<MoverAt> movers = EnemyArrowPaths();
    const float delay = static_cast<float>(kReleaseToLaunchTicks + 1) * kTick;
    const bool steepAllowed = Now() - lastShotAt_ > kStuckSeconds;
    // The best-ranked enemy that can be reached: a flat arc if one clears, else a lob; the body
    // when the head cannot be reached.
    for (const Target& t : ranked) {
        for (bool head : {t.head, !t.head}) {
            if (head && !t.enemy->head) continue;
            std::optional<Shot> best;
            float bestCost = std::numeric_limits<float>::max();
            for (bool high : {false, true}) {
                for (float speed : kSpeeds) {
                    std::optional<Shot> shot = PlanShotAt(player, *t.enemy, head, speed, high);
                    if (!shot || shot->flightTime > kLongestLob) continue;
                    // Straight up and down, anything that turns the arrow back drops it on the archer:
                    // only when nothing else has been possible for a while and no enemy arrow flies.
                    if (shot->velocity.y > shot->velocity.x * kSteepest && !(steepAllowed && movers.empty()))
                        continue;
                    // The sooner it lands the less the aim can drift; a lob comes down late.
                    const float cost = shot->flightTime + (high ? kHighArcCost : 0.0f);
                    if (cost >= bestCost) continue;
                    if (!PathClear(shot->from, shot->velocity, shot->meet, kReach, obstacles, kTick, delay,
                                   movers, kClashClearance) ||
                        !MissIsSafe(player, *shot))
                        continue;
                    bestCost = cost;
                    best = shot;
                }
            }
            if (best) return best;
        }
    }
    return std::nullopt;
}

bool AutoplayPilot::MissIsSafe(Character& player, const Shot& shot) {
    // Every arrow this release may send: the aimed one a little off either way, and the others of
    // a fan or a charged pair, which fly lower and higher.
    const float speed = shot.velocity.length();
    const Vec2 d = shot.velocity / speed;
    std::vector<Vec2> arrows = {Rotate(shot.velocity, -kMissDeg), Rotate(shot.velocity, kMissDeg)};
    if (player.eStatusSpecical == Character::STATUS_SPECICAL::_5arrows)
        for (float lift : {-0.2f, -0.1f, 0.1f, 0.2f}) arrows.push_back((d + Vec2{0.0f, lift}) * speed);
    if (player.eStatusSpecical == Character::STATUS_SPECICAL::_supper)
        arrows.push_back((d + Vec2{0.0f, 0.1f}) * speed);
    const Vec2 archer = player.CURRENT_POS();
    const nock::Collider2D* head = OwnHead(player);
    for (const Vec2& v : arrows) {
        // One that comes down on the archer's own head kills it.
        if (head && ClosestApproach(shot.from, v, ColliderCenter(*head), kOwnHeadAfter, kTick) < kOwnHeadSafe)
            return false;
        // A platform just over the archer throws back an arrow that strikes it, onto the archer.
        const std::optional<Vec2> bounce =
            FirstBoxCrossing(shot.from, v, shot.meet.x, tracker_.Obstacles(), kTick);
        if (bounce && bounce->x - archer.x < kBounceDanger && bounce->y > archer.y) return false;
    }
    return true;
}

std::vector<Box> AutoplayPilot::Obstacles(Character& player) {
    // Platforms in the way, and the archer's own head: an arrow that grazes it on the way up kills.
    std::vector<Box> obstacles = tracker_.Obstacles();
    if (const nock::Collider2D* own = OwnHead(player)) {
        const Vec2 c = ColliderCenter(*own);
        obstacles.push_back({c - Vec2{kOwnHeadGuard, kOwnHeadGuard}, c + Vec2{kOwnHeadGuard, kOwnHeadGuard}});
    }
    return obstacles;
}

std::optional<AutoplayPilot::Threat> AutoplayPilot::IncomingThreat(Character& player) {
    const nock::Collider2D* head = OwnHead(player);
    TheLevel* level = level_.get();
    if (!head || !level) return std::nullopt;
    std::erase_if(answered_,
                  [](const nock::Ref<Arrow>& a) { return !a || !a->gameObject().activeInHierarchy(); });
    const Vec2 centre = ColliderCenter(*head);
    std::optional<Threat> first;
    for (const auto& ref : level->LIST_ARROW_IN_GAMEPLAY) {
        Arrow* arrow = ref.get();
        if (!arrow || arrow->IsFireball() || !arrow->OwnerIsEnemy() ||
            !arrow->gameObject().activeInHierarchy())
            continue;
        if (std::find(answered_.begin(), answered_.end(), ref) != answered_.end()) continue;
        const nock::Rigidbody2D* rb = arrow->_thisRigi.get();
        if (rb && rb->bodyType() == nock::RigidbodyType2D::Dynamic) continue;
        const Vec2 a = arrow->vBeginPos, b = arrow->vTargetPos;
        const float high = arrow->fBezierHigh, at = arrow->fTimeBezier, rate = arrow->fSpeedBezier;
        MoverAt path = [a, b, high, at, rate](float t) {
            return Bezier{}.GetBezier(a, b, high, at + rate * t);
        };
        for (float t = 0.0f; t < kThreatHorizon; t += kTick) {
            if ((path(t) - centre).sqrLength() > kThreatRadius * kThreatRadius) continue;
            if (!first || t < first->hitsIn) first = Threat{arrow, path, t};
            break;
        }
    }
    return first;
}

std::optional<AutoplayPilot::Shot> AutoplayPilot::PlanIntercept(Character& player, const Threat& threat) {
    const int ticksToRelease = holding_ ? std::max(1, kMinHoldTicks + 1 - heldTicks_) : kMinHoldTicks + 2;
    const float delay = static_cast<float>(kReleaseToLaunchTicks + ticksToRelease) * kTick;
    const std::vector<Box> obstacles = Obstacles(player);
    const Vec2 archer = player.CURRENT_POS();
    // The earliest point of its curve our arrow reaches no later than it does.
    for (float at = delay + kTick; at < threat.hitsIn - kInterceptMargin; at += kTick) {
        const Vec2 meet = threat.path(at);
        Vec2 from = LaunchPointFor(player, holding_ ? lastFinger_ : archer + Vec2{kFingerReach, 0.0f});
        std::optional<Launch> launch;
        std::optional<Vec2> finger;
        for (int round = 0; round < 2; ++round) {
            launch = SolveFrom(from, meet, {}, 0.0f, kMaxStrength, false);
            if (!launch || launch->direction.x <= 0.0f) break;
            finger = FingerFor(player, Rotate(launch->direction, aimError_), kMaxStrength);
            if (!finger) break;
            from = LaunchPointFor(player, *finger);
        }
        if (!launch || !finger || delay + launch->flightTime > at) continue;
        if (!PathClear(from, launch->direction * kMaxStrength, meet, kReach, obstacles, kTick)) continue;
        Shot shot;
        shot.speed = kMaxStrength;
        shot.finger = *finger;
        shot.from = from;
        shot.velocity = launch->direction * kMaxStrength;
        shot.meet = meet;
        shot.flightTime = launch->flightTime;
        shot.intercept = threat.arrow;
        return shot;
    }
    return std::nullopt;
}

std::vector<MoverAt> AutoplayPilot::EnemyArrowPaths() const {
    // Enemy arrows on their curves: meeting one throws ours straight back at the archer.
    std::vector<MoverAt> movers;
    TheLevel* level = level_.get();
    if (!level) return movers;
    for (const auto& ref : level->LIST_ARROW_IN_GAMEPLAY) {
        Arrow* arrow = ref.get();
        if (!arrow || arrow->IsFireball() || !arrow->OwnerIsEnemy() ||
            !arrow->gameObject().activeInHierarchy())
            continue;
        const nock::Rigidbody2D* rb = arrow->_thisRigi.get();
        if (rb && rb->bodyType() == nock::RigidbodyType2D::Dynamic) continue;  // knocked loose
        const Vec2 a = arrow->vBeginPos, b = arrow->vTargetPos;
        const float high = arrow->fBezierHigh, at = arrow->fTimeBezier, rate = arrow->fSpeedBezier;
        movers.push_back(
            [a, b, high, at, rate](float t) { return Bezier{}.GetBezier(a, b, high, at + rate * t); });
    }
    return movers;
}

std::optional<AutoplayPilot::Shot> AutoplayPilot::PlanShotAt(Character& player, TrackedEnemy& enemy,
                                                             bool head, float speed, bool high) {
    CharacterBase* f = enemy.fighter.get();
    if (!f) return std::nullopt;
    const nock::Collider2D* part = head ? enemy.head.get() : enemy.body.get();
    const Vec2 aimPoint = part ? ColliderCenter(*part) : f->CURRENT_POS();
    // Released on the next tick at the earliest.
    const float delay = static_cast<float>(kReleaseToLaunchTicks + 1) * kTick;
    Vec2 from =
        LaunchPointFor(player, holding_ ? lastFinger_ : player.CURRENT_POS() + Vec2{kFingerReach, 0.0f});
    std::optional<Launch> launch;
    std::optional<Vec2> finger;
    // The bow arm turns with the finger, which moves the launch point; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        launch = SolveFrom(from, aimPoint, enemy.velocity, delay, speed, high);
        if (!launch || launch->direction.x <= 0.0f) return std::nullopt;
        finger = FingerFor(player, Rotate(launch->direction, aimError_), speed);
        if (!finger) return std::nullopt;
        from = LaunchPointFor(player, *finger);
    }
    Shot shot;
    shot.target = &enemy;
    shot.head = head;
    shot.speed = speed;
    shot.high = high;
    shot.finger = *finger;
    shot.from = from;
    shot.velocity = launch->direction * speed;
    shot.meet = aimPoint + enemy.velocity * (delay + launch->flightTime);
    shot.flightTime = launch->flightTime;
    shot.kills = (head && !f->IsBoss && !f->HAT) || (!f->SHIELD && f->CURRENT_HP() <= player.DAMAGE);
    return shot;
}

std::optional<Vec2> AutoplayPilot::FingerFor(const Character& player, Vec2 direction, float speed) const {
    const Vec2 archer = player.CURRENT_POS();
    const Vec2 usual = archer + direction * kFingerReach;
    if (!holding_) return usual;
    // The strongest shot only needs the drag past its clamp.
    float drag = DragForStrength(speed);
    if (IsMax(speed)) {
        if ((usual - pressPoint_).length() >= kMaxDrag + 0.2f) return usual;
        drag = kMaxDrag + 0.3f;
    }
    // |archer + r d - press| = drag, the root nearest the usual reach.
    const Vec2 w = archer - pressPoint_;
    const float b = Vec2::dot(w, direction);
    const float disc = b * b - (w.sqrLength() - drag * drag);
    if (disc < 0.0f) return std::nullopt;
    std::optional<float> best;
    for (float r : {-b - std::sqrt(disc), -b + std::sqrt(disc)})
        if (r >= kMinFingerReach && (!best || std::abs(r - kFingerReach) < std::abs(*best - kFingerReach)))
            best = r;
    if (!best) return std::nullopt;
    return archer + direction * *best;
}

const nock::Collider2D* AutoplayPilot::OwnHead(Character& player) {
    if (ownHeadOf_.get() != &player) {
        ownHeadOf_ = &player;
        ownHead_ = nullptr;
        for (BodyComponent* part : player.gameObject().getComponentsInChildren<BodyComponent>(true))
            if (part->IsHead) ownHead_ = part->_thisCollier2D.get();
    }
    return ownHead_.get();
}

Vec2 AutoplayPilot::LaunchPointFor(const Character& player, Vec2 finger) const {
    const nock::Transform* attack = player.m_tranAttackPoint.get();
    if (!attack) return player.CURRENT_POS();
    const nock::Transform* body = player.m_tranBody.get();
    const Vec2 now = attack->position();
    if (!body || finger.x <= player.CURRENT_POS().x) return now;
    const Vec2 pivot = body->position();
    const Vec2 toFinger = finger - pivot;
    const float want = std::atan2(toFinger.y, toFinger.x) * nock::kRadToDeg;
    return pivot + Rotate(now - pivot, want - body->rotation());
}

std::optional<Launch> AutoplayPilot::SolveFrom(Vec2 from, Vec2 target, Vec2 velocity, float delay,
                                               float speed, bool high) const {
    float smooth = speed;
    std::optional<Launch> launch;
    Vec2 actual;
    for (int round = 0; round < 3; ++round) {
        launch = SolveLeadingLaunch(from, target, velocity, delay, smooth, high);
        if (!launch) return std::nullopt;
        actual = launch->direction * smooth + Vec2{0.0f, kStepDrop};
        smooth *= speed / actual.length();
    }
    launch->direction = actual.normalized();
    launch->speed = speed;
    return launch;
}

std::optional<Vec2> AutoplayPilot::PressPointFor(Vec2 finger, float speed) const {
    const float drag = IsMax(speed) ? kPressDistance : DragForStrength(speed);
    const auto* ui = engine_.service<nock::UiEventSystem>();
    for (float angle : {-10.0f, 10.0f, -30.0f, 30.0f, 50.0f, -50.0f, 70.0f, 90.0f, -90.0f, 130.0f, 180.0f}) {
        const Vec2 p = finger + Rotate({drag, 0.0f}, angle);
        if (p.x < kPressLeft || p.x > kPressRight || p.y < kPressBottom || p.y > kPressTop) continue;
        Vec2 pixel;
        if (!hand_.ToScreen(p, pixel)) return std::nullopt;
        if (ui && ui->raycastUi(pixel)) continue;
        return p;
    }
    return std::nullopt;
}

int AutoplayPilot::EnemyProjectilesInFlight(int& fireballs) const {
    fireballs = 0;
    int total = 0;
    TheLevel* level = level_.get();
    if (!level) return 0;
    for (const auto& ref : level->LIST_ARROW_IN_GAMEPLAY) {
        Arrow* arrow = ref.get();
        if (!arrow || !arrow->gameObject().activeInHierarchy() || !arrow->OwnerIsEnemy()) continue;
        ++total;
        if (arrow->IsFireball()) ++fireballs;
    }
    return total;
}

bool AutoplayPilot::UseSupports(Character& player) {
    TheSupportManager* supports = TheSupportManager::Instance.get();
    if (!supports) return false;
    auto ready = [supports](SUPPORT s) {
        TheSupportManager::UnitSupport* unit = supports->GetUnit(s);
        return unit && unit->IsReady();
    };
    const int inField = tracker_.InField();
    bool boss = false, soldierClose = false;
    for (const TrackedEnemy& enemy : tracker_.enemies()) {
        const CharacterBase* f = enemy.fighter.get();
        if (!enemy.inField || !f) continue;
        boss = boss || f->IsBoss;
        const bool soldier = f->DATA && f->DATA->eKindOfCharacter == KIND::enemy_soldier;
        soldierClose =
            soldierClose || (soldier && f->CURRENT_POS().x - player.CURRENT_POS().x < kSoldierClose);
    }
    int fireballs = 0;
    const int incoming = EnemyProjectilesInFlight(fireballs);

    if (player.FACTOR_HP() < 0.5f && ready(SUPPORT::more_hp)) return TapSupport(SUPPORT::more_hp);
    if (!player.IsShieldSuppportActived && (fireballs >= 2 || incoming >= 3) && ready(SUPPORT::shield))
        return TapSupport(SUPPORT::shield);
    if ((inField >= 4 || boss || (soldierClose && inField >= 2)) && ready(SUPPORT::freeze))
        return TapSupport(SUPPORT::freeze);
    if ((inField >= 3 || boss) && ready(SUPPORT::supper_arrow)) return TapSupport(SUPPORT::supper_arrow);
    return false;
}

bool AutoplayPilot::TapSupport(SUPPORT support) {
    TheSupportManager::UnitSupport* unit = TheSupportManager::Instance->GetUnit(support);
    nock::Button* button = unit ? unit->buActive.get() : nullptr;
    nock::Canvas* canvas = button ? button->gameObject().getComponentInParent<nock::Canvas>() : nullptr;
    if (!canvas) return false;
    const nock::Rect rect = canvas->screenRectOf(button->gameObject());
    if (rect.empty() || !hand_.Tap(rect.center())) return false;
    // The tap's press and release take two ticks; aim after them.
    idleTicks_ = kTicksBeforePress - 3;
    return true;
}

}  // namespace autoplay
