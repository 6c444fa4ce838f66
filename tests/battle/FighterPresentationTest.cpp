// The fighters' looks and small display parts: outfits and loose pieces, named animations, the
// effect timer, clouds and spinners.
#include <algorithm>
#include <utility>

#include "FighterScene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/presentation/Cloud.h"
#include "game/battle/presentation/DropItem.h"
#include "game/battle/presentation/Roration.h"
#include "game/battle/presentation/TimeLife.h"

namespace fighter_test {
namespace {

// Fighters are built from their real templates, put through an outfit change, a hit or a freeze,
// and then judged by the pictures, drawing orders, animator states and pooled pieces they end up
// with. Player() and Enemy<T>() of the shared scene supply the fighters, and time moves just when
// a test steps it with Ticks, Seconds or TicksUntil, so a check sees the state after a known
// number of frames. The later tests put a single component on a plain object: an animation entry,
// a life timer, a cloud or a spinner. Whatever a fighter or component reads on waking has to be
// set before the first step after its creation.
class FighterLooks : public FighterScene {};

TEST_F(FighterLooks, EveryFighterWearsWhatItCarries) {
    // The record is filled before Player() runs, because the battle controller spawns the archer
    // on its first frame and the outfit is dressed from these choices. Set afterwards, they would
    // come too late for the spawn.
    host.record.HAT_N_USE = TheEnumManager::HAT::hat_3;
    host.record.SHIELD_IN_USE = TheEnumManager::SHIELD::shield_4;
    host.record.CURRENT_ARMOR = TheEnumManager::ARMOR::armor_2;
    Character* player = Player();
    ASSERT_NE(player, nullptr);
    CharacterOutfit* outfit = player->m_CharacterOutfit.get();
    EXPECT_EQ(outfit->_hat->sprite(), engine.resources().find<const nock::VectorArt>(player->HAT->sprIcon));
    EXPECT_EQ(outfit->_weapon->sprite(),
              engine.resources().find<const nock::VectorArt>(player->WEAPON->sprWeapon));
    EXPECT_TRUE(outfit->_shield->sprite());
    EXPECT_TRUE(outfit->_armor->sprite());
    EXPECT_TRUE(outfit->_cloak->sprite());

    for (const std::string& path :
         {fighters::ArcherTemplatePath(STYLE::square), std::string(fighters::kEnemySoldierPath)}) {
        CharacterBase* enemy = Enemy<CharacterBase>(path);
        ASSERT_NE(enemy->WEAPON, nullptr) << path;
        EXPECT_EQ(enemy->m_CharacterOutfit->_weapon->sprite(),
                  engine.resources().find<const nock::VectorArt>(enemy->WEAPON->sprWeapon))
            << path;
        // The comparison above would also hold if the lookup found nothing and the slot were
        // empty, so this rules out two missing pictures passing as a match.
        EXPECT_TRUE(enemy->m_CharacterOutfit->_weapon->sprite()) << path << ": the picture exists";
        EXPECT_FALSE(enemy->m_CharacterOutfit->_armor->sprite()) << "enemies wear no armour";
        // Hat and shield are optional for enemies, so the test ties the picture to the data: a
        // slot shows something exactly when the fighter carries that item.
        EXPECT_EQ(static_cast<bool>(enemy->m_CharacterOutfit->_hat->sprite()), enemy->HAT != nullptr);
        EXPECT_EQ(static_cast<bool>(enemy->m_CharacterOutfit->_shield->sprite()), enemy->SHIELD != nullptr);
    }
    // The mage keeps its staff whatever fireball it throws.
    EnemyMagic* mage = Enemy<EnemyMagic>(fighters::kEnemyMagicPath);
    EXPECT_EQ(mage->m_CharacterOutfit->_weapon->sprite(),
              engine.resources().find<const nock::VectorArt>("figure/enemy_magic/staff"));
}

// The lowest and highest drawing order of a fighter's figure: its limbs and worn pieces.
std::pair<int, int> FigureOrders(const CharacterBase& _fighter) {
    // The five outfit slots are added whatever the limb list holds, so the vector is never empty
    // and the min and max iterators can be dereferenced. Each limb in the list needs a
    // SpriteRenderer on its own object.
    std::vector<int> orders;
    for (const auto& rigi : _fighter.LIST_RIGI_BODY)
        orders.push_back(rigi->gameObject().getComponent<nock::SpriteRenderer>()->sortingOrder());
    const CharacterOutfit& outfit = *_fighter.m_CharacterOutfit.get();
    for (const auto* slot : {&outfit._hat, &outfit._shield, &outfit._weapon, &outfit._armor, &outfit._cloak})
        orders.push_back((*slot)->sortingOrder());
    return {*std::min_element(orders.begin(), orders.end()), *std::max_element(orders.begin(), orders.end())};
}

TEST_F(FighterLooks, EachFighterDrawsAsAWholeInItsOwnBandThePlayerInFront) {
    Character* player = Player();
    ASSERT_NE(player, nullptr);
    // Index 0 is the player and 1 to 4 are enemies, which is why the loops below treat i > 0 as
    // "enemy". Two archers come from the same template, so bands must differ per fighter and not
    // merely per kind.
    std::vector<CharacterBase*> fighters{player};
    for (const std::string& path :
         {fighters::ArcherTemplatePath(STYLE::square), fighters::ArcherTemplatePath(STYLE::square),
          std::string(fighters::kEnemyMagicPath), std::string(fighters::kEnemySoldierPath)})
        fighters.push_back(Enemy<CharacterBase>(path));

    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);  // the enemies' ice too
    const int playerLowest = FigureOrders(*player).first;
    for (size_t i = 0; i < fighters.size(); ++i) {
        const auto [lowest, highest] = FigureOrders(*fighters[i]);
        // A band is half open: orders run from iSortingBand up to, but not including, iSortingBand
        // + kBandWidth. The ice must fit in that range too, above the highest limb or worn piece.
        const int bandTop = fighters[i]->iSortingBand + CharacterSorting::kBandWidth;
        EXPECT_GE(lowest, fighters[i]->iSortingBand);
        EXPECT_LT(highest, bandTop);
        if (i > 0) {
            GameObject* ice = fighters[i]->objFreeze.get();
            ASSERT_NE(ice, nullptr) << "enemy " << i;
            const int iceOrder = ice->getComponent<nock::SpriteRenderer>()->sortingOrder();
            EXPECT_GT(iceOrder, highest) << "the ice covers its own fighter";
            EXPECT_LT(iceOrder, bandTop) << "and no one in front of it";
        }
        EXPECT_LT(highest, CharacterSorting::kOverFighters) << "bars, shots and effects stay on top";
        if (i > 0) {
            EXPECT_LT(highest, playerLowest) << "enemy " << i << " behind the player";
        }
        // Comparing with the enemies before i covers each pair once, six pairs for four enemies.
        // Two figures do not interleave when one's highest order lies below the other's lowest,
        // whichever of them is in front.
        for (size_t j = 1; j < i; ++j) {
            const auto [otherLowest, otherHighest] = FigureOrders(*fighters[j]);
            EXPECT_TRUE(highest < otherLowest || lowest > otherHighest) << "enemies " << j << " and " << i;
        }
    }
    // Bands wrap round inside the renderer's range however many enemies a run spawns.
    EXPECT_EQ(CharacterSorting::EnemyBand(CharacterSorting::kEnemyBands), CharacterSorting::EnemyBand(0));
    // ~0u is the largest unsigned value, so it stands for the most extreme spawn index; even that
    // band has to stay behind the player's.
    EXPECT_LT(CharacterSorting::EnemyBand(~0u), CharacterSorting::kPlayerBand);
}

TEST_F(FighterLooks, ALostPieceFliesOffOnceAndReturnsToItsPoolOffTheField) {
    EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
    // The pending attack is cancelled so that shooting does not disturb the archer or its bow
    // during the frames stepped below.
    archer->cancelInvoke("Attack");
    archer->SetCURRENT_POS({0.0f, 0.0f});
    CharacterOutfit* outfit = archer->m_CharacterOutfit.get();
    // The picture is copied first because dropping the weapon clears the slot, and the flying
    // piece is then compared with this copy.
    const nock::Sprite bow = outfit->_weapon->sprite();
    ASSERT_TRUE(bow);
    outfit->DropWeapon();
    GameObject* piece = outfit->objDroppingItem.get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->getComponent<DropItem>()->_thisSpriteRenderder->sprite(), bow);
    EXPECT_FALSE(outfit->_weapon->sprite()) << "the worn picture is cleared";
    outfit->DropWeapon();
    EXPECT_EQ(outfit->objDroppingItem.get(), piece) << "a piece drops at most once";
    // Thrown upwards, it falls through the ground and off the field, back to its pool.
    Ticks(2);
    EXPECT_GT(piece->getComponent<nock::Rigidbody2D>()->velocity().y, -1.0f);
    // It goes back on the first frame it is found below y = -6.3 or beyond x = +-10.
    auto inside = [](Vec2 p) { return p.y >= -6.3f && std::fabs(p.x) <= 10.0f; };
    std::vector<Vec2> seen;  // where it was at the start of each frame it was still out
    // TicksUntil calls the predicate before each step, so the list holds positions as the coming
    // frame will find them. The activity check comes before the push, which keeps the place of a
    // piece already back in the pool out of the list.
    ASSERT_TRUE(TicksUntil(
        [&] {
            if (!piece->activeSelf()) return true;
            seen.push_back(piece->transform().position());
            return false;
        },
        600));
    // The checks below read the last two entries, so there must be at least two.
    ASSERT_GE(seen.size(), 2u);
    // The last recorded position is outside and the one before it inside, which proves the piece
    // left on the first frame that found it out. For example, heights ending in -6.2, -6.4 pass,
    // while -6.2, -6.4, -6.6 would mean it stayed a frame too long.
    EXPECT_FALSE(inside(seen.back())) << seen.back().x << ", " << seen.back().y;
    EXPECT_TRUE(inside(seen[seen.size() - 2])) << seen[seen.size() - 2].x << ", " << seen[seen.size() - 2].y;
}

TEST_F(FighterLooks, AFighterWithoutAShieldStillDropsAnEmptyPieceOnDeath) {
    EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
    archer->cancelInvoke("Attack");
    // Both the carried data and the worn picture are cleared, so neither can supply a sprite for
    // the dropped shield.
    archer->SHIELD = nullptr;
    archer->m_CharacterOutfit->SetShield(nullptr);
    auto shot = ShotBy(archer);
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(archer, shot.get());
    EXPECT_TRUE(archer->m_CharacterOutfit->bDropShield);
    EXPECT_TRUE(archer->m_CharacterOutfit->bDropHat);
    EXPECT_TRUE(archer->m_CharacterOutfit->bDropWeapon);
    int empty = 0;
    // The pool list may hold null entries and resting copies, so the count takes live, active
    // pieces whose renderer has no sprite. The test asks for at least one, since an archer without
    // a hat would drop a second empty piece.
    for (const auto& copy : pools->GetObjectPooling(TheEnumManager::POOL::drop_item)->LIST_POOL)
        if (copy && copy->activeSelf() && !copy->getComponent<DropItem>()->_thisSpriteRenderder->sprite())
            ++empty;
    EXPECT_GE(empty, 1);
}

TEST_F(FighterLooks, TheHitAnimationPlaysUnlessTheFighterIsAttacking) {
    Character* player = Player();
    EnemySoldier* soldier = Enemy<EnemySoldier>(fighters::kEnemySoldierPath);
    // Ample health keeps the posted hits a test of the hit clip and not of the soldier's death.
    soldier->SetORIGINAL_HP(1000);
    Ticks(2);
    nock::Animator* animator = soldier->m_AnimationManager->animator();
    auto shot = ShotBy(player);
    TheEventManager::PostEnemy_OnWeaponHitBody(soldier, shot.get());
    Ticks(1);
    EXPECT_EQ(animator->currentStateName(), "hit");
    Seconds(0.5f);
    EXPECT_NE(animator->currentStateName(), "hit") << "a one-off clip ends";
    // The flag is set by hand, so the same hit as before now meets a fighter in mid-attack and
    // must leave the current state alone.
    soldier->bIsAttacking = true;
    TheEventManager::PostEnemy_OnWeaponHitBody(soldier, shot.get());
    Ticks(1);
    EXPECT_NE(animator->currentStateName(), "hit");
    // Walking shows the walk; standing, the idle.
    soldier->bIsAttacking = false;
    EXPECT_EQ(animator->currentStateName(), "walk");
}

// --- the animation entries themselves

class FighterAnimationEntries : public FighterScene {
  protected:
    // A figure built the way templates build them: the entries are in place when it wakes.
    AnimationManager* Manager(bool loop) {
        auto controller = std::make_shared<nock::AnimatorController>();
        auto clip = std::make_shared<nock::AnimationClip>("cheer", 0.5f, loop);
        controller->addBool("cheer").addState("idle", nullptr).addState("cheer", clip);
        // The builder captures the controller and clip by value, so the template shares ownership
        // of them and they stay alive after this function returns.
        nock::Template figure{"figure", [controller, clip](GameObject& root) {
                                  auto* animator = root.addComponent<nock::Animator>(controller);
                                  auto* manager = root.addComponent<AnimationManager>();
                                  manager->m_Animator = animator;
                                  AnimationManager::UnitAni entry;
                                  entry.eAniTyle = AnimationManager::ANI_TYLE::_bool;
                                  // This name has to match the controller's bool, which Play
                                  // switches on; it is also the name the test passes to
                                  // GetAnimation.
                                  entry.strParameter = "cheer";
                                  entry.aniClip = clip;
                                  manager->LIST_ANIMATION.push_back(entry);
                              }};
        GameObject* obj = engine.instantiate(figure, {}, 0.0f);
        Ticks(1);
        return obj->getComponent<AnimationManager>();
    }
};

TEST_F(FighterAnimationEntries, ANonLoopingBoolStopsAfterItsClipALoopingOneStaysOn) {
    for (bool loop : {false, true}) {
        AnimationManager* manager = Manager(loop);
        AnimationManager::UnitAni* ani = manager->GetAnimation("cheer");
        ASSERT_NE(ani, nullptr);
        // The entry was built without a length, so the 0.5 must have been taken from its clip.
        EXPECT_FLOAT_EQ(ani->fLength, 0.5f);
        ani->Play();
        EXPECT_TRUE(manager->animator()->getBool("cheer"));
        // 0.6 seconds is just past the 0.5 second clip, so the one-off entry has cleared both its
        // flag and the animator's bool, while the looping one keeps both.
        Seconds(0.6f);
        EXPECT_EQ(ani->bIsPlaying, loop) << "loop " << loop;
        EXPECT_EQ(manager->animator()->getBool("cheer"), loop);
        EXPECT_EQ(manager->GetAnimation("dance"), nullptr);
    }
}

// --- effect timers and background movers

TEST_F(FighterLooks, TimeLifeEndsAnEffectAfterEachActivation) {
    GameObject* pooled = engine.createObject("puff");
    pooled->addComponent<TimeLife>(TimeLife::ACTIVE::ACTIVE, 0.5f);
    GameObject* once = engine.createObject("flash");
    once->addComponent<TimeLife>(TimeLife::ACTIVE::DESTROY, 0.5f);
    // The raw pointer dangles once the timer destroys the object; the Ref turns false instead, so
    // it can still be asked.
    nock::Ref<GameObject> onceRef(once);
    // The checks bracket the 0.5 second life: still there at 0.4, gone at 0.6.
    Seconds(0.4f);
    EXPECT_TRUE(pooled->activeSelf());
    EXPECT_TRUE(onceRef);
    Seconds(0.2f);
    EXPECT_FALSE(pooled->activeSelf()) << "back to its pool";
    EXPECT_FALSE(onceRef) << "gone for good";
    pooled->setActive(true);  // reused: the timer starts again
    Seconds(0.4f);
    EXPECT_TRUE(pooled->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(pooled->activeSelf());
}

TEST_F(FighterLooks, TimeLifeStandsStillWhileGameTimeDoes) {
    GameObject* puff = engine.createObject("puff");
    puff->addComponent<TimeLife>(TimeLife::ACTIVE::ACTIVE, 0.5f);
    engine.time().setTimeScale(0.0f);
    // Seconds counts engine steps, not game time, so these frames do run while the scaled clock
    // stands still. A timer counting frames or real time would end the puff here.
    Seconds(2.0f);
    EXPECT_TRUE(puff->activeSelf());
    engine.time().setTimeScale(1.0f);
    Seconds(0.6f);
    EXPECT_FALSE(puff->activeSelf());
}

TEST_F(FighterLooks, ACloudDriftsLeftAndReentersFromTheRightOnTheFrameItArrives) {
    GameObject* obj = engine.createObject("cloud");
    // The start is close to the left end, so that even the slowest cloud wraps within the 60
    // frames allowed below.
    obj->transform().setPosition({-11.99f, 4.0f});
    auto* cloud = obj->addComponent<Cloud>();
    Ticks(1);
    EXPECT_GE(cloud->fSpeed, 0.1f);
    EXPECT_LE(cloud->fSpeed, 0.5f);
    const float scale = obj->transform().localScale().x;
    EXPECT_GE(scale, 0.5f);
    EXPECT_LE(scale, 2.5f);
    EXPECT_EQ(obj->transform().localScale().y, scale);
    // The cloud starts at a negative x and drifts left, so a positive x can only come from the
    // jump to the right side.
    ASSERT_TRUE(TicksUntil([&] { return obj->transform().position().x > 0.0f; }, 60));
    // The comparison is exact: the arrival frame adds no drift to the 12, and the height is kept.
    EXPECT_EQ(obj->transform().position(), (Vec2{12.0f, 4.0f}));
    const float x = obj->transform().position().x;
    Seconds(1.0f);
    EXPECT_NEAR(x - obj->transform().position().x, cloud->fSpeed, 0.01f);
}

TEST_F(FighterLooks, ASpinnerTurnsAFixedStepEachFrame) {
    GameObject* obj = engine.createObject("wheel");
    auto* spin = obj->addComponent<Roration>();
    spin->m_tran = &obj->transform();
    spin->fSpeed = 2.0f;
    Ticks(10);
    // Ten frames of 2 degrees turn it 20 degrees clockwise, which the transform reports as 360 -
    // 20 = 340. The step is per frame and not scaled by elapsed time.
    EXPECT_NEAR(obj->transform().rotation(), 340.0f, 1e-3f);
}

}  // namespace
}  // namespace fighter_test
