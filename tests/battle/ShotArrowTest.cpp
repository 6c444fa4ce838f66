// Arrow flight and hit resolution: lifetime and field bounds, hits by the kind of what was struck,
// the stuck decoration, clashes, shields and platforms, and enemy arrows on their curves.
#include <cmath>
#include <tuple>

#include "ShotScene.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/battle/ArrowDetail.h"
#include "game/battle/Bezier.h"
#include "game/battle/CharacterSorting.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"

namespace shot_test {
namespace {

using nock::RigidbodyType2D;

class ShotArrow : public ShotScene {
  protected:
    void SetUp() override {
        ShotScene::SetUp();
        player = Fighter({-6.57f, -3.66f}, {KIND::character});
    }
    StandIn player;
};

TEST_F(ShotArrow, PlayerArrowIsParkedAfterThreeSecondsAndAnnouncedBothWays) {
    // Straight up and fast: it stays in the field for the whole time.
    Arrow* arrow = PlayerShot(player.fighter, {0.0f, -7.0f}, {0.0f, 49.0f});
    ASSERT_EQ(log->launched.size(), 1u);
    EXPECT_EQ(log->launched[0], arrow);
    EXPECT_TRUE(arrow->_thisRigi->bodyType() == RigidbodyType2D::Dynamic);
    EXPECT_FALSE(arrow->_thisCollider2D->isTrigger());

    Ticks(static_cast<int>(std::round(3.0f / kTick)) - 2);  // an arrow lives 3 s
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_TRUE(log->ended.empty());
    Ticks(3);
    EXPECT_TRUE(Parked(arrow));
    ASSERT_EQ(log->ended.size(), 1u);
    EXPECT_EQ(log->ended[0], arrow);
}

struct BoundsCase {
    const char* name;
    Vec2 start;
    Vec2 impulse;
};

class ShotBounds : public ShotArrow, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ShotBounds, EndsOnTheFrameItLeavesTheField) {
    const BoundsCase c = GetParam();
    Arrow* arrow = PlayerShot(player.fighter, c.start, c.impulse);
    auto inside = [](Vec2 p) { return p.x <= 12.0f && p.x >= -12.0f && p.y >= -7.3f; };
    std::vector<Vec2> seen;  // where it was at the start of each frame it was still flying
    ASSERT_TRUE(TicksUntil([&] {
        if (!arrow->gameObject().activeSelf()) return true;
        seen.push_back(arrow->CURRENT_POS());
        return false;
    }));
    // The physics step carried it out; the very next frame ended it.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FALSE(inside(seen.back())) << seen.back().x << ", " << seen.back().y;
    EXPECT_TRUE(inside(seen[seen.size() - 2]));
    EXPECT_TRUE(Parked(arrow));
    EXPECT_EQ(log->ended.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Edges, ShotBounds,
                         ::testing::Values(BoundsCase{"right", {11.0f, 0.0f}, {20.0f, 0.0f}},
                                           BoundsCase{"left", {-11.0f, 0.0f}, {-20.0f, 0.0f}},
                                           BoundsCase{"bottom", {0.0f, -6.0f}, {0.0f, -20.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotArrow, JustPastAnEdgeEndsAtTheNextFrameJustInsideDoesNot) {
    struct Spot {
        Vec2 at;
        bool ends;
    };
    for (const Spot s : {Spot{{12.01f, 0.0f}, true}, Spot{{0.0f, -7.31f}, true}, Spot{{-12.01f, 0.0f}, true},
                         Spot{{11.99f, 0.0f}, false}, Spot{{0.0f, -7.29f}, false}}) {
        Arrow* arrow = PlayerShot(player.fighter, s.at, {0.0f, 0.0f});
        arrow->_thisRigi->setGravityScale(0.0f);  // holds it still on the spot
        engine.step();
        EXPECT_EQ(!arrow->gameObject().activeSelf(), s.ends) << s.at.x << ", " << s.at.y;
        arrow->Destroy();
    }
}

TEST_F(ShotArrow, FreeFlightPointsAlongTheVelocity) {
    Arrow* arrow = PlayerShot(player.fighter, {-6.0f, -3.0f}, {15.0f, 15.0f});
    for (int i = 0; i < 40; ++i) {
        // Turned in the frame step, by the velocity the physics step then starts from.
        const Vec2 v = arrow->_thisRigi->velocity();
        engine.step();
        const Vec2 up = arrow->transform().up();
        ASSERT_NEAR(up.x, v.normalized().x, 2e-3f) << "tick " << i;
        ASSERT_NEAR(up.y, v.normalized().y, 2e-3f) << "tick " << i;
    }
}

// ---------------------------------------------------------------- hits on fighters

struct HitCase {
    const char* name;
    FighterSpec target;
    bool aimHead;
    const char* posted;  // events, in order
    bool sticks;         // decoration and blood, arrow ended
};

class ShotHits : public ShotArrow, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHits, PostsByTheStruckPartAndWhatTheFighterWears) {
    const HitCase c = GetParam();
    StandIn enemy = Fighter({4.0f, -3.0f}, c.target);
    const Vec2 aim = (c.aimHead ? enemy.head : enemy.body)->transform().position();
    // Level flight straight at the part, starting close.
    Arrow* arrow = PlayerShot(player.fighter, aim - Vec2{1.5f, 0.0f}, {30.0f, 0.0f});
    arrow->_thisRigi->setGravityScale(0.0f);
    ASSERT_TRUE(
        TicksUntil([&] { return !log->hits.empty() || !arrow->bCanCauseDamage || !log->ended.empty(); }, 30));
    Ticks(1);

    EXPECT_EQ(log->kinds(), c.posted);
    for (const auto& h : log->hits) {
        EXPECT_EQ(h.fighter, enemy.fighter);
        EXPECT_EQ(h.arrow, arrow);
    }
    EXPECT_FALSE(arrow->bCanCauseDamage);
    if (c.sticks) {
        EXPECT_TRUE(Parked(arrow));
        GameObject* detail = arrow->objEffectDetail.get();
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->activeSelf());
        EXPECT_EQ(detail->transform().parent(), &(c.aimHead ? enemy.head : enemy.body)->transform());
        ArrowDetail* look = detail->getComponent<ArrowDetail>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->_thisSpriteRenderder->sprite(), arrow->GetSprite());
        EXPECT_EQ(look->_thisSpriteRenderder->sortingOrder(),
                  enemy.fighter->iSortingBand + CharacterSorting::kStuckInBand);
        GameObject* blood = arrow->objEffectBlood.get();
        ASSERT_NE(blood, nullptr);
        EXPECT_TRUE(blood->activeSelf());
        EXPECT_EQ(blood->transform().parent(), detail->transform().parent());
        EXPECT_EQ(blood->transform().localPosition(), Vec2{});
        EXPECT_FLOAT_EQ(arrow->vBloodAngle.y, 90.0f);  // blood from an enemy sprays to the right
    } else {
        // Knocked off: a loose body falling back, no longer turning along its flight.
        EXPECT_TRUE(arrow->gameObject().activeSelf());
        EXPECT_FALSE(arrow->bAllowRotation);
        EXPECT_LT(arrow->_thisRigi->velocity().x, 0.0f);
        EXPECT_FALSE(arrow->objEffectDetail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ShotHits,
    ::testing::Values(HitCase{"bare_head", {KIND::enemy_archer}, true, "headshot", true},
                      HitCase{"bare_body", {KIND::enemy_archer}, false, "body", true},
                      HitCase{"hatted_head", {KIND::enemy_archer, true}, true, "hat", false},
                      HitCase{"hatted_body", {KIND::enemy_archer, true}, false, "body", true},
                      HitCase{"shielded_body", {KIND::enemy_soldier, false, true}, false, "shield", false},
                      HitCase{
                          "shielded_bare_head", {KIND::enemy_soldier, false, true}, true, "headshot", true},
                      HitCase{"boss_bare_head", {KIND::enemy_magic, false, false, true}, true, "body", true},
                      HitCase{"boss_hatted_head", {KIND::enemy_magic, true, false, true}, true, "hat", false},
                      HitCase{"dead_body", {KIND::enemy_archer, false, false, false, 0}, false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotArrow, KnockedOffAHatTheArrowHurtsNothingElse) {
    StandIn hatted = Fighter({4.0f, -3.0f}, {KIND::enemy_archer, true});
    StandIn behind = Fighter({5.2f, -3.0f}, {KIND::enemy_archer});
    (void)behind;
    const Vec2 aim = hatted.head->transform().position();
    Arrow* arrow = PlayerShot(player.fighter, aim - Vec2{1.5f, 0.0f}, {30.0f, 0.0f});
    arrow->_thisRigi->setGravityScale(0.0f);
    // Let it fall back through everything for a while.
    Ticks(40);
    EXPECT_EQ(log->kinds(), "hat");
}

TEST_F(ShotArrow, ArrowOnItsOwnShooterHurtsTheShooter) {
    // Nothing checks who shot it: an arrow that comes down on its archer's head is a head-shot.
    const Vec2 head = player.head->transform().position();
    PlayerShot(player.fighter, head + Vec2{0.0f, 1.0f}, {0.0f, -10.0f});
    ASSERT_TRUE(TicksUntil([&] { return !log->hits.empty(); }, 30));
    EXPECT_EQ(log->kinds(), "headshot");
    EXPECT_EQ(log->hits[0].fighter, player.fighter);
}

TEST_F(ShotArrow, BloodOnThePlayerSpraysTheOtherWay) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    CurveShot(archer.fighter, {6.0f, -1.0f}, player.body->transform().position(), 1.5f);
    ASSERT_TRUE(TicksUntil([&] { return !log->hits.empty(); }, 600));
    EXPECT_EQ(log->kinds(), "body");
    EXPECT_EQ(log->hits[0].fighter, player.fighter);
    EXPECT_FLOAT_EQ(log->hits[0].bloodAngle.y, -90.0f);
}

// ---------------------------------------------------------------- grounds, shields, items

TEST_F(ShotArrow, GroundEndsTheArrowAtOnce) {
    Block(COLLIDER::is_ground, {0.0f, -5.0f}, {30.0f, 2.0f});
    Arrow* arrow = PlayerShot(player.fighter, {0.0f, -2.0f}, {0.0f, -5.0f});
    ASSERT_TRUE(TicksUntil([&] { return !arrow->gameObject().activeSelf(); }, 60));
    EXPECT_TRUE(Parked(arrow));
    EXPECT_EQ(log->ended.size(), 1u);
    EXPECT_TRUE(log->hits.empty());
}

TEST_F(ShotArrow, EnemyPlatformKnocksTheArrowBackWeakly) {
    Block(COLLIDER::is_enemy_ground, {4.0f, 0.0f}, {1.0f, 4.0f});
    Arrow* arrow = PlayerShot(player.fighter, {1.0f, 0.0f}, {25.0f, 0.0f});
    arrow->_thisRigi->setGravityScale(0.0f);
    ASSERT_TRUE(TicksUntil([&] { return !arrow->bAllowRotation; }, 30));
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    const Vec2 v = arrow->_thisRigi->velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_LE(std::abs(v.x), 0.2f * 25.0f + 1e-3f);
}

TEST_F(ShotArrow, DropItemsAreIgnored) {
    Block(COLLIDER::is_drop_item, {3.0f, 0.0f}, {1.0f, 1.0f}, true);
    Arrow* arrow = PlayerShot(player.fighter, {1.0f, 0.0f}, {20.0f, 0.0f});
    arrow->_thisRigi->setGravityScale(0.0f);
    Ticks(20);
    EXPECT_TRUE(arrow->bAllowRotation);
    EXPECT_NEAR(arrow->_thisRigi->velocity().x, 20.0f, 1e-3f);
}

TEST_F(ShotArrow, ThePlayersOwnShieldLetsItsArrowPassForHalfASecond) {
    struct Case {
        float launchedAgo;  // seconds of flight before it meets the shield
        bool bounces;
    };
    for (const Case c : {Case{0.2f, false}, Case{0.45f, false}, Case{0.55f, true}}) {
        // Flies with no gravity, straight right, and meets the shield after `launchedAgo`.
        const float speed = 10.0f;
        const Vec2 start{-8.0f, 2.0f};
        GameObject* shield = Block(COLLIDER::is_player_shield,
                                   start + Vec2{speed * c.launchedAgo + 0.6f, 0.0f}, {0.4f, 3.0f}, true);
        Arrow* arrow = PlayerShot(player.fighter, start, {speed, 0.0f});
        arrow->_thisRigi->setGravityScale(0.0f);
        Ticks(static_cast<int>(std::ceil((c.launchedAgo + 0.3f) / kTick)));
        const Vec2 v = arrow->_thisRigi->velocity();
        if (c.bounces) {
            // Pushed back against its pointing direction, 10 to 20.
            EXPECT_LT(v.x, -9.0f) << c.launchedAgo;
        } else {
            EXPECT_NEAR(v.x, speed, 1e-3f) << c.launchedAgo;
        }
        engine.destroy(shield);
        arrow->Destroy();
        engine.step();
    }
}

TEST_F(ShotArrow, EnemyArrowsBounceOffThePlayersShieldAtOnce) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Block(COLLIDER::is_player_shield, {2.0f, -1.0f}, {0.4f, 6.0f}, true);
    Arrow* arrow = CurveShot(archer.fighter, {5.0f, -1.0f}, {-6.0f, -1.0f}, 1000.0f);
    ASSERT_TRUE(TicksUntil([&] { return arrow->_thisRigi->bodyType() == RigidbodyType2D::Dynamic; }, 300));
    // Free now and thrown back along its own pointing direction (it flew left).
    EXPECT_FALSE(arrow->_thisCollider2D->isTrigger());
    EXPECT_GT(arrow->_thisRigi->velocity().x, 9.0f);
}

// ---------------------------------------------------------------- arrow on arrow

TEST_F(ShotArrow, PlayerArrowClashingWithAnEnemyArrowScoresAndBothBounce) {
    AddScoreKeeping();
    engine.step();  // controller and level start
    const int before = Score();
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* enemy = CurveShot(archer.fighter, {3.0f, 0.0f}, {-6.0f, 0.0f}, 1000.0f);
    Arrow* mine = PlayerShot(player.fighter, {-3.0f, 0.0f}, {20.0f, 0.0f});
    mine->_thisRigi->setGravityScale(0.0f);

    ASSERT_TRUE(TicksUntil([&] { return enemy->_thisRigi->bodyType() == RigidbodyType2D::Dynamic; }, 60));
    Ticks(5);
    // One clash however often the two touch: the player's arrow went straight back once (not
    // back and forward again), and the enemy's, knocked off its curve, drops as a free body.
    EXPECT_LT(mine->_thisRigi->velocity().x, -19.0f);
    EXPECT_FALSE(enemy->_thisCollider2D->isTrigger());
    EXPECT_EQ(Score() - before, 50);
    // Both stay able to hurt.
    EXPECT_TRUE(mine->bCanCauseDamage);
    EXPECT_TRUE(enemy->bCanCauseDamage);
}

// Arrow-on-arrow tests that count clashes by their sound.
class ShotClash : public ShotArrow {
  protected:
    void SetUp() override {
        ShotArrow::SetUp();
        registerSounds(engine.resources());
        engine.instantiate(soundManagerTemplate());
    }
    int Clashes() const {
        int n = 0;
        for (const nock::PlayedSound& p : device.played()) n += p.clip == "sfx_weapon_hit_weapon" ? 1 : 0;
        return n;
    }
    // A parked arrow taken again the way the archer takes it from its pool.
    static void Relaunch(Arrow* arrow, CharacterBase* owner, Vec2 from, float push) {
        arrow->Destroy();
        arrow->Init(owner);
        arrow->transform().setRotation(push > 0.0f ? -90.0f : 90.0f);
        arrow->transform().setPosition(from);
        arrow->gameObject().setActive(true);
        arrow->AddForce({push, 0.0f});
        arrow->_thisRigi->setGravityScale(0.0f);
    }
    nock::SilentAudioDevice& device =
        dynamic_cast<nock::SilentAudioDevice&>(nock::installAudio(engine, /*headless=*/true));
};

// Two pooled arrows of two players' archers (the fallen one's and its successor's after a
// continue) meet, are parked, are taken again and meet again: each new flight clashes anew.
TEST_F(ShotClash, PooledArrowsThatClashedClashAgainAfterReuse) {
    StandIn successor = Fighter({-8.0f, -3.66f}, {KIND::character});
    Arrow* a = PlayerShot(player.fighter, {-3.0f, 0.0f}, {20.0f, 0.0f});
    Arrow* b = PlayerShot(successor.fighter, {3.0f, 0.0f}, {-20.0f, 0.0f});
    a->_thisRigi->setGravityScale(0.0f);
    b->_thisRigi->setGravityScale(0.0f);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        device.clearPlayed();
        Ticks(30);
        EXPECT_EQ(Clashes(), 1);
        Relaunch(a, player.fighter, {-3.0f, 0.0f}, 20.0f);
        Relaunch(b, successor.fighter, {3.0f, 0.0f}, -20.0f);
    }
}

// The arrow that was not reused still remembers the clash with the other's earlier flight; that
// memory must not keep it from clashing with the new flight, also when it alone hears the
// contact (a switch to a solid collider can cut the other's delivery short).
TEST_F(ShotClash, AnArrowClashesWithTheNewFlightOfOneItMetBefore) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* enemy = CurveShot(archer.fighter, {3.0f, 2.0f}, {-6.0f, 2.0f}, 1000.0f);
    Arrow* mine = PlayerShot(player.fighter, {-3.0f, -2.0f}, {0.0f, 0.0f});
    mine->_thisRigi->setGravityScale(0.0f);
    // The contact as each of the two hears it: one clash.
    enemy->ProcessPhysic(mine->gameObject());
    mine->ProcessPhysic(enemy->gameObject());
    EXPECT_EQ(Clashes(), 1);
    // The player's arrow is parked and launched again; the enemy's flies on and meets it.
    Relaunch(mine, player.fighter, {-3.0f, -2.0f}, 0.0f);
    enemy->ProcessPhysic(mine->gameObject());
    EXPECT_EQ(Clashes(), 2);
    mine->ProcessPhysic(enemy->gameObject());
    EXPECT_EQ(Clashes(), 2);
}

TEST_F(ShotArrow, TwoKnocksInOneStepAreOneKnock) {
    // Two platforms met in the same step: the second knock sees the arrow as already stopped,
    // so it keeps the first knock-back only (and is not turned forward again).
    Arrow* arrow = PlayerShot(player.fighter, {-3.0f, 0.0f}, {20.0f, 0.0f});
    arrow->_thisRigi->setGravityScale(0.0f);
    Ticks(2);
    Block(COLLIDER::is_enemy_ground, {arrow->CURRENT_POS().x + 0.9f, 0.0f}, {0.2f, 2.0f}, true);
    Block(COLLIDER::is_enemy_ground, {arrow->CURRENT_POS().x + 0.9f, 0.0f}, {0.2f, 2.0f}, true);
    ASSERT_TRUE(TicksUntil([&] { return !arrow->bAllowRotation; }, 10));
    EXPECT_NEAR(arrow->_thisRigi->velocity().x, -0.2f * 20.0f, 1e-3f);
}

TEST_F(ShotArrow, ArrowsOfOneShooterPassEachOther) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* a = CurveShot(archer.fighter, {4.0f, 0.0f}, {-6.0f, 0.0f}, 1000.0f);
    Arrow* b = CurveShot(archer.fighter, {-4.0f, 0.0f}, {6.0f, 0.0f}, 1000.0f);
    Ticks(90);
    EXPECT_EQ(a->_thisRigi->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(b->_thisRigi->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(log->hits.empty());
}

TEST_F(ShotArrow, AFanOfFiveKeepsItsShape) {
    // The five-arrow support: all start together at one point, each with its own slant.
    std::vector<Arrow*> fan;
    const Vec2 d = Vec2{1.0f, 0.5f}.normalized();
    const float f = 20.0f;
    for (float dy : {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f})
        fan.push_back(PlayerShot(player.fighter, {-6.0f, -2.0f}, (d + Vec2{0.0f, dy}) * f));
    Ticks(20);
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const float dy = -0.2f + 0.1f * static_cast<float>(i);
        const Vec2 v0 = (d + Vec2{0.0f, dy}) * f;
        const Vec2 v = fan[i]->_thisRigi->velocity();
        EXPECT_NEAR(v.x, v0.x, 0.05f) << "arrow " << i;
        EXPECT_NEAR(v.y, v0.y - 29.4f * 20 * kTick, 0.05f) << "arrow " << i;
    }
}

// ---------------------------------------------------------------- enemy arrows on curves

struct CurvePoint {
    float t;
    Vec2 at;
};

TEST(ShotBezier, RaisedMiddleAndOnPastTheEnd) {
    // From (0, 0) to (4, 0) with the control point 2 above the middle, at (2, 2).
    Bezier curve;
    for (const CurvePoint c :
         {CurvePoint{0.0f, {0.0f, 0.0f}}, CurvePoint{0.5f, {2.0f, 1.0f}}, CurvePoint{1.0f, {4.0f, 0.0f}},
          CurvePoint{1.5f, {6.0f, -3.0f}}, CurvePoint{0.25f, {1.0f, 0.75f}}}) {
        const Vec2 p = curve.GetBezier({0.0f, 0.0f}, {4.0f, 0.0f}, 2.0f, c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.at.y, 1e-5f) << c.t;
        EXPECT_EQ(curve.vTemp, (Vec2{2.0f, 2.0f}));
        EXPECT_FLOAT_EQ(curve._detal, 1.0f - c.t);
    }
}

TEST_F(ShotArrow, EnemyArrowFollowsItsCurveKinematicAndOnPastTheTarget) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    const Vec2 from{5.0f, 0.0f};
    const Vec2 to{-3.0f, -2.0f};  // open ground: it flies on past it
    Arrow* arrow = CurveShot(archer.fighter, from, to, 1.5f);
    EXPECT_EQ(arrow->_thisRigi->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(arrow->_thisCollider2D->isTrigger());
    const float d = Vec2::distance(from, to);
    EXPECT_FLOAT_EQ(arrow->fBezierHigh, d / 1.5f);
    EXPECT_FLOAT_EQ(arrow->fSpeedBezier, arrow->DATA->GetSpeed(d));

    Bezier reference;
    float t = 0.0f;
    bool pastTarget = false;
    // A fresh enemy arrow is destroyed when it leaves the field: watch it through a handle.
    const nock::Ref<Arrow> alive = arrow;
    for (int i = 0; i < 200 && arrow->gameObject().activeInHierarchy(); ++i) {
        const Vec2 before = arrow->CURRENT_POS();
        engine.step();
        if (!alive || arrow->gameObject().isDestroyPending()) break;
        t += kTick * arrow->fSpeedBezier;
        const Vec2 expected = reference.GetBezier(from, to, d / 1.5f, t);
        ASSERT_NEAR(arrow->CURRENT_POS().x, expected.x, 1e-3f) << "tick " << i;
        ASSERT_NEAR(arrow->CURRENT_POS().y, expected.y, 1e-3f) << "tick " << i;
        // It points from where it was to where it went.
        const Vec2 step = (arrow->CURRENT_POS() - before).normalized();
        ASSERT_NEAR(arrow->transform().up().x, step.x, 1e-2f);
        pastTarget = pastTarget || arrow->fTimeBezier > 1.0f;
    }
    EXPECT_TRUE(pastTarget);
}

TEST_F(ShotArrow, EnemyArrowStandsStillWhileTheGameIsPaused) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* arrow = CurveShot(archer.fighter, {5.0f, 0.0f}, {-6.0f, -2.0f}, 1.5f);
    Ticks(10);
    const Vec2 at = arrow->CURRENT_POS();
    const float t = arrow->fTimeBezier;
    engine.time().setTimeScale(0.0f);
    Ticks(300);  // also longer than its three seconds
    EXPECT_EQ(arrow->CURRENT_POS(), at);
    EXPECT_EQ(arrow->fTimeBezier, t);
    EXPECT_TRUE(arrow->gameObject().activeInHierarchy());
    engine.time().setTimeScale(1.0f);
    Ticks(1);
    EXPECT_NE(arrow->CURRENT_POS(), at);
}

TEST_F(ShotArrow, EnemyArrowIsDestroyedForGoodWhenItEnds) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* arrow = CurveShot(archer.fighter, {5.0f, 0.0f}, {-30.0f, 0.0f}, 1000.0f);
    nock::Ref<GameObject> obj = &arrow->gameObject();
    ASSERT_TRUE(TicksUntil([&] { return !obj; }, 400));
    EXPECT_EQ(log->ended.size(), 1u);
}

TEST_F(ShotArrow, AnArrowWhoseShooterIsGoneStillKnowsItsSide) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    archer.fighter->DAMAGE = 17;
    Arrow* arrow = CurveShot(archer.fighter, {5.0f, 0.0f}, {-30.0f, 0.0f}, 1000.0f);
    nock::Ref<GameObject> obj = &arrow->gameObject();
    engine.destroy(&archer.fighter->gameObject());
    engine.step();
    EXPECT_EQ(arrow->Owner(), nullptr);
    EXPECT_TRUE(arrow->OwnerIsEnemy());
    EXPECT_EQ(arrow->OwnerDamage(), 17);
    // An enemy arrow: still destroyed for good, never parked.
    ASSERT_TRUE(TicksUntil([&] { return !obj; }, 400));
}

TEST_F(ShotArrow, CurveSetUpWithoutCatalogEntrySaysSo) {
    StandIn archer = Fighter({6.0f, -3.0f}, {KIND::enemy_archer});
    Arrow* arrow = CurveShot(archer.fighter, {5.0f, 0.0f}, {-6.0f, 0.0f}, 1.5f);
    arrow->DATA = nullptr;
    arrow->fSpeedBezier = 0.25f;
    nock::LogCapture capture;
    arrow->SetBezierPath({0.0f, 0.0f}, {3.0f, 4.0f}, 2.0f);
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back(), "DATA=null");
    EXPECT_FLOAT_EQ(arrow->fSpeedBezier, 0.25f);
}

// ---------------------------------------------------------------- reuse

TEST_F(ShotArrow, AReusedArrowStartsAfreshAndWipesItsTrail) {
    Arrow* arrow = PlayerShot(player.fighter, {0.0f, 0.0f}, {5.0f, 5.0f});
    nock::TrailRenderer* trail = arrow->_thisTrailRenderder.get();
    ASSERT_NE(trail, nullptr);
    Ticks(4);
    EXPECT_FLOAT_EQ(trail->time(), 0.4f);
    Ticks(30);  // past its own-shield grace and on the flight layer
    EXPECT_TRUE(arrow->bCanBeHitMysefl);
    EXPECT_EQ(arrow->gameObject().layer(), 8);
    arrow->Destroy();
    EXPECT_FLOAT_EQ(trail->time(), 0.0f);
    EXPECT_EQ(trail->pointCount(), 0u);

    arrow->bCanCauseDamage = false;
    arrow->bAllowRotation = false;
    arrow->Init(player.fighter);
    arrow->transform().setPosition({0.0f, 0.0f});
    arrow->_thisRigi->setVelocity({});
    arrow->_thisRigi->setGravityScale(0.0f);
    EXPECT_TRUE(arrow->bCanCauseDamage);
    EXPECT_TRUE(arrow->bAllowRotation);
    EXPECT_FALSE(arrow->bCanBeHitMysefl);
    EXPECT_EQ(arrow->gameObject().layer(), 0);
    arrow->gameObject().setActive(true);
    engine.step();
    EXPECT_FLOAT_EQ(trail->time(), 0.0f);  // not yet: 0.05 s after activation
    Ticks(3);
    EXPECT_FLOAT_EQ(trail->time(), 0.4f);
    // The first life's three-second timer was cancelled by the new launch.
    Ticks(static_cast<int>(2.5f / kTick));
    EXPECT_TRUE(arrow->gameObject().activeSelf());
}

}  // namespace
}  // namespace shot_test
