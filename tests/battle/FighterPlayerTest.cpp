// The player's archer: the walk-in, the shot after a release (timing, strength, how many arrows),
// the charged shot, and the supports it applies to itself.
#include "FighterScene.h"

namespace fighter_test {
namespace {

class FighterPlayer : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        player = Player();
        ASSERT_NE(player, nullptr);
    }

    PlayerInput& Input() { return gameplay->m_PlayerInput; }

    // A release with the finger at `finger` after a drag of `drag` units.
    void Release(Vec2 finger, float drag) {
        Input().vInputUp = finger;
        Input().fDistance = drag;
        TheEventManager::PostGameEvent_OnPLayerShot();
    }

    // Launch velocities of the arrows launched since `from`, read one tick after their launch.
    std::vector<Vec2> LaunchVelocities(std::size_t from) {
        std::vector<Vec2> out;
        for (std::size_t i = from; i < log->launched.size(); ++i)
            out.push_back(log->launched[i]->gameObject().getComponent<nock::Rigidbody2D>()->velocity());
        return out;
    }

    Character* player = nullptr;
};

TEST_F(FighterPlayer, WalksInFromFiveUnitsLeftAndStopsExactlyOnItsPost) {
    EXPECT_EQ(player->CURRENT_POS().x, GameMath::MAIN_CHARACTER_POS.x);
    EXPECT_TRUE(player->bAllowShot);
}

class FighterWalkIn : public FighterScene {};

TEST_F(FighterWalkIn, AReleaseWhileWalkingInIsIgnored) {
    AddBattle();
    Ticks(3);
    Character* player = Character::Instance.get();
    ASSERT_NE(player, nullptr);
    // It starts five units left of its post and walks 0.1 units a frame.
    const float before = player->CURRENT_POS().x;
    EXPECT_LT(before, GameMath::MAIN_CHARACTER_POS.x - 4.5f);
    Ticks(1);
    EXPECT_NEAR(player->CURRENT_POS().x - before, 0.1f, 1e-4f);
    EXPECT_FALSE(player->bAllowShot);
    gameplay->m_PlayerInput.vInputUp = player->CURRENT_POS() + Vec2{5.0f, 0.0f};
    TheEventManager::PostGameEvent_OnPLayerShot();
    Seconds(0.3f);
    EXPECT_TRUE(log->launched.empty());
    // Fifty steps of 0.1 units end exactly on the post.
    ASSERT_TRUE(TicksUntil([&] { return player->bIntroMovingCompleted; }, 60));
    EXPECT_EQ(player->CURRENT_POS().x, GameMath::MAIN_CHARACTER_POS.x);
    TheEventManager::PostGameEvent_OnPLayerShot();
    Seconds(0.3f);
    EXPECT_EQ(log->launched.size(), 1u);
}

struct StrengthCase {
    const char* name;
    float drag;
    float strength;
};

class FighterShotStrength : public FighterPlayer, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(FighterShotStrength, TheArrowLeavesWithTheDragsStrengthTowardTheFinger) {
    const StrengthCase& c = GetParam();
    const Vec2 finger = player->CURRENT_POS() + Vec2{3.0f, 4.0f};  // direction (0.6, 0.8)
    Release(finger, c.drag);
    // Read in the tick of the launch: the impulse and one step of gravity.
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    ASSERT_EQ(log->launched.size(), 1u);
    const Vec2 v = LaunchVelocities(0)[0];
    EXPECT_NEAR(v.x, 0.6f * c.strength, 1e-3f);
    EXPECT_NEAR(v.y, 0.8f * c.strength, 29.4f * kTick + 1e-3f);
    EXPECT_LT(v.y, 0.8f * c.strength + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, FighterShotStrength,
                         ::testing::Values(StrengthCase{"tap", 0.0f, 5.88f},
                                           StrengthCase{"shortest", 0.2f, 5.88f},
                                           StrengthCase{"middle", 3.0f, 18.2f},
                                           StrengthCase{"longest", 7.0f, 35.8f},
                                           StrengthCase{"beyond", 10.0f, 35.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FighterPlayer, TheArrowLeavesATenthOfASecondAfterTheRelease) {
    const double released = engine.time().timeAsDouble();
    Release(player->CURRENT_POS() + Vec2{5.0f, 0.0f}, 2.0f);
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    const double delay = log->launchTimes[0] - released;
    // Attack 0.1 s after the release, the arrow 0.01 s after that, on the tick grid.
    EXPECT_GE(delay, 0.11 - 1e-6);
    EXPECT_LE(delay, 0.11 + 2 * kTick);
}

TEST_F(FighterPlayer, ASecondReleaseWithinThreeTenthsFiresNothing) {
    Release(player->CURRENT_POS() + Vec2{5.0f, 0.0f}, 2.0f);
    Seconds(0.2f);
    Release(player->CURRENT_POS() + Vec2{5.0f, 0.0f}, 2.0f);
    Seconds(0.3f);
    EXPECT_EQ(log->launched.size(), 1u);
    Release(player->CURRENT_POS() + Vec2{5.0f, 0.0f}, 2.0f);
    Seconds(0.3f);
    EXPECT_EQ(log->launched.size(), 2u);
}

TEST_F(FighterPlayer, HoldingOverASecondFiresTwoArrowsThenOneAgain) {
    Input().fTouchingTime = 1.2f;
    Ticks(1);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_supper);
    EXPECT_TRUE(player->objEffectSuperArrow->activeSelf());
    Input().fTouchingTime = 0.0f;
    const Vec2 finger = player->CURRENT_POS() + Vec2{4.0f, 0.0f};  // d = (1, 0)
    Release(finger, 3.0f);
    Seconds(0.2f);
    ASSERT_EQ(log->launched.size(), 2u);
    std::vector<Vec2> v = LaunchVelocities(0);
    const float f = 18.2f;
    EXPECT_NEAR(v[0].x, f, 1e-3f);
    EXPECT_NEAR(v[1].x, f, 1e-3f);
    // (d + (0, 0.1)) x f for the second: 0.1 x f more lift than the first.
    EXPECT_NEAR(v[1].y - v[0].y, 0.1f * f, 1e-3f);
    Seconds(0.3f);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_normal);
    EXPECT_FALSE(player->objEffectSuperArrow->activeSelf());
    Release(finger, 3.0f);
    Seconds(0.2f);
    EXPECT_EQ(log->launched.size(), 3u);
}

TEST_F(FighterPlayer, TheFiveArrowSupportFansFiveArrowsUntilItsTimeEnds) {
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::supper_arrow);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_5arrows);
    // A long hold does not turn the fan into a charged shot.
    Input().fTouchingTime = 1.5f;
    Ticks(1);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_5arrows);
    Input().fTouchingTime = 0.0f;
    Release(player->CURRENT_POS() + Vec2{4.0f, 0.0f}, 3.0f);
    Seconds(0.2f);
    ASSERT_EQ(log->launched.size(), 5u);
    std::vector<Vec2> v = LaunchVelocities(0);
    const float f = 18.2f;
    const float lifts[] = {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[i].y - v[2].y, lifts[i] * f, 1e-3f) << i;
    // The support's time is 8 s; afterwards one arrow per release again.
    Seconds(8.0f);
    EXPECT_EQ(player->eStatusSpecical, Character::STATUS_SPECICAL::_normal);
    Release(player->CURRENT_POS() + Vec2{4.0f, 0.0f}, 3.0f);
    Seconds(0.2f);
    EXPECT_EQ(log->launched.size(), 6u);
}

TEST_F(FighterPlayer, TheUpperBodyTurnsTowardTheFingerOnlyWhileItIsOnTheRight) {
    nock::Transform* body = player->m_tranBody.get();
    ASSERT_NE(body, nullptr);
    Input().isTouching = true;
    Input().vInputUp = body->position() + Vec2{2.0f, 2.0f};
    Ticks(1);
    EXPECT_NEAR(body->rotation(), 45.0f, 1e-3f);
    // Left of the archer: it keeps its last angle.
    Input().vInputUp = player->CURRENT_POS() + Vec2{-3.0f, -1.0f};
    Ticks(1);
    EXPECT_NEAR(body->rotation(), 45.0f, 1e-3f);
    Input().vInputUp = body->position() + Vec2{3.0f, -3.0f};
    Ticks(1);
    EXPECT_NEAR(body->rotation(), 315.0f, 1e-3f);
    // The attack point, and so a new arrow, turns with it.
    EXPECT_NEAR(player->m_tranAttackPoint->rotation(), 315.0f, 1e-3f);
    Input().isTouching = false;
}

TEST_F(FighterPlayer, TheHealSupportRestoresExactlyTheFullHitPoints) {
    auto shot = ShotBy(player);
    player->DAMAGE = 55;
    TheEventManager::PostEnemy_OnWeaponHitBody(player, shot.get());
    ASSERT_EQ(player->iCurrent_Hp, player->iOriginal_hp - 55);
    const int posts = log->healthPosts;
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::more_hp);
    EXPECT_EQ(player->iCurrent_Hp, player->iOriginal_hp);
    EXPECT_EQ(log->healthPosts, posts + 1);
    EXPECT_TRUE(player->_objEffectMoreBlood);
}

// The heal's effect shows at the archer for five seconds of game time, then goes.
TEST_F(FighterPlayer, TheHealEffectLastsFiveSeconds) {
    auto shot = ShotBy(player);
    player->DAMAGE = 10;
    TheEventManager::PostEnemy_OnWeaponHitBody(player, shot.get());
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::more_hp);
    nock::Ref<GameObject> effect = player->_objEffectMoreBlood;
    ASSERT_TRUE(effect);
    Seconds(4.9f);
    EXPECT_TRUE(effect);
    Seconds(0.2f);
    EXPECT_FALSE(effect);
}

TEST_F(FighterPlayer, TheHealDoesNothingForAFallenArcher) {
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, shot.get());
    ASSERT_TRUE(player->isDie());
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::more_hp);
    EXPECT_EQ(player->iCurrent_Hp, 0);
}

TEST_F(FighterPlayer, TheFreezeSupportFreezesTheEnemiesOnly) {
    EnemySoldier* soldier = Enemy<EnemySoldier>(fighters::kEnemySoldierPath);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    EXPECT_FALSE(player->IsFreezeActived);
    EXPECT_TRUE(soldier->IsFreezeActived);
}

TEST_F(FighterPlayer, AFallenArcherStaysOnTheFieldAndNoLongerShoots) {
    nock::Ref<Character> ref(player);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, shot.get());
    ASSERT_EQ(log->deaths.size(), 1u);
    EXPECT_EQ(log->deaths[0], player);
    for (const auto& rigi : player->LIST_RIGI_BODY) EXPECT_FALSE(rigi->isKinematic());
    Release(player->CURRENT_POS() + Vec2{4.0f, 0.0f}, 3.0f);
    Seconds(3.0f);
    EXPECT_TRUE(ref) << "the player's ragdoll stays";
    EXPECT_TRUE(log->launched.empty());
    // The ragdoll has fallen onto the ground and lies there.
    GameObject* torso = Limb(player, "torso");
    EXPECT_LT(torso->transform().position().y, kGroundTop + 0.9f);
    EXPECT_GT(torso->transform().position().y, kGroundTop - 0.1f);
}

TEST_F(FighterPlayer, StatsFollowTheEquipmentInTheRecord) {
    // Hat, shield and armour from the record: the player column of the stat rules.
    ThePlayerData& r = host.record;
    r.HAT_N_USE = TheEnumManager::HAT::hat_2;
    r.SHIELD_IN_USE = TheEnumManager::SHIELD::shield_2;
    r.CURRENT_ARMOR = TheEnumManager::ARMOR::armor_1;
    r.WEAPON_IN_USE = WEAPON::weapon_3;
    player->Init();
    const ArmorData* armor = catalog->GetArmor(TheEnumManager::ARMOR::armor_1);
    const ShieldData* shield = catalog->GetShield(TheEnumManager::SHIELD::shield_2);
    const HatData* hat = catalog->GetHat(TheEnumManager::HAT::hat_2);
    const int damage = 30 + static_cast<int>(armor->iConfig_DamageExtral * 30 / 100.0);
    const int armorHp =
        armor->iConfig_HP + static_cast<int>(shield->iConfig_HpArmorExtral * armor->iConfig_HP / 100.0);
    const int hp = 300 + static_cast<int>(hat->iConfig_HpExtral * 300 / 100.0) + armorHp;
    EXPECT_EQ(player->DAMAGE, damage);
    EXPECT_EQ(player->DEFENSE_HP_ARMMOR, armorHp);
    EXPECT_EQ(player->DEFENSE_HAT, hat->iConfig_Headshot);
    EXPECT_EQ(player->DEFENSE_SHIELD, shield->iConfig_BaseDefense);
    EXPECT_EQ(player->ORIGINAL_HP(), hp);
    EXPECT_FLOAT_EQ(player->FACTOR_HP(), 1.0f);
}

}  // namespace
}  // namespace fighter_test

namespace fighter_test {
namespace {

// The shield support's bubble around the archer: its own arrows leave through it, fall back onto
// it after the half-second grace and bounce, and the enemies' arrows bounce off it.
class FighterShieldBubble : public FighterPlayer {
  protected:
    void SetUp() override {
        FighterPlayer::SetUp();
        TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield);
        Ticks(1);
    }
};

TEST_F(FighterShieldBubble, TheArchersOwnArrowLeavesThroughIt) {
    Release(player->CURRENT_POS() + Vec2{4.0f, 0.0f}, 3.0f);
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    Arrow* arrow = log->launched[0];
    Seconds(0.15f);
    EXPECT_NEAR(arrow->_thisRigi->velocity().x, 18.2f, 1e-3f) << "nothing turned it back";
    EXPECT_GT(arrow->CURRENT_POS().x, player->CURRENT_POS().x + 2.0f);
}

TEST_F(FighterShieldBubble, AnOwnArrowFallingBackAfterTheGraceBounces) {
    // Straight up at strength 14: back down into the bubble after about 0.9 s.
    Release(player->CURRENT_POS() + Vec2{0.01f, 10.0f}, (14.0f - 5.0f) / 4.4f);
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    Arrow* arrow = log->launched[0];
    ASSERT_TRUE(TicksUntil([&] { return arrow->_thisRigi->velocity().y < -2.0f; }, 60)) << "on its way down";
    const bool bounced = TicksUntil([&] { return arrow->_thisRigi->velocity().y > 0.0f; }, 60);
    EXPECT_TRUE(bounced);
    EXPECT_GT(arrow->CURRENT_POS().y, kGroundTop + 0.5f) << "it never reached the ground";
}

TEST_F(FighterShieldBubble, EnemyArrowsBounceOffIt) {
    EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
    archer->SetCURRENT_POS({4.0f, 0.0f});
    const int saved = GameMath::_configprobailityHitTargetOfArcher;
    GameMath::_configprobailityHitTargetOfArcher = 100;
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 300));
    GameMath::_configprobailityHitTargetOfArcher = saved;
    nock::Ref<Arrow> arrow(log->launched[0]);
    // On its curve it is kinematic; the bubble knocks it loose before it reaches the archer.
    const bool knocked = TicksUntil(
        [&] { return !arrow || arrow->_thisRigi->bodyType() == nock::RigidbodyType2D::Dynamic; }, 180);
    ASSERT_TRUE(knocked);
    ASSERT_TRUE(arrow) << "it bounced instead of ending in the archer";
    EXPECT_GT(Vec2::distance(arrow->CURRENT_POS(), player->CURRENT_POS()), 0.8f);
}

}  // namespace
}  // namespace fighter_test
