// Fireballs: what sets one off, the explosion effect of each kind, chains within 1.5 units among
// fireballs of one kind, the knock-back of every free-flying arrow, and the blast reaching the
// fighters within 3.0 units.
#include "ShotScene.h"

namespace shot_test {
namespace {

using POOL = TheEnumManager::POOL;

// Each test starts with a mage at (8, 2) to own the fireballs and a player at (-6.57, -3.66) to
// own the arrows. Both are made after the base SetUp. Hanging() supplies motionless fireballs for
// the tests that measure distances, while the flight tests call CurveShot directly.
class ShotFireball : public ShotScene {
  protected:
    void SetUp() override {
        ShotScene::SetUp();
        mage = Fighter({8.0f, 2.0f}, {KIND::enemy_magic});
        // The blast cases depend on this number: an enemy with 100 HP must be left with 70.
        mage.fighter->DAMAGE = 30;
        player = Fighter({-6.57f, -3.66f}, {KIND::character});
    }

    // A fireball of the mage's hanging in the air (a curve that barely moves it).
    Fireball* Hanging(WEAPON kind, Vec2 at) {
        Fireball* f = CurveShot<Fireball>(mage.fighter, at, at + Vec2{-0.001f, 0.0f}, 1.0f, kind);
        // Zero curve speed keeps the fireball at its start through later steps, so the distances
        // written in the chain and blast cases hold when it explodes.
        f->fSpeedBezier = 0.0f;
        return f;
    }

    // Reads the pool's list directly instead of taking a copy from it, and skips emptied
    // references.
    int ActiveCopies(POOL kind) {
        int n = 0;
        for (const auto& ref : pools->GetObjectPooling(kind)->LIST_POOL)
            if (ref && ref->activeSelf()) ++n;
        return n;
    }

    StandIn mage;
    StandIn player;
};

// Pairs a fireball weapon with the pool its explosion effect must come from.
struct KindCase {
    WEAPON kind;
    POOL effect;
};

class ShotFireballKinds : public ShotFireball, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ShotFireballKinds, ExplodesIntoItsOwnEffectAndGoesOut) {
    const KindCase c = GetParam();
    Fireball* f = Hanging(c.kind, {1.0f, 2.0f});
    ASSERT_EQ(f->eKindOfArrow, TheEnumManager::KIND_OF_ARROW::fireball);
    engine.step();
    f->Explosion();

    ASSERT_EQ(log->explosions.size(), 1u);
    EXPECT_EQ(log->explosions[0], f);
    EXPECT_FALSE(f->gameObject().activeSelf());
    EXPECT_TRUE(log->ended.empty());  // an explosion is no retirement
    GameObject* effect = f->objEffectExplosion.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform().position(), (Vec2{1.0f, 2.0f}));
    // One active copy in this pool shows the effect was drawn from the pool of the fireball's own
    // kind, not from another kind's.
    EXPECT_EQ(ActiveCopies(c.effect), 1);
    // The effect puts itself away after a moment.
    Ticks(60);
    // The wait has to outlast the longest explosion lifetime, 0.7 seconds for the boss kind in
    // ShotPoolTest.cpp.
    EXPECT_FALSE(effect->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShotFireballKinds,
                         ::testing::Values(KindCase{WEAPON::fireball_yellow, POOL::effect_explosion_yellow},
                                           KindCase{WEAPON::fireball_blue, POOL::effect_explosion_Blue},
                                           KindCase{WEAPON::fireball_freeze, POOL::effect_explosion_Freeze},
                                           KindCase{WEAPON::fireball_boss, POOL::effect_explosion_Boss}));

// A yellow fireball at x = 0 goes off with a second one `apart` units to its right. The name
// becomes part of the test's name, where GoogleTest accepts no dots, hence 1_4 for 1.4.
struct ChainCase {
    const char* name;
    WEAPON second;
    float apart;
    bool chains;
};

class ShotFireballChain : public ShotFireball, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ShotFireballChain, SetsOffOnlyCloseFireballsOfTheSameKind) {
    const ChainCase c = GetParam();
    Fireball* first = Hanging(WEAPON::fireball_yellow, {0.0f, 2.0f});
    Fireball* second = Hanging(c.second, {c.apart, 2.0f});
    engine.step();
    first->Explosion();
    // No engine step runs after Explosion(), so a chained fireball must already have gone off
    // inside that call.
    EXPECT_EQ(!second->gameObject().activeSelf(), c.chains);
    EXPECT_EQ(log->explosions.size(), c.chains ? 2u : 1u);
}

// 1.4 and 1.6 sit on either side of the 1.5 reach. The blue and freeze cases are near enough to
// chain and fail to do so only because their kind differs from the yellow one.
INSTANTIATE_TEST_SUITE_P(Pairs, ShotFireballChain,
                         ::testing::Values(ChainCase{"yellow_1_4", WEAPON::fireball_yellow, 1.4f, true},
                                           ChainCase{"yellow_1_6", WEAPON::fireball_yellow, 1.6f, false},
                                           ChainCase{"blue_1_4", WEAPON::fireball_blue, 1.4f, false},
                                           ChainCase{"freeze_0_5", WEAPON::fireball_freeze, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotFireball, AChainRunsDownTheLineAndEachExplodesOnce) {
    // 0 sets off 1.4, which sets off 2.8 (too far from 0 on its own); 0 hears 1.4's blast too.
    Fireball* a = Hanging(WEAPON::fireball_blue, {0.0f, 2.0f});
    Fireball* b = Hanging(WEAPON::fireball_blue, {1.4f, 2.0f});
    Fireball* c = Hanging(WEAPON::fireball_blue, {2.8f, 2.0f});
    engine.step();
    a->Explosion();
    // Exactly three entries: b's blast reaches back to a, 1.4 units away, but must not make it
    // explode a second time.
    ASSERT_EQ(log->explosions.size(), 3u);
    EXPECT_EQ(log->explosions[0], a);
    EXPECT_EQ(log->explosions[1], b);
    EXPECT_EQ(log->explosions[2], c);
}

TEST_F(ShotFireball, JustExplodedItIgnoresTriggersForAMoment) {
    Fireball* f = Hanging(WEAPON::fireball_yellow, {0.0f, 2.0f});
    engine.step();
    f->Explosion();
    // The explosion switched the object off. Switching it on again means the next call is refused
    // because of the recent blast and not because the object is inactive.
    f->gameObject().setActive(true);
    f->Explosion();
    EXPECT_EQ(log->explosions.size(), 1u);
    // The cast drops any fraction, so a quotient of 17.99 would give 17; the added tick makes sure
    // the full 0.3 seconds have passed.
    Ticks(static_cast<int>(0.3f / kTick) + 1);
    f->Explosion();
    EXPECT_EQ(log->explosions.size(), 2u);
}

TEST_F(ShotFireball, EveryFreeFlyingArrowIsKnockedBackWherever) {
    // Without gravity, set just below, the velocity stays at (20, 0) until the blast changes it.
    Arrow* free = PlayerShot(player.fighter, {-10.0f, 4.0f}, {20.0f, 0.0f});
    free->_thisRigi->setGravityScale(0.0f);
    Arrow* onCurve = CurveShot(mage.fighter, {6.0f, 0.0f}, {-6.0f, 0.0f}, 1000.0f);
    // About 20 units from the free arrow, far beyond the 1.5 and 3.0 unit reaches, so the
    // knock-back can't depend on distance.
    Fireball* far = Hanging(WEAPON::fireball_yellow, {9.0f, -2.0f});
    engine.step();
    const Vec2 curveBefore = onCurve->CURRENT_POS();
    far->Explosion();
    // A speed of 20 to the right becomes 4 to the left, a fifth of it reversed, and this happens
    // within the Explosion() call.
    EXPECT_NEAR(free->_thisRigi->velocity().x, -4.0f, 1e-3f);
    EXPECT_TRUE(free->bCanCauseDamage);  // still dangerous
    // An arrow on its curve does not care.
    EXPECT_EQ(onCurve->_thisRigi->bodyType(), nock::RigidbodyType2D::Kinematic);
    engine.step();
    // The curve runs from x = 6 to x = -6, so an undisturbed arrow keeps moving towards smaller x.
    EXPECT_LT(onCurve->CURRENT_POS().x, curveBefore.x);
}

TEST_F(ShotFireball, ContactsSetItOff) {
    struct Case {
        COLLIDER kind;
        bool explodes;
    };
    for (const Case c : {Case{COLLIDER::is_ground, true}, Case{COLLIDER::is_enemy_ground, true},
                         Case{COLLIDER::is_player_shield, true}, Case{COLLIDER::is_drop_item, true}}) {
        // One log serves the whole loop, so it is emptied to make the count below belong to this
        // collider kind alone.
        log->explosions.clear();
        GameObject* block = Block(c.kind, {0.0f, 0.0f}, {0.5f, 4.0f}, true);
        Fireball* f =
            CurveShot<Fireball>(mage.fighter, {2.0f, 0.0f}, {-4.0f, 0.0f}, 1000.0f, WEAPON::fireball_yellow);
        TicksUntil([&] { return !f->gameObject().activeSelf(); }, 120);
        EXPECT_EQ(log->explosions.size(), c.explodes ? 1u : 0u) << toString(c.kind);
        engine.destroy(block);
        // Lets the destruction of the block take effect before the next one is put in the same
        // place.
        engine.step();
    }
}

TEST_F(ShotFireball, FlyingIntoAFighterSetsItOff) {
    StandIn soldier = Fighter({0.0f, -3.0f}, {KIND::enemy_soldier});
    Fireball* f =
        CurveShot<Fireball>(mage.fighter, {3.0f, -2.2f}, {-4.0f, -2.2f}, 1000.0f, WEAPON::fireball_blue);
    ASSERT_TRUE(TicksUntil([&] { return !f->gameObject().activeSelf(); }, 240));
    ASSERT_EQ(log->explosions.size(), 1u);
    // The curve goes on to x = -4, so a blast within one unit of the soldier at x = 0 shows that
    // the contact set it off, not the end of the flight.
    EXPECT_LT(std::abs(log->explosionPlaces[0].x - soldier.body->transform().position().x), 1.0f);
    EXPECT_TRUE(log->hits.empty());  // a fireball posts no hit: the blast does the harm
}

TEST_F(ShotFireball, ThePlayersArrowShootsItDown) {
    AddScoreKeeping();
    engine.step();
    // Read after score keeping is added and one step has run, so that only points from the clash
    // count as gained.
    const int before = Score();
    Fireball* f =
        CurveShot<Fireball>(mage.fighter, {3.0f, 0.0f}, {-6.0f, 0.0f}, 1000.0f, WEAPON::fireball_yellow);
    Arrow* mine = PlayerShot(player.fighter, {-3.0f, 0.0f}, {20.0f, 0.0f});
    // Without gravity the arrow stays at y = 0, the line the fireball flies along from the other
    // side, and the two meet head-on.
    mine->_thisRigi->setGravityScale(0.0f);
    ASSERT_TRUE(TicksUntil([&] { return !f->gameObject().activeSelf(); }, 60));
    EXPECT_EQ(log->explosions.size(), 1u);
    // The arrow is ended, and shooting the fireball scored (50, and 50 more when the arrow heard
    // the clash before the fireball did).
    EXPECT_FALSE(mine->gameObject().activeSelf());
    const int gained = Score() - before;
    EXPECT_TRUE(gained == 50 || gained == 100) << gained;
}

TEST_F(ShotFireball, TwoFireballsPassEachOther) {
    StandIn otherMage = Fighter({7.0f, 3.0f}, {KIND::enemy_magic});
    Fireball* a =
        CurveShot<Fireball>(mage.fighter, {3.0f, 0.0f}, {-6.0f, 0.0f}, 1000.0f, WEAPON::fireball_yellow);
    Fireball* b =
        CurveShot<Fireball>(otherMage.fighter, {-3.0f, 0.0f}, {6.0f, 0.0f}, 1000.0f, WEAPON::fireball_blue);
    // Equal speeds on mirrored curves along y = 0 bring the two together around x = 0, so they
    // really cross instead of missing each other.
    a->fSpeedBezier = b->fSpeedBezier = 0.5f;
    Ticks(90);
    EXPECT_TRUE(log->explosions.empty());
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(ShotFireball, LeavingTheFieldItIsParkedNotDestroyed) {
    Fireball* f =
        CurveShot<Fireball>(mage.fighter, {10.0f, 0.0f}, {30.0f, 0.0f}, 1000.0f, WEAPON::fireball_yellow);
    ASSERT_TRUE(TicksUntil([&] { return !f->gameObject().activeSelf(); }, 600));
    EXPECT_TRUE(Parked(f));
    EXPECT_FALSE(f->gameObject().isDestroyPending());
    // Leaving the field is reported as an ending and not as an explosion, the reverse of what
    // Explosion() reports.
    EXPECT_EQ(log->ended.size(), 1u);
    EXPECT_TRUE(log->explosions.empty());
}

// The blast reaching real fighters (their rule, this projectile's event): within 3.0 units.
struct BlastCase {
    const char* name;
    WEAPON kind;
    float distance;
    bool hurt;
    bool frozen;
};

class ShotFireballBlast : public ShotFireball, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ShotFireballBlast, ReachesFightersWithinThreeUnits) {
    const BlastCase c = GetParam();
    GameObject* obj = engine.createObject("enemy");
    obj->transform().setPosition({0.0f, 0.0f});
    auto* enemy = obj->addComponent<CharacterBase>();
    // The enemy is a bare CharacterBase, so its data, transform and hit points are filled in by
    // hand before the blast.
    enemy->DATA = catalog->GetCharacterData(KIND::enemy_archer);
    enemy->m_tran = &obj->transform();
    enemy->SetORIGINAL_HP(100);
    Fireball* f = Hanging(c.kind, {c.distance, 0.0f});
    engine.step();
    f->Explosion();
    // The mage's DAMAGE of 30 comes off in full at 2.9 units: 100 - 30 = 70.
    EXPECT_EQ(enemy->CURRENT_HP(), c.hurt ? 70 : 100);
    EXPECT_EQ(enemy->IsFreezeActived, c.frozen);
}

// The edge itself is outside: 2.9 hurts, exactly 3.0 does not. The freeze kind both hurts and
// freezes, and out of reach it does neither.
INSTANTIATE_TEST_SUITE_P(
    Distances, ShotFireballBlast,
    ::testing::Values(BlastCase{"yellow_2_9", WEAPON::fireball_yellow, 2.9f, true, false},
                      BlastCase{"yellow_3_0", WEAPON::fireball_yellow, 3.0f, false, false},
                      BlastCase{"freeze_2_9", WEAPON::fireball_freeze, 2.9f, true, true},
                      BlastCase{"freeze_3_0", WEAPON::fireball_freeze, 3.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shot_test
