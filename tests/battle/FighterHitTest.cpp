// The four hit zones on real fighters: body, head, hat and shield hits with their scores, events
// and edge cases, as the projectiles post them.
#include <box2d/box2d.h>

#include <string>
#include <tuple>

#include "FighterScene.h"
#include "engine/render/TextMesh.h"
#include "game/battle/presentation/TextScore.h"

namespace fighter_test {
namespace {

// The fixture for the hit tests. Most of them post the hit events directly, which skips the
// collision and the choice of zone, and then compare the fighter's points, the score and the
// logged events.
class FighterHit : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        player = Player();
        ASSERT_NE(player, nullptr);
    }

    // An archer that stands and holds its fire, so only the test's hits land.
    EnemyArcher* Archer(bool boss = false) {
        EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move), boss);
        // Without its attack an archer can't wound the player or add launches while a test lets
        // time pass.
        archer->cancelInvoke("Attack");
        return archer;
    }

    // Strips what Init drew and gives the fighter exactly these stats.
    static void Dress(CharacterBase* f, int hp, const HatData* hat = nullptr,
                      const ShieldData* shield = nullptr) {
        // Setting the full value also refills the current hit points, so a dressed fighter starts
        // unhurt.
        f->SetORIGINAL_HP(hp);
        f->HAT = hat;
        // A null hat or shield means none is worn and leaves zero points; otherwise the points
        // start at the catalog's full value. The fighter only points at the catalog entry.
        f->DEFENSE_HAT = hat ? hat->iConfig_Headshot : 0;
        f->SHIELD = shield;
        f->DEFENSE_SHIELD = shield ? shield->iConfig_BaseDefense : 0;
    }

    Character* player = nullptr;
};

// A hit and what it leaves. hpAfter is hp - damage but at least 0, so 5 - 20 leaves 0. The score
// is 200 while the enemy lives and 300 when the hit kills it.
struct BodyCase {
    const char* name;
    int hp;
    int damage;
    int hpAfter;
    int score;
    bool dies;
};

class FighterBodyHit : public FighterHit, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(FighterBodyHit, CostsTheShootersDamageAndScoresByWhatIsLeft) {
    const BodyCase& c = GetParam();
    EnemyArcher* enemy = Archer();
    Dress(enemy, c.hp);
    // Set before the shot is made, so the case's damage is in place whenever the projectile takes
    // it over.
    player->DAMAGE = c.damage;
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, shot.get());
    EXPECT_EQ(enemy->iCurrent_Hp, c.hpAfter);
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(enemy->isDie(), c.dies);
    EXPECT_EQ(log->deaths.size(), c.dies ? 1u : 0u);
    // The health bar shows what is left.
    EXPECT_FLOAT_EQ(enemy->m_TranHP->localScale().x,
                    static_cast<float>(c.hpAfter) / static_cast<float>(c.hp));
}

INSTANTIATE_TEST_SUITE_P(Cases, FighterBodyHit,
                         ::testing::Values(BodyCase{"leaves_one", 21, 20, 1, 200, false},
                                           BodyCase{"leaves_exactly_zero", 20, 20, 0, 300, true},
                                           BodyCase{"overkill_stops_at_zero", 5, 20, 0, 300, true},
                                           BodyCase{"scratch", 100, 1, 99, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FighterHit, HitPointsSetThroughTheirFullValueStartFullAndNeverGoNegative) {
    EnemyArcher* enemy = Archer();
    enemy->SetORIGINAL_HP(40);
    EXPECT_EQ(enemy->CURRENT_HP(), 40);
    EXPECT_FLOAT_EQ(enemy->FACTOR_HP(), 1.0f);
    // A negative value is stored as 0, and 0 counts as dead.
    enemy->SetCURRENT_HP(-5);
    EXPECT_EQ(enemy->CURRENT_HP(), 0);
    EXPECT_TRUE(enemy->isDie());
    // Without any hit points at all the bar reads empty rather than not-a-number.
    enemy->SetORIGINAL_HP(0);
    // The factor is current over full points, which would be 0 / 0 here; it has to come out as 0
    // because the bar's width depends on it.
    EXPECT_EQ(enemy->FACTOR_HP(), 0.0f);
}

TEST_F(FighterHit, OnlyTheNamedFighterIsHurt) {
    EnemyArcher* struck = Archer();
    EnemyArcher* other = Archer();
    Dress(struck, 100);
    Dress(other, 100);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(struck, shot.get());
    EXPECT_LT(struck->iCurrent_Hp, 100);
    // The hit event names its target, and the other fighters in the scene must leave it alone.
    EXPECT_EQ(other->iCurrent_Hp, 100);
    EXPECT_EQ(player->iCurrent_Hp, player->iOriginal_hp);
}

TEST_F(FighterHit, AnEnemyShotScoresNothingAndTheDeadIgnoreHits) {
    EnemyArcher* shooter = Archer();
    EnemyArcher* enemy = Archer();
    Dress(enemy, 30);
    shooter->DAMAGE = 30;
    auto shot = ShotBy(shooter);
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, shot.get());
    EXPECT_TRUE(enemy->isDie());
    EXPECT_EQ(Score(), 0);
    // Further hits of every kind do nothing to the fallen.
    auto mine = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, mine.get());
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, mine.get());
    EXPECT_EQ(Score(), 0);
    // Still one after three hits: the death is announced by the hit that kills, and later ones are
    // dropped before they reach score or events.
    EXPECT_EQ(log->deaths.size(), 1u);
}

TEST_F(FighterHit, AnArrowStillHurtsAfterItsShooterIsGone) {
    EnemyArcher* shooter = Archer();
    shooter->DAMAGE = 25;
    const nock::Template* tmpl =
        engine.resources().findTemplate(projectiles::TemplatePath(TheEnumManager::WEAPON::weapon_defaul));
    ASSERT_NE(tmpl, nullptr);
    Arrow* arrow = engine.instantiate(*tmpl, GameMath::HIDING_POS, 0.0f)->getComponent<Arrow>();
    ASSERT_NE(arrow, nullptr);
    arrow->Init(shooter);
    // Flushing carries out the destruction now and not at the end of a step. The arrow's reference
    // to its owner is then null, and the damage of 25 must come from what the arrow itself kept.
    engine.destroy(&shooter->gameObject());
    engine.flush();
    ASSERT_EQ(arrow->_CharacterOwner.get(), nullptr);
    const int before = player->iCurrent_Hp;
    TheEventManager::PostEnemy_OnWeaponHitBody(player, arrow);
    EXPECT_EQ(player->iCurrent_Hp, before - 25);
}

TEST_F(FighterHit, AHeadshotKillsWhateverTheHitPoints) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 100000);
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, shot.get());
    EXPECT_TRUE(enemy->isDie());
    // The head-shot score stands alone; the 300 for a killing body hit isn't added to it.
    EXPECT_EQ(Score(), 1000);  // a head-shot
    ASSERT_EQ(log->deaths.size(), 1u);
    EXPECT_EQ(log->deaths[0], enemy);
}

TEST_F(FighterHit, AHeadshotOnThePlayerKillsItAndPostsItsHealth) {
    EnemyArcher* enemy = Archer();
    auto shot = ShotBy(enemy);
    const int posts = log->healthPosts;
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, shot.get());
    EXPECT_TRUE(player->isDie());
    EXPECT_GT(log->healthPosts, posts);
    EXPECT_EQ(Score(), 0);
}

// The floating number at the struck enemy: a minus and the shooter's damage, within a unit of it.
TEST_F(FighterHit, TheDamageNumberShowsMinusTheDamageBesideTheStruckEnemy) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 100);
    // A fixed place for the enemy, so that the distance of the number can be checked against known
    // coordinates.
    enemy->SetCURRENT_POS({4.0f, 1.0f});
    player->DAMAGE = 37;
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, shot.get());
    std::vector<GameObject*> shown;
    // Pooled copies stay in the list when they aren't in use, so only the active ones count as
    // shown.
    for (const auto& copy : pools->GetObjectPooling(TheEnumManager::POOL::effect_text_score)->LIST_POOL)
        if (copy && copy->activeSelf()) shown.push_back(copy.get());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getComponent<TextScore>()->m_textmesh->text(), "-37");
    EXPECT_LE(Vec2::distance(shown[0]->transform().position(), Vec2{4.0f, 1.0f}), 1.0f + 1e-4f);
}

// On death the head is thrown up and away from the fighter's own side: up and right for an
// enemy, up and left for the player, by an impulse of 15 to 30 along each axis.
TEST_F(FighterHit, AFallenFightersHeadFliesUpAndAwayFromItsSide) {
    struct Case {
        const char* name;
        CharacterBase* fighter;
        float xSign;
    };
    EnemyArcher* enemy = Archer();
    for (const Case& c : {Case{"enemy", enemy, 1.0f}, Case{"player", player, -1.0f}}) {
        SCOPED_TRACE(c.name);
        GameObject* head = Limb(c.fighter, "head");
        ASSERT_NE(head, nullptr);
        auto* rigi = head->getComponent<nock::Rigidbody2D>();
        // The shot belongs to the other side. In the second round the shooter is the enemy that
        // fell in the first, which works because its object is still there when no time has
        // passed.
        auto shot = ShotBy(c.fighter == player ? static_cast<CharacterBase*>(enemy) : player);
        TheEventManager::PostEnemy_OnWeaponHitHeadshot(c.fighter, shot.get());
        ASSERT_TRUE(c.fighter->isDie());
        // An impulse changes the velocity at once, by impulse / mass.
        const Vec2 push = rigi->velocity() * rigi->mass();
        // Both axes get the same size of push, so the head leaves at 45 degrees and only the sign
        // of x depends on the side.
        EXPECT_NEAR(push.x, c.xSign * push.y, 1e-3f);
        EXPECT_GE(push.y, 15.0f - 1e-3f);
        EXPECT_LE(push.y, 30.0f + 1e-3f);
    }
}

enum class Piece { Hat, Shield };

// Points before and after a hit. An ordinary enemy loses one and a boss two, with 0 as the floor:
// a boss with 1 point ends at 0, not -1, and the piece breaks off.
struct WornCase {
    const char* name;
    bool boss;
    int points;  // hat or shield points before the hit
    int pointsAfter;
    bool drops;
};

class FighterWornHit : public FighterHit,
                       public ::testing::WithParamInterface<std::tuple<Piece, WornCase>> {};

// Hat and shield alike: a hit takes points (two from a boss), not hit points, and the last point
// breaks the piece off; the read-out shows what is left while the piece is still carried.
TEST_P(FighterWornHit, APieceLosesPointsNotHitPoints) {
    const auto& [piece, c] = GetParam();
    const bool hat = piece == Piece::Hat;
    EnemyArcher* enemy = Archer(c.boss);
    const HatData* hatData = catalog->GetHat(TheEnumManager::HAT::hat_2);
    const ShieldData* shieldData = catalog->GetShield(TheEnumManager::SHIELD::shield_2);
    Dress(enemy, 50, hat ? hatData : nullptr, hat ? nullptr : shieldData);
    // A reference to whichever counter the case is about, so that the same checks serve both
    // pieces.
    int& points = hat ? enemy->DEFENSE_HAT : enemy->DEFENSE_SHIELD;
    // Replaces the full value that Dress has just set; the read-out still shows the catalog's full
    // value after the slash.
    points = c.points;
    auto shot = ShotBy(player);
    if (hat)
        TheEventManager::PostEnemy_OnWeaponHitHat(enemy, shot.get());
    else
        TheEventManager::PostEnemy_OnWeaponHitShield(enemy, shot.get());
    EXPECT_EQ(enemy->iCurrent_Hp, 50);
    EXPECT_EQ(points, c.pointsAfter);
    EXPECT_EQ(hat ? enemy->HAT == nullptr : enemy->SHIELD == nullptr, c.drops);
    EXPECT_EQ(hat ? enemy->m_CharacterOutfit->bDropHat : enemy->m_CharacterOutfit->bDropShield, c.drops);
    EXPECT_EQ(Score(), 50);  // a hat or shield hit
    ItemText* text = enemy->_thisItemText.get();
    EXPECT_EQ(text->gameObject().activeSelf(), !c.drops);
    if (!c.drops) {
        const int total = hat ? hatData->iConfig_Headshot : shieldData->iConfig_BaseDefense;
        // The boss that goes from 3 points to 1 reads "1/" followed by the full value. Once the
        // piece has broken off the read-out is hidden, so its text isn't checked.
        EXPECT_EQ(text->strContent, std::to_string(c.pointsAfter) + "/" + std::to_string(total));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FighterWornHit,
    ::testing::Combine(::testing::Values(Piece::Hat, Piece::Shield),
                       ::testing::Values(WornCase{"keeps_it", false, 3, 2, false},
                                         WornCase{"last_point_breaks", false, 1, 0, true},
                                         WornCase{"boss_loses_two", true, 3, 1, false},
                                         WornCase{"boss_breaks_below_zero", true, 1, 0, true})),
    [](const auto& info) {
        const bool hat = std::get<0>(info.param) == Piece::Hat;
        return std::string(hat ? "hat_" : "shield_") + std::get<1>(info.param).name;
    });

TEST_F(FighterHit, TheReadOutHidesOneAndAHalfSecondsAfterTheLastHit) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 50, nullptr, catalog->GetShield(TheEnumManager::SHIELD::shield_2));
    // Enough points for two hits, 5 to 3; if the shield broke, the read-out would vanish for that
    // reason and not through its timer.
    enemy->DEFENSE_SHIELD = 5;
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitShield(enemy, shot.get());
    GameObject& readout = enemy->_thisItemText->gameObject();
    Seconds(1.0f);
    TheEventManager::PostEnemy_OnWeaponHitShield(enemy, shot.get());  // restarts the 1.5 s
    // Two seconds after the first hit but one after the second, so the read-out is still up only
    // if the second hit restarted the time. Another 0.6 s makes 1.6 s and takes it past the end.
    Seconds(1.0f);
    EXPECT_TRUE(readout.activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(readout.activeSelf());
}

TEST_F(FighterHit, DyingAfterLosingTheHatDropsNoSecondHat) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 10, catalog->GetHat(TheEnumManager::HAT::hat_1));
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitHat(enemy, shot.get());  // hat_1 has one point
    ASSERT_TRUE(enemy->m_CharacterOutfit->bDropHat);
    // Dropped pieces come from a pool, so those lying about are its active copies. Counting before
    // and after the death shows how many the death itself added.
    const auto countActiveDrops = [&] {
        int n = 0;
        for (const auto& copy : pools->GetObjectPooling(TheEnumManager::POOL::drop_item)->LIST_POOL)
            if (copy && copy->activeSelf()) ++n;
        return n;
    };
    EXPECT_EQ(countActiveDrops(), 1);
    player->DAMAGE = 100;
    TheEventManager::PostEnemy_OnWeaponHitBody(enemy, shot.get());
    ASSERT_TRUE(enemy->isDie());
    // Death drops the shield slot (empty) and the weapon, but not the hat again.
    EXPECT_EQ(countActiveDrops(), 3);
}

TEST_F(FighterHit, PlayerShieldSupportStopsEverythingButAHeadshot) {
    EnemyArcher* enemy = Archer();
    enemy->DAMAGE = 10;
    // Shield and hat are given points so that a hit that got through would show as a loss in the
    // checks below.
    player->SHIELD = catalog->GetShield(TheEnumManager::SHIELD::shield_2);
    player->DEFENSE_SHIELD = 3;
    player->HAT = catalog->GetHat(TheEnumManager::HAT::hat_2);
    player->DEFENSE_HAT = 2;
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield);
    ASSERT_TRUE(player->IsShieldSuppportActived);
    const int hp = player->iCurrent_Hp;
    auto shot = ShotBy(enemy);
    TheEventManager::PostEnemy_OnWeaponHitBody(player, shot.get());
    TheEventManager::PostEnemy_OnWeaponHitShield(player, shot.get());
    TheEventManager::PostEnemy_OnWeaponHitHat(player, shot.get());
    EXPECT_EQ(player->iCurrent_Hp, hp);
    EXPECT_EQ(player->DEFENSE_SHIELD, 3);
    EXPECT_EQ(player->DEFENSE_HAT, 2);
    // The shield support lasts its catalog time (6 s), then hits land again.
    Seconds(6.1f);
    EXPECT_FALSE(player->IsShieldSuppportActived);
    // A body event costs hit points even though a shield is carried, since posting it directly
    // leaves out the collision that would have picked the shield.
    TheEventManager::PostEnemy_OnWeaponHitBody(player, shot.get());
    EXPECT_EQ(player->iCurrent_Hp, hp - 10);
    // Switched on again, because the first support has run out and the head-shot has to be tried
    // against an active one.
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, shot.get());
    EXPECT_TRUE(player->isDie());
}

TEST_F(FighterHit, HitsOnThePlayerPostItsHealth) {
    EnemyArcher* enemy = Archer();
    enemy->DAMAGE = 7;
    auto shot = ShotBy(enemy);
    const int hp = player->iCurrent_Hp;
    const int posts = log->healthPosts;
    TheEventManager::PostEnemy_OnWeaponHitBody(player, shot.get());
    EXPECT_EQ(player->iCurrent_Hp, hp - 7);
    // Exactly one post for each hit; the head-shot test above asks only for more than before.
    EXPECT_EQ(log->healthPosts, posts + 1);
    EXPECT_EQ(Score(), 0);
}

// --- through real arrows and the fighters' own colliders

class FighterArrowHit : public FighterHit {
  protected:
    // A player's arrow flying level into a limb of the fighter from the left.
    Arrow* ShootAt(CharacterBase* target, const char* limbName) {
        GameObject* limb = Limb(target, limbName);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return an arrow.
        EXPECT_NE(limb, nullptr) << limbName;
        const Vec2 aim = LimbCentre(limb);
        const nock::Template* tmpl =
            engine.resources().findTemplate(projectiles::TemplatePath(WEAPON::weapon_defaul));
        GameObject* obj = engine.instantiate(*tmpl, GameMath::HIDING_POS, 0.0f);
        // Inactive while it is set up and moved, so the arrow can't touch anything on the way from
        // the hiding place. It is switched on only once it stands 1.5 units left of the limb.
        obj->setActive(false);
        Arrow* arrow = obj->getComponent<Arrow>();
        arrow->Init(player);
        obj->transform().setRotation(-90.0f);
        obj->transform().setPosition(aim - Vec2{1.5f, 0.0f});
        obj->setActive(true);
        auto* rigi = obj->getComponent<nock::Rigidbody2D>();
        // Without gravity the arrow keeps the height of the limb's centre, so it meets the limb it
        // was aimed at.
        rigi->setGravityScale(0.0f);
        arrow->AddForce({20.0f, 0.0f});
        return arrow;
    }

    // The centre of a limb's collider in the world.
    static Vec2 LimbCentre(GameObject* limb) {
        // The box of the first collision shape, in world coordinates. Box2D brings it up to date
        // when the world steps, so let a tick or two run after moving a fighter and before aiming
        // at it.
        const b2Vec2 c = limb->getComponent<nock::Collider2D>()->fixtures().front()->GetAABB(0).GetCenter();
        return {c.x, c.y};
    }
};

TEST_F(FighterArrowHit, ABareHeadIsAHeadshotAndTheFighterFallsAsARagdoll) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 500);
    Ticks(2);
    ShootAt(enemy, "head");
    ASSERT_TRUE(TicksUntil([&] { return enemy->isDie(); }, 60));
    EXPECT_EQ(Score(), 1000);  // a head-shot
    // Limbs are dynamic and joined, colliders solid: the body collapses onto its platform.
    for (const auto& rigi : enemy->LIST_RIGI_BODY) EXPECT_FALSE(rigi->isKinematic());
    for (const auto& hinge : enemy->LIST_HINGE_JOINT) EXPECT_TRUE(hinge->enabled());
    for (BodyComponent* part : enemy->gameObject().getComponentsInChildren<BodyComponent>(true))
        EXPECT_FALSE(part->_thisCollier2D->isTrigger()) << part->gameObject().name();
    // Watches for the object's destruction: the plain pointer enemy mustn't be used once this has
    // turned false.
    nock::Ref<EnemyArcher> alive(enemy);
    GameObject* torso = Limb(enemy, "torso");
    const float standing = torso->transform().position().y;
    Seconds(1.5f);
    EXPECT_LT(torso->transform().position().y, standing - 0.3f);
    // It lies on its platform, not below it.
    EXPECT_GT(torso->transform().position().y, enemy->CURRENT_POS().y - 0.1f);
    // Makes 2.1 s since the death, just past the two seconds after which the body is removed.
    Seconds(0.6f);
    EXPECT_FALSE(alive) << "an enemy is gone 2 s after its death";
}

TEST_F(FighterArrowHit, AHattedHeadTakesAHatHitAndABossHeadABodyHit) {
    EnemyArcher* hatted = Archer();
    Dress(hatted, 500, catalog->GetHat(TheEnumManager::HAT::hat_2));
    // The two stand well apart, and each arrow starts 1.5 units from its own target, so it meets
    // that fighter first.
    hatted->SetCURRENT_POS({0.0f, 0.0f});
    EnemyArcher* boss = Archer(true);
    Dress(boss, 500);
    boss->SetCURRENT_POS({6.0f, 2.0f});
    player->DAMAGE = 20;
    Ticks(2);
    ShootAt(hatted, "head");
    ShootAt(boss, "head");
    Seconds(0.5f);
    EXPECT_EQ(hatted->DEFENSE_HAT, 1);
    EXPECT_EQ(hatted->iCurrent_Hp, 500);
    EXPECT_FALSE(boss->isDie());
    // 500 - 20: a boss's bare head counts as body, so it costs the shooter's damage and doesn't
    // kill outright.
    EXPECT_EQ(boss->iCurrent_Hp, 480);
    EXPECT_EQ(Score(), 50 + 200);  // a hat hit and a body hit
}

TEST_F(FighterArrowHit, ABodyPartWithAShieldCarriedHitsTheShield) {
    EnemyArcher* enemy = Archer();
    Dress(enemy, 500, nullptr, catalog->GetShield(TheEnumManager::SHIELD::shield_2));
    Ticks(2);
    ShootAt(enemy, "upper_leg_l");
    Seconds(0.5f);
    // The shield starts with its catalog value of 3 and loses one point, although the arrow struck
    // a leg: while a shield is carried it takes the hits on body parts.
    EXPECT_EQ(enemy->DEFENSE_SHIELD, 2);
    EXPECT_EQ(enemy->iCurrent_Hp, 500);
}

TEST_F(FighterArrowHit, ThePlayersOwnArrowLeavesItsBowWithoutHurtingIt) {
    const int hp = player->iCurrent_Hp;
    for (float force : {5.88f, 20.0f, 35.8f}) {
        gameplay->m_PlayerInput.vInputUp = player->CURRENT_POS() + Vec2{5.0f, 1.0f};
        // Turns a strength back into the drag that gives it: 5.88 needs a distance of 0.2, 20
        // about 3.41 and 35.8 exactly 7.
        gameplay->m_PlayerInput.fDistance = (force - 5.0f) / 4.4f;
        TheEventManager::PostGameEvent_OnPLayerShot();
        // Longer than the 0.3 s in which the archer refuses another shot, so all three are taken.
        Seconds(0.5f);
    }
    EXPECT_EQ(log->launched.size(), 3u);
    EXPECT_EQ(player->iCurrent_Hp, hp);
}

}  // namespace
}  // namespace fighter_test
