// The mage's volleys and moves, the soldier's march and strikes, the freeze and its thaw, and the
// damage of fireball blasts.
#include "FighterScene.h"

namespace fighter_test {
namespace {

using SPEED = TheEnumManager::SPEED;

// Fixture for the enemy tests. It fetches the player once the base scene is set up; a null player
// is a fatal failure there, so no test body runs with a null pointer. Tests then spawn soldiers
// and mages, drive them by advancing engine time or posting events, and read the result from the
// fighter's fields and the shared log.
class FighterEnemies : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        player = Player();
        ASSERT_NE(player, nullptr);
    }

    EnemySoldier* Soldier(bool boss = false) {
        return Enemy<EnemySoldier>(fighters::kEnemySoldierPath, boss);
    }
    EnemyMagic* Mage(bool boss = false) { return Enemy<EnemyMagic>(fighters::kEnemyMagicPath, boss); }

    // Fixes a fighter's equipment whatever it spawned with. A piece gets one point of defence, so
    // a single hit is enough to knock it off; null removes the piece and its defence. The pace is
    // not touched here, so a test that cares about speed must call SetSpeed afterwards.
    static void Dress(CharacterBase* f, const HatData* hat, const ShieldData* shield) {
        f->HAT = hat;
        f->DEFENSE_HAT = hat ? 1 : 0;
        f->SHIELD = shield;
        f->DEFENSE_SHIELD = shield ? 1 : 0;
    }

    // A fireball of the mage's, parked wherever the test puts it.
    Fireball* Ball(EnemyMagic* owner, WEAPON kind, Vec2 at) {
        const nock::Template* tmpl = engine.resources().findTemplate(projectiles::TemplatePath(kind));
        GameObject* obj = engine.instantiate(*tmpl, at, 0.0f);
        Fireball* ball = obj->getComponent<Fireball>();
        ball->Init(owner);
        // The position is set again after Init, so the ball ends up at the requested place
        // whatever Init did to it.
        ball->SetCURRENT_POS(at);
        return ball;
    }

    Character* player = nullptr;
};

// --- the soldier

TEST_F(FighterEnemies, TheSoldierEntersAtTheRightEdgeAndMarchesToThePlayer) {
    EnemySoldier* soldier = Soldier();
    Dress(soldier, nullptr, nullptr);
    soldier->SetSpeed(SPEED::medium);
    EXPECT_EQ(soldier->CURRENT_POS(), (Vec2{10.0f, player->CURRENT_POS().y}));
    const float stop = soldier->vTargetPos.x;
    EXPECT_GE(stop, GameMath::MAIN_CHARACTER_POS.x + 2.0f);
    EXPECT_LE(stop, GameMath::MAIN_CHARACTER_POS.x + 3.0f);
    Seconds(1.0f);
    // At medium pace one second covers 2 units, from 10 to about 8. The tolerance is one tick of
    // travel at that speed.
    EXPECT_NEAR(soldier->CURRENT_POS().x, 10.0f - 2.0f, 2.0f * kTick + 1e-4f);
    // Exact equality is intended: the march must land on the stop itself, not step past it or
    // hover near it.
    ASSERT_TRUE(TicksUntil([&] { return soldier->CURRENT_POS().x == stop; }, 600));
    Seconds(1.0f);
    EXPECT_EQ(soldier->CURRENT_POS().x, stop) << "it stops there";
}

// One row of the pace table: what the soldier carries and the distance in units it should cover in
// one second.
struct PaceCase {
    const char* name;
    bool hat, shield;
    float speed;
};

class FighterSoldierPace : public FighterEnemies, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(FighterSoldierPace, AShieldSlowsTheMarch) {
    EnemySoldier* soldier = Soldier();
    Dress(soldier, GetParam().hat ? catalog->GetHat(TheEnumManager::HAT::hat_1) : nullptr,
          GetParam().shield ? catalog->GetShield(TheEnumManager::SHIELD::shield_1) : nullptr);
    // Dress leaves the speed alone, so the pace is picked here from the shield; the hat plays no
    // part. The rows thus pin slow to 0.8 units per second and medium to 2.0.
    soldier->SetSpeed(soldier->SHIELD ? SPEED::slow : SPEED::medium);
    const float x = soldier->CURRENT_POS().x;
    Seconds(1.0f);
    EXPECT_NEAR(x - soldier->CURRENT_POS().x, GetParam().speed, 2.0f * kTick * GetParam().speed + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Equipment, FighterSoldierPace,
                         ::testing::Values(PaceCase{"bare", false, false, 2.0f},
                                           PaceCase{"hat", true, false, 2.0f},
                                           PaceCase{"shield", false, true, 0.8f},
                                           PaceCase{"both", true, true, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FighterEnemies, LosingTheHatMeansMediumPaceAndLosingTheShieldFast) {
    EnemySoldier* soldier = Soldier();
    // Both pieces have one point of defence, so each hit posted below removes its piece. The order
    // matters: the hat goes first, to show the pace rising from slow to medium with the shield
    // still in hand.
    Dress(soldier, catalog->GetHat(TheEnumManager::HAT::hat_1),
          catalog->GetShield(TheEnumManager::SHIELD::shield_1));
    soldier->SetSpeed(SPEED::slow);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHat(soldier, shot.get());
    ASSERT_EQ(soldier->HAT, nullptr);
    EXPECT_EQ(soldier->eSpeed, SPEED::medium) << "still carrying its shield";
    EXPECT_FLOAT_EQ(soldier->fMovingSpeed, 2.0f);
    TheEventManager::PostEnemy_OnWeaponHitShield(soldier, shot.get());
    ASSERT_EQ(soldier->SHIELD, nullptr);
    EXPECT_EQ(soldier->eSpeed, SPEED::fast);
    EXPECT_FLOAT_EQ(soldier->fMovingSpeed, 3.5f);
    EXPECT_FLOAT_EQ(soldier->m_AnimationManager->animator()->speed(), 1.3f);
}

TEST_F(FighterEnemies, EachHitStopsTheSoldierForFourTenths) {
    EnemySoldier* soldier = Soldier();
    // Enough hit points that the body hit only stops the soldier and does not kill it.
    soldier->SetORIGINAL_HP(1000);
    Seconds(0.5f);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(soldier, shot.get());
    EXPECT_FALSE(soldier->bAllowMove);
    const float x = soldier->CURRENT_POS().x;
    // The two waits bracket the 0.4 s stop: at 0.35 s the soldier must still stand, at 0.45 s it
    // must be free to move.
    Seconds(0.35f);
    EXPECT_EQ(soldier->CURRENT_POS().x, x);
    Seconds(0.1f);
    EXPECT_TRUE(soldier->bAllowMove);
    Ticks(2);
    EXPECT_LT(soldier->CURRENT_POS().x, x);
}

TEST_F(FighterEnemies, TheSoldierStrikesOnlyOnceArrivedAndHalfASecondAfterItsSwing) {
    EnemySoldier* soldier = Soldier();
    // Close to its stop, so it arrives long before its first attack at 3 s.
    soldier->vCurrentPos = {soldier->vTargetPos.x + 0.5f, soldier->vTargetPos.y};
    EnemySoldier* walker = Soldier();
    walker->vTargetPos = {-100.0f, walker->vTargetPos.y};  // never arrives
    const int hp = player->iCurrent_Hp;
    // The swing starts at 3 s and the strike lands at 3.5 s. Looking at 3.3 s catches the swing
    // before any damage, and 0.3 s later the strike is in.
    Seconds(3.3f);
    EXPECT_TRUE(soldier->bIsAttacking) << "swinging";
    EXPECT_FALSE(walker->bIsAttacking);
    EXPECT_EQ(player->iCurrent_Hp, hp);
    Seconds(0.3f);
    EXPECT_EQ(player->iCurrent_Hp, hp - soldier->DAMAGE) << "one strike, from the arrived soldier only";
    EXPECT_FALSE(soldier->bIsAttacking);
    // The log must hold exactly one entry, which also rules out a second strike that the hit
    // points alone might not explain.
    EXPECT_EQ(log->hits, std::vector<std::string>{"body"});
}

TEST_F(FighterEnemies, TheStrikeGoesToThePlayersShieldWhileItHasOne) {
    player->SHIELD = catalog->GetShield(TheEnumManager::SHIELD::shield_2);
    // With three points the shield survives the strike, so the loss of exactly one can be read
    // from it.
    player->DEFENSE_SHIELD = 3;
    EnemySoldier* soldier = Soldier();
    soldier->vCurrentPos = {soldier->vTargetPos.x + 0.2f, soldier->vTargetPos.y};
    const int hp = player->iCurrent_Hp;
    Seconds(3.6f);
    EXPECT_EQ(player->DEFENSE_SHIELD, 2);
    EXPECT_EQ(player->iCurrent_Hp, hp);
    EXPECT_EQ(log->hits, std::vector<std::string>{"shield"});
}

TEST_F(FighterEnemies, AStrikeUnderWayLandsEvenIfTheSoldierIsFrozen) {
    EnemySoldier* soldier = Soldier();
    soldier->vCurrentPos = {soldier->vTargetPos.x + 0.2f, soldier->vTargetPos.y};
    const int hp = player->iCurrent_Hp;
    Seconds(3.2f);
    ASSERT_TRUE(soldier->bIsAttacking);
    // The freeze comes at 3.2 s, between the start of the swing and the strike due at 3.5 s. The
    // check at 3.6 s shows that freezing does not cancel a pending strike.
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    Seconds(0.4f);
    EXPECT_EQ(player->iCurrent_Hp, hp - soldier->DAMAGE);
    // Thawed, it walks at its own pace again.
    Seconds(5.0f);
    EXPECT_FALSE(soldier->IsFreezeActived);
    // The soldier keeps the equipment it spawned with, so the expected animation speed depends on
    // whether it has a shield.
    EXPECT_FLOAT_EQ(soldier->m_AnimationManager->animator()->speed(), soldier->SHIELD ? 0.7f : 1.0f);
}

TEST_F(FighterEnemies, ASoldierKilledMidSwingLandsNoStrike) {
    EnemySoldier* soldier = Soldier();
    soldier->vCurrentPos = {soldier->vTargetPos.x + 0.2f, soldier->vTargetPos.y};
    const int hp = player->iCurrent_Hp;
    Seconds(3.2f);
    ASSERT_TRUE(soldier->bIsAttacking);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(soldier, shot.get());
    // This runs to 3.7 s, past the 3.5 s at which the strike would have landed.
    Seconds(0.5f);
    EXPECT_EQ(player->iCurrent_Hp, hp);
    EXPECT_TRUE(log->hits.empty());
}

// --- the mage

TEST_F(FighterEnemies, ABossMageThrowsThreeFireballsWithLoweringArcs) {
    EnemyMagic* mage = Mage(true);
    EXPECT_EQ(mage->WEAPON->eWeapon, WEAPON::fireball_boss);
    EXPECT_EQ(mage->DAMAGE, mage->WEAPON->DAMAGE_FOR_ENEMY());
    const Vec2 before = mage->CURRENT_POS();
    std::vector<nock::Ref<Arrow>> balls;
    std::vector<float> arcs;
    for (int i = 0; i < 60 * 6 && balls.size() < 3; ++i) {
        // The log size is taken before the step, so the inner loop sees just the balls launched in
        // that tick and reads their arcs straight away.
        const std::size_t n = log->launched.size();
        engine.step();
        for (std::size_t k = n; k < log->launched.size(); ++k) {
            Arrow* a = log->launched[k];
            balls.emplace_back(a);
            // Dividing the height by the length of the throw makes arcs to different targets
            // comparable. The divisor grows by a half per ball: for a 12-unit throw the heights
            // would be 12, 8 and 6.
            arcs.push_back(a->fBezierHigh / Vec2::distance(a->vBeginPos, a->vTargetPos));
            EXPECT_TRUE(a->IsFireball());
            EXPECT_LE(std::fabs(a->vTargetPos.x - player->CURRENT_POS().x), 3.0f + 1e-4f);
        }
    }
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_NEAR(arcs[0], 1.0f, 1e-4f);
    EXPECT_NEAR(arcs[1], 1.0f / 1.5f, 1e-4f);
    EXPECT_NEAR(arcs[2], 0.5f, 1e-4f);
    EXPECT_EQ(mage->CURRENT_POS(), before) << "it stays put through the volley";
    EXPECT_EQ(mage->CURRENT_HP(), mage->ORIGINAL_HP()) << "no fireball went off in its own face";
    Seconds(1.6f);
    EXPECT_NE(mage->CURRENT_POS(), before) << "then vanishes and turns up elsewhere";
    EXPECT_FALSE(mage->bIsAttacking);
}

TEST_F(FighterEnemies, AMageAtLevelOneThrowsOneFireballPerVolley) {
    EnemyMagic* mage = Mage();
    // Launch times are logged in absolute engine time, so the spawn time has to be subtracted.
    const double t0 = engine.time().timeAsDouble();
    Seconds(5.5f);
    ASSERT_EQ(log->launched.size(), 1u);
    EXPECT_NEAR(log->launchTimes[0] - t0, 3.4, 2 * kTick);
    EXPECT_EQ(log->launched[0]->Owner(), mage);
}

TEST_F(FighterEnemies, AFrozenMageSkipsItsVolleyAndStaysWhereItIs) {
    EnemyMagic* mage = Mage();
    Seconds(2.0f);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    const Vec2 at = mage->CURRENT_POS();
    // An unfrozen mage throws at about 3.4 s. This runs to 4.9 s, past that moment but only 2.9 s
    // into the freeze, so the ice is still holding.
    Seconds(2.9f);
    EXPECT_TRUE(log->launched.empty());
    EXPECT_EQ(mage->CURRENT_POS(), at);
}

// --- freeze and thaw

TEST_F(FighterEnemies, TheFreezeHoldsTheEnemyInIceUntilItsTimeThenBreaks) {
    EnemySoldier* soldier = Soldier();
    Seconds(0.5f);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    ASSERT_TRUE(soldier->IsFreezeActived);
    GameObject* ice = soldier->objFreeze.get();
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_EQ(ice->transform().position(), soldier->GetFreezePos());
    EXPECT_FLOAT_EQ(soldier->m_AnimationManager->animator()->speed(), 0.0f);
    const float x = soldier->CURRENT_POS().x;
    Seconds(2.0f);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);  // ignored: the first timer ends it
    EXPECT_EQ(soldier->CURRENT_POS().x, x) << "frozen in place";
    // This is 5.1 s after the first freeze but only 3.1 s after the second. Had the second one
    // restarted the timer, the soldier would still be frozen here.
    Seconds(3.1f);
    EXPECT_FALSE(soldier->IsFreezeActived);
    EXPECT_FALSE(ice->activeSelf());
    bool thawShown = false;
    // Which pooled copy the thaw used is not known, so one active copy anywhere in the pool is
    // enough; empty slots are skipped.
    for (const auto& copy : pools->GetObjectPooling(TheEnumManager::POOL::effect_freeze_break)->LIST_POOL)
        thawShown = thawShown || (copy && copy->activeSelf());
    EXPECT_TRUE(thawShown);
    Ticks(2);
    EXPECT_LT(soldier->CURRENT_POS().x, x);
}

// --- blasts

struct BlastCase {
    // One row of the blast table: the fireball's kind, its distance from the soldier and the
    // effects expected.
    const char* name;
    WEAPON kind;
    float distance;
    bool hurts;
    bool freezes;
};

class FighterBlast : public FighterEnemies, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(FighterBlast, HurtsWithinThreeUnitsAndTheFreezeKindFreezes) {
    const BlastCase& c = GetParam();
    EnemyMagic* mage = Mage();
    // Without its attack the mage can neither add a fireball of its own nor move off in the middle
    // of the test.
    mage->cancelInvoke("Attack");
    mage->SetCURRENT_POS({-30.0f, 0.0f});  // out of its own blast
    EnemySoldier* soldier = Soldier();
    soldier->cancelInvoke("Attack");
    soldier->SetORIGINAL_HP(1000);
    Ticks(1);
    // The ball is placed straight above the soldier, so the offset is the distance itself. No tick
    // passes between the blast and the checks, so its effects must be immediate.
    Fireball* ball = Ball(mage, c.kind, soldier->CURRENT_POS() + Vec2{0.0f, c.distance});
    ball->Explosion();
    // The damage is that of the ball's owner. With 1000 hit points the soldier survives it and the
    // loss can be read exactly.
    EXPECT_EQ(soldier->iCurrent_Hp, c.hurts ? 1000 - mage->DAMAGE : 1000);
    EXPECT_EQ(soldier->IsFreezeActived, c.freezes);
    EXPECT_EQ(Score(), 0) << "blasts score nothing";
    if (c.freezes) {
        Seconds(3.1f);
        EXPECT_FALSE(soldier->IsFreezeActived) << "a freeze fireball's ice lasts 3 s";
    }
}

// The pairs at 2.9 and 3.0 pin the edge of the blast: the radius is exclusive, so a fighter
// exactly three units away is neither hurt nor frozen.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FighterBlast,
    ::testing::Values(BlastCase{"yellow_near", WEAPON::fireball_yellow, 2.9f, true, false},
                      BlastCase{"yellow_at_three", WEAPON::fireball_yellow, 3.0f, false, false},
                      BlastCase{"blue_near", WEAPON::fireball_blue, 1.0f, true, false},
                      BlastCase{"freeze_near", WEAPON::fireball_freeze, 2.9f, true, true},
                      BlastCase{"freeze_at_three", WEAPON::fireball_freeze, 3.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FighterEnemies, AFreezeBlastOnTheFrozenDoesNothingAtAll) {
    EnemyMagic* mage = Mage();
    mage->cancelInvoke("Attack");
    mage->SetCURRENT_POS({-30.0f, 0.0f});
    EnemySoldier* soldier = Soldier();
    soldier->SetORIGINAL_HP(1000);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    Ticks(1);
    // The ball goes off right on the soldier, so distance cannot be why nothing happens; being
    // frozen already spares it the damage as well as a second freeze.
    Ball(mage, WEAPON::fireball_freeze, soldier->CURRENT_POS())->Explosion();
    EXPECT_EQ(soldier->iCurrent_Hp, 1000);
}

TEST_F(FighterEnemies, ThePlayerUnderItsShieldTakesNoBlast) {
    EnemyMagic* mage = Mage();
    mage->cancelInvoke("Attack");
    const int hp = player->iCurrent_Hp;
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield);
    Ball(mage, WEAPON::fireball_yellow, player->CURRENT_POS() + Vec2{1.0f, 0.0f})->Explosion();
    EXPECT_EQ(player->iCurrent_Hp, hp);
    Seconds(6.1f);
    Ticks(20);  // past the first fireball's 0.3 s
    // The same blast at the same distance now hurts, which shows that it was the shield, and not
    // the range, that spared the player before.
    Ball(mage, WEAPON::fireball_yellow, player->CURRENT_POS() + Vec2{1.0f, 0.0f})->Explosion();
    EXPECT_EQ(player->iCurrent_Hp, hp - mage->DAMAGE);
}

}  // namespace
}  // namespace fighter_test
