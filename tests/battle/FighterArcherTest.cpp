// The enemy archer: starting areas and walks of the seven move styles, its aim, the timing of its
// shots (and the super archer's second one), freezing, bosses, and a fallen player.
#include "FighterScene.h"

namespace fighter_test {
namespace {

// The fixture for the enemy archer. Archers made here attack on their own timer, so tests about
// walking or aiming cancel "Attack" first.
class FighterArcher : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        player = Player();
        ASSERT_NE(player, nullptr);
    }

    EnemyArcher* Archer(STYLE style, bool boss = false) {
        return Enemy<EnemyArcher>(fighters::ArcherTemplatePath(style), boss);
    }

    // The archers' arrows launched so far (the player launches none in these tests).
    std::vector<Arrow*> Arrows() const { return log->launched; }

    Character* player = nullptr;
};

// The area in which a style may appear, and whether it walks afterwards. Equal bounds pin an axis:
// horizontal starts at x = 1 exactly, with y anywhere from -2 to 2.
struct StyleCase {
    STYLE style;
    float xMin, xMax, yMin, yMax;
    bool walks;
};

class FighterArcherStyle : public FighterArcher, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(FighterArcherStyle, AppearsInItsAreaAndWalksItsWayPointsInALoop) {
    const StyleCase& c = GetParam();
    for (int round = 0; round < 3; ++round) {  // three draws of the starting spot
        EnemyArcher* archer = Archer(c.style);
        archer->cancelInvoke("Attack");
        const Vec2 start = archer->CURRENT_POS();
        EXPECT_GE(start.x, c.xMin);
        EXPECT_LE(start.x, c.xMax);
        EXPECT_GE(start.y, c.yMin);
        EXPECT_LE(start.y, c.yMax);
        // The way-points are read where the archer appeared, and their markers vanish.
        const std::vector<Vec2>& offsets = fighters::ArcherPath(c.style);
        ASSERT_EQ(archer->iTotalPathPoint, static_cast<int>(offsets.size()));
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            // LIST_PATH holds world positions, the style's offsets added to the spot drawn for
            // this archer, so the path stays put while the archer walks along it.
            EXPECT_NEAR(archer->LIST_PATH[i].x, start.x + offsets[i].x, 1e-4f);
            EXPECT_NEAR(archer->LIST_PATH[i].y, start.y + offsets[i].y, 1e-4f);
        }
        EXPECT_FALSE(archer->MOVE_PATH_GROUP->gameObject().activeSelf());
        // The object goes before the next round draws its spot; the tick lets the destruction take
        // effect.
        engine.destroy(&archer->gameObject());
        Ticks(1);
    }

    EnemyArcher* archer = Archer(c.style);
    archer->cancelInvoke("Attack");
    const Vec2 start = archer->CURRENT_POS();
    // Ends just short of the 0.5 s mark, so the start has to be unchanged here while the walking
    // part below still sees the first leg from its beginning.
    Seconds(0.45f);
    EXPECT_EQ(archer->CURRENT_POS(), start) << "no step in the first 0.5 s";
    if (!c.walks) {
        Seconds(5.0f);
        EXPECT_EQ(archer->CURRENT_POS(), start);
        return;
    }
    // Along the loop: each way-point in turn, back to the first after the last.
    const float speed = GameMath::GetSpeed(archer->eMoveSpeed);
    // A walking style needs at least one way-point, because the loop below takes remainders by n.
    const std::size_t n = archer->LIST_PATH.size();
    // One step more than the loop has points, to see it close. With four points next runs 1, 2, 3,
    // 0, 1: the index names the point now headed for, and it moves on when the one before is
    // reached.
    for (std::size_t k = 1; k <= n + 1; ++k) {
        const std::size_t next = k % n;
        const Vec2 from = archer->CURRENT_POS();
        // The ticks the leg needs at full speed plus 60 spare, which also cover the wait before
        // the first step: a leg of 100 ticks is given 160.
        const int budget = static_cast<int>((from - archer->vTargetPos).length() / (speed * kTick)) + 60;
        ASSERT_TRUE(TicksUntil([&] { return archer->iIndexPos == static_cast<int>(next); }, budget))
            << k << " at " << archer->CURRENT_POS().x << "," << archer->CURRENT_POS().y << " to "
            << archer->vTargetPos.x << "," << archer->vTargetPos.y << " index " << archer->iIndexPos
            << " allowed " << archer->bAllowMove;
        // The point before next, counted round the loop. Adding n first keeps the unsigned
        // subtraction from wrapping: with n = 4 and next = 0 it gives 3.
        const Vec2 reached = archer->LIST_PATH[(next + n - 1) % n];
        EXPECT_LT(Vec2::distance(archer->CURRENT_POS(), reached), 1e-4f);
        EXPECT_EQ(archer->vTargetPos, archer->LIST_PATH[next]);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FighterArcherStyle,
                         ::testing::Values(StyleCase{STYLE::no_move, -4.2f, 8.0f, -1.79f, 3.0f, false},
                                           StyleCase{STYLE::horizontal, 1.0f, 1.0f, -2.0f, 2.0f, true},
                                           StyleCase{STYLE::horizontal_ziczac, 1.0f, 1.0f, -2.0f, 2.0f, true},
                                           StyleCase{STYLE::square, -1.3f, 5.3f, -1.0f, 1.3f, true},
                                           StyleCase{STYLE::triangle, -1.3f, 5.3f, -1.0f, 1.3f, true},
                                           StyleCase{STYLE::vertical, -1.5f, 7.0f, 0.5f, 0.5f, true},
                                           StyleCase{STYLE::vertical_ziczac, -1.5f, 7.0f, 0.5f, 0.5f, true}),
                         [](const auto& info) { return std::string(toString(info.param.style)); });

TEST_F(FighterArcher, AGroupWithoutWayPointsLeavesItStanding) {
    const nock::Template* tmpl = engine.resources().findTemplate(fighters::ArcherTemplatePath(STYLE::square));
    // Made by hand because the group must be emptied between instantiating and Init, which is
    // where the way-points are read.
    GameObject* obj = engine.instantiate(*tmpl, GameMath::HIDING_POS, 0.0f);
    auto* archer = obj->getComponent<EnemyArcher>();
    nock::Transform* group = archer->MOVE_PATH_GROUP.get();
    while (group->childCount() > 0) group->child(0)->setParent(nullptr);
    archer->Init();
    archer->cancelInvoke("Attack");
    EXPECT_EQ(archer->iTotalPathPoint, 0);
    const Vec2 start = archer->CURRENT_POS();
    Seconds(3.0f);
    EXPECT_EQ(archer->CURRENT_POS(), start);
}

TEST_F(FighterArcher, StartingOnWayPointZeroItNeverSetsOff) {
    const nock::Template* tmpl =
        engine.resources().findTemplate(fighters::ArcherTemplatePath(STYLE::horizontal));
    GameObject* obj = engine.instantiate(*tmpl, GameMath::HIDING_POS, 0.0f);
    auto* archer = obj->getComponent<EnemyArcher>();
    // A zero offset puts way-point 0 exactly on the spot where the archer appears, so its first
    // target is no distance away.
    archer->MOVE_PATH_GROUP->child(0)->setLocalPosition({});
    archer->Init();
    archer->cancelInvoke("Attack");
    const Vec2 start = archer->CURRENT_POS();
    Seconds(3.0f);
    EXPECT_EQ(archer->CURRENT_POS(), start);
}

// On start-up an archer draws r from 0 to 99 and is a super archer when r is 49 or less: half
// of all archers. Each start-up here runs on a generator seeded anew, and a copy with the same
// seed tells which r it drew.
TEST_F(FighterArcher, HalfOfAllArchersAreSuperArchers) {
    // One archer serves for all draws; calling start() again repeats only its start-up.
    EnemyArcher* archer = Archer(STYLE::no_move);
    const int starts = 2000;
    int supers = 0;
    bool sawLastSuper = false, sawFirstPlain = false;
    for (int seed = 1; seed <= starts; ++seed) {
        // The same seed gives the same sequence, so the copy's first number equals the archer's as
        // long as start() draws r before anything else. Another draw placed ahead of it would
        // break this comparison.
        nock::Random copy(static_cast<std::uint64_t>(seed));
        const int r = copy.range(0, 100);
        engine.random().seed(static_cast<std::uint64_t>(seed));
        archer->start();
        ASSERT_EQ(archer->bSuperEnemy, r <= 49) << "r = " << r;
        supers += archer->bSuperEnemy ? 1 : 0;
        sawLastSuper = sawLastSuper || r == 49;
        sawFirstPlain = sawFirstPlain || r == 50;
    }
    EXPECT_TRUE(sawLastSuper && sawFirstPlain) << "both sides of the line were drawn";
    // The spread of a share over 2000 fair draws is about 0.011, so 0.03 is generous. As the seeds
    // are always 1 to 2000, the result doesn't vary between runs.
    EXPECT_NEAR(static_cast<double>(supers) / starts, 0.5, 0.03);
}

TEST_F(FighterArcher, AimsStraightAtThePlayerAsOftenAsTheFormulaSays) {
    EnemyArcher* archer = Archer(STYLE::no_move);
    archer->cancelInvoke("Attack");
    for (auto mode : {TheEnumManager::GAME_MODE::campain, TheEnumManager::GAME_MODE::nightmare}) {
        host.record.eGAME_MODE = mode;
        int direct = 0;
        const int n = 4000;
        float leftmost = 0.0f, rightmost = 0.0f;  // the widest scatter seen either way
        for (int i = 0; i < n; ++i) {
            const Vec2 target = archer->GetTargetPos();
            EXPECT_EQ(target.y, player->CURRENT_POS().y);
            // Exact equality is enough to tell the two cases apart: a direct aim returns the
            // player's position itself, while a scattered one has an offset added to x.
            if (target == player->CURRENT_POS()) {
                ++direct;
            } else {
                const float offset = target.x - player->CURRENT_POS().x;
                EXPECT_LE(std::fabs(offset), 8.0f + 1e-4f);
                leftmost = std::min(leftmost, offset);
                rightmost = std::max(rightmost, offset);
            }
        }
        // Uniform over -8..8: thousands of draws come close to both ends.
        EXPECT_LT(leftmost, -7.8f) << toString(mode);
        EXPECT_GT(rightmost, 7.8f) << toString(mode);
        int hits = 0;
        // Tries each draw from 0 to 100, both ends included. That makes 101 equally likely values,
        // hence the division by 101 and not 100.
        for (int r = 0; r <= 100; ++r) hits += GameMath::HitCharacterForDraw(mode, r) ? 1 : 0;
        const double p = hits / 101.0;
        const double share = static_cast<double>(direct) / n;
        // The allowance is four standard errors of a share: with p = 0.5 and 4000 draws, 4 *
        // 0.0079, or about 0.032.
        EXPECT_NEAR(share, p, 4.0 * std::sqrt(p * (1.0 - p) / n)) << toString(mode);
    }
}

TEST_F(FighterArcher, ShootsThreeAndAHalfSecondsInAndTheSuperArcherAgainASecondLater) {
    EnemyArcher* plain = Archer(STYLE::no_move);
    EnemyArcher* super = Archer(STYLE::no_move);
    const double t0 = engine.time().timeAsDouble();
    Ticks(1);  // their start-up draws who is super
    // Set after the first tick, because the start-up would otherwise overwrite the flag with its
    // own draw.
    plain->bSuperEnemy = false;
    super->bSuperEnemy = true;
    // Stops a little before the first launch at 3.4 s. The next 1.1 s end near 4.45 s, past the
    // super archer's second arrow at 3 + 1 + 0.3 = 4.3 s.
    Seconds(3.35f);
    EXPECT_TRUE(Arrows().empty());
    Seconds(1.1f);
    // 3 s to the first attack, 0.1 s to the shot routine, 0.3 s of the draw; the second shot's
    // routine waits 1 s instead of 0.1.
    ASSERT_EQ(Arrows().size(), 3u);
    EXPECT_NEAR(log->launchTimes[0] - t0, 3.4, 2 * kTick);
    EXPECT_NEAR(log->launchTimes[1] - t0, 3.4, 2 * kTick);
    EXPECT_NEAR(log->launchTimes[2] - t0, 4.3, 2 * kTick);
    EXPECT_EQ(log->launched[2]->Owner(), super);
    for (Arrow* arrow : Arrows()) {
        EXPECT_FALSE(arrow->_thisRigi->bodyType() == nock::RigidbodyType2D::Dynamic) << "curve flight";
        const float d = Vec2::distance(arrow->vBeginPos, arrow->vTargetPos);
        // The height of the curve follows from the distance: a target 9 units away gives a height
        // of 6.
        EXPECT_NEAR(arrow->fBezierHigh, d / 1.5f, 1e-4f);
        EXPECT_EQ(arrow->vTargetPos.y, player->CURRENT_POS().y);
    }
    // The curve starts at the bow (which the draw has moved a little since).
    EXPECT_LT(Vec2::distance(log->launched[0]->vBeginPos, plain->m_tranAttackPoin->position()), 0.6f);
    EXPECT_FALSE(plain->bIsAttacking);
    EXPECT_EQ(plain->CURRENT_HP(), plain->ORIGINAL_HP()) << "its arrow left its hand untouched";
    EXPECT_EQ(super->CURRENT_HP(), super->ORIGINAL_HP());
    // Then every ATTACK_SPEED seconds (7 s at level 1).
    Seconds(7.0f);
    // The second round starts at 10 s: both archers launch at 10.4 s and the super archer again at
    // 11.3 s, just inside the 11.45 s run so far. Three more arrows make six.
    EXPECT_EQ(Arrows().size(), 6u);
}

TEST_F(FighterArcher, AFreezeDuringTheDrawStopsTheShotAndKeepsTheAttackFlag) {
    EnemyArcher* archer = Archer(STYLE::no_move);
    Ticks(1);
    archer->bSuperEnemy = false;
    // Lands between 3.1 s, when the shot routine starts to draw, and 3.4 s, when the arrow would
    // leave, so the freeze hits in mid-draw.
    Seconds(3.2f);  // drawing the bow
    ASSERT_TRUE(archer->bIsAttacking);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    ASSERT_TRUE(archer->IsFreezeActived);
    Seconds(1.0f);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_TRUE(archer->bIsAttacking) << "the stopped routine never cleared it";
    // Its next repeat after the thaw shoots again and clears the flag.
    Seconds(7.0f);
    EXPECT_FALSE(archer->IsFreezeActived);
    EXPECT_EQ(Arrows().size(), 1u);
    EXPECT_FALSE(archer->bIsAttacking);
}

TEST_F(FighterArcher, ABossArchersArrowsAreLargerAndCarryTheBossDamage) {
    EnemyArcher* boss = Archer(STYLE::no_move, true);
    EXPECT_EQ(boss->DAMAGE, boss->WEAPON->DAMAGE_FOR_BOSS());
    EXPECT_EQ(boss->ORIGINAL_HP(), boss->DATA->BASE_HP_BOSS());
    EXPECT_FLOAT_EQ(boss->transform().localScale().x, 1.5f);
    Ticks(1);
    boss->bSuperEnemy = false;
    Seconds(3.5f);
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_FLOAT_EQ(log->launched[0]->transform().localScale().x, 1.5f);
    EnemyArcher* plain = Archer(STYLE::no_move);
    EXPECT_EQ(plain->DAMAGE, plain->WEAPON->DAMAGE_FOR_ENEMY());
}

TEST_F(FighterArcher, WithThePlayerDownNoNewArrowsLeave) {
    EnemyArcher* archer = Archer(STYLE::no_move);
    auto shot = ShotBy(archer);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, shot.get());
    ASSERT_TRUE(player->isDie());
    // Long enough for the first attack at 3 s and even a super archer's second arrow at 4.3 s.
    Seconds(5.0f);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_FALSE(archer->bIsAttacking);
}

TEST_F(FighterArcher, ItsArrowsFlyAtThePlayerAndCanHitIt) {
    EnemyArcher* archer = Archer(STYLE::no_move);
    archer->SetCURRENT_POS({4.0f, 0.0f});
    const int hp = player->iCurrent_Hp;
    // Aim every shot at the player.
    const int saved = GameMath::_configprobailityHitTargetOfArcher;
    GameMath::_configprobailityHitTargetOfArcher = 100;
    Seconds(6.5f);
    GameMath::_configprobailityHitTargetOfArcher = saved;
    ASSERT_FALSE(Arrows().empty());
    EXPECT_LT(player->iCurrent_Hp, hp) << "a curved arrow aimed at the feet meets a limb on its way";
}

TEST_F(FighterArcher, DeathTakesThePlatformAlongTwoSecondsLater) {
    EnemyArcher* archer = Archer(STYLE::no_move);
    // The reference turns false once its object is destroyed, so it can be tested safely after the
    // platform has gone. The checks at 1.9 s and 2.1 s bracket the two seconds.
    nock::Ref<GameObject> platform = archer->objGround;
    ASSERT_TRUE(platform);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(archer, shot.get());
    Seconds(1.9f);
    EXPECT_TRUE(platform);
    Seconds(0.2f);
    EXPECT_FALSE(platform);
}

}  // namespace
}  // namespace fighter_test
