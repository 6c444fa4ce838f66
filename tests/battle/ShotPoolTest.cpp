// The battle's pools and projectile templates: a pool for every kind the game takes from, each
// copy ending itself after its lifetime, and a projectile template behind every catalog weapon.
#include <algorithm>
#include <cmath>
#include <set>

#include "ShotScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/battle/ArrowDetail.h"
#include "game/battle/DrawTrajectoryPath.h"
#include "game/battle/presentation/DropItem.h"
#include "game/battle/presentation/TextScore.h"
#include "game/battle/presentation/TimeLife.h"
#include "game/data/WeaponData.h"

namespace shot_test {
namespace {

using POOL = TheEnumManager::POOL;

// Adds nothing to ShotScene; it gives these tests a suite of their own and serves as the base of
// ShotPoolLife.
class ShotPools : public ShotScene {};

TEST_F(ShotPools, EveryKindButThePlayersArrowsHasAPool) {
    std::set<POOL> kinds;
    // Walks the enum itself, so a kind added later without a pool fails here under its own name.
    for (const auto& entry : enumMembers<POOL>()) {
        TheObjectPoolingManager::PoolingObject* pool = pools->GetObjectPooling(entry.value);
        if (entry.value == POOL::main_character_weapon) {
            EXPECT_EQ(pool, nullptr) << "the archer makes this one from its bow";
            continue;
        }
        ASSERT_NE(pool, nullptr) << entry.name;
        EXPECT_TRUE(static_cast<bool>(pool->objPrefab)) << entry.name;
        GameObject* copy = pool->GetObject();
        ASSERT_NE(copy, nullptr) << entry.name;
        // A copy is handed out switched off and at the hiding place, so whoever takes it must
        // position it and activate it, as the tests below do.
        EXPECT_FALSE(copy->activeSelf()) << entry.name;
        EXPECT_EQ(copy->transform().position(), GameMath::HIDING_POS) << entry.name;
    }
}

// What each kind's copy carries and when it puts itself away (0: its user does).
struct LifeCase {
    POOL kind;
    float lifetime;
};

class ShotPoolLife : public ShotPools, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(ShotPoolLife, CopiesGoBackToThePoolAfterTheirTime) {
    const LifeCase c = GetParam();
    GameObject* copy = pools->GetObjectPooling(c.kind)->GetObject();
    copy->transform().setPosition({0.0f, 0.0f});
    copy->setActive(true);
    // Kinds with lifetime 0 must carry no TimeLife at all and still be active 600 ticks later,
    // since their user is the one to switch them off.
    if (c.lifetime <= 0.0f) {
        EXPECT_EQ(copy->getComponent<TimeLife>(), nullptr);
        Ticks(600);
        EXPECT_TRUE(copy->activeSelf()) << toString(c.kind);
        return;
    }
    TimeLife* life = copy->getComponent<TimeLife>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->eActive, TimeLife::ACTIVE::ACTIVE);  // deactivated, never destroyed: reused
    // Rounded, not cut, because a float division such as 0.6 / kTick may land just under the whole
    // number and lose a tick.
    const int ticks = static_cast<int>(std::round(c.lifetime / kTick));
    Ticks(ticks - 1);
    EXPECT_TRUE(copy->activeSelf());
    // The copy is checked one tick before its time and one tick after it. For a lifetime of n
    // ticks that means active after n - 1 and gone after n + 1, which leaves room for float error
    // in the timer.
    Ticks(2);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->isDestroyPending());
    // Free again: the pool hands out the same copy.
    EXPECT_EQ(pools->GetObjectPooling(c.kind)->GetObject(), copy);
}

// drop_item is absent because it has no fixed time here; ALooseItemLeavesTheFieldAndReturns covers
// how it comes back.
INSTANTIATE_TEST_SUITE_P(
    Effects, ShotPoolLife,
    ::testing::Values(LifeCase{POOL::effect_explosion_yellow, 0.6f},
                      LifeCase{POOL::effect_explosion_Blue, 0.6f},
                      LifeCase{POOL::effect_explosion_Freeze, 0.6f},
                      LifeCase{POOL::effect_explosion_Boss, 0.7f}, LifeCase{POOL::arrow_detail, 4.0f},
                      LifeCase{POOL::effect_blood, 0.8f}, LifeCase{POOL::effect_text_score, 0.9f},
                      LifeCase{POOL::effect_smock, 0.8f}, LifeCase{POOL::effect_freeze_break, 0.8f},
                      LifeCase{POOL::item_text, 1.5f}, LifeCase{POOL::effect_freeze, 0.0f},
                      LifeCase{POOL::eff_boss, 0.0f}));

TEST_F(ShotPools, CopiesCarryWhatTheirUsersReach) {
    auto take = [&](POOL kind) { return pools->GetObjectPooling(kind)->GetObject(); };
    GameObject* detail = take(POOL::arrow_detail);
    ASSERT_NE(detail->getComponent<ArrowDetail>(), nullptr);
    // The reference must lead to the renderer on the same copy; one pointing at the prefab or
    // another copy would change the wrong picture.
    EXPECT_EQ(detail->getComponent<ArrowDetail>()->_thisSpriteRenderder.get(),
              detail->getComponent<nock::SpriteRenderer>());
    GameObject* text = take(POOL::effect_text_score);
    ASSERT_NE(text->getComponent<TextScore>(), nullptr);
    EXPECT_NE(text->getComponent<TextScore>()->m_textmesh.get(), nullptr);
    GameObject* drop = take(POOL::drop_item);
    ASSERT_NE(drop->getComponent<DropItem>(), nullptr);
    ASSERT_NE(drop->getComponent<TheCollider>(), nullptr);
    EXPECT_EQ(drop->getComponent<TheCollider>()->eCollider, COLLIDER::is_drop_item);
    ASSERT_NE(drop->getComponent<nock::Collider2D>(), nullptr);
    // It must fall through the ground to leave the field and come back to the pool.
    EXPECT_TRUE(drop->getComponent<nock::Collider2D>()->isTrigger());
    // These kinds are seen only through their sprite, so a renderer without one would leave the
    // effect invisible.
    for (POOL kind : {POOL::effect_blood, POOL::effect_smock, POOL::effect_freeze, POOL::effect_freeze_break,
                      POOL::eff_boss, POOL::effect_explosion_yellow}) {
        nock::SpriteRenderer* look = take(kind)->getComponent<nock::SpriteRenderer>();
        ASSERT_NE(look, nullptr) << toString(kind);
        EXPECT_NE(look->sprite(), nullptr) << toString(kind);
    }
}

TEST_F(ShotPools, ALooseItemLeavesTheFieldAndReturns) {
    // Ground lies under the item's fall. A solid item would come to rest on it, stay active and
    // use up the 600 ticks.
    Block(COLLIDER::is_ground, {0.0f, -5.0f}, {30.0f, 2.0f});
    GameObject* drop = pools->GetObjectPooling(POOL::drop_item)->GetObject();
    drop->transform().setPosition({0.0f, 0.0f});
    drop->setActive(true);
    // Called once the copy is placed and active, the same order a user of the pool follows.
    drop->getComponent<DropItem>()->AddForce();
    ASSERT_TRUE(TicksUntil([&] { return !drop->activeSelf(); }, 600));
}

TEST_F(ShotPools, EveryCatalogWeaponHasItsProjectile) {
    // Taken by reference because the DATA check below compares addresses: a copied entry would
    // have another address and fail.
    for (const WeaponData& w : catalog->LIST_WEAPON()) {
        // The catalog names its projectile by a string, so a misspelt or unregistered template
        // shows up here as null.
        const nock::Template* t = engine.resources().findTemplate(w.objPrefab);
        ASSERT_NE(t, nullptr) << w.objPrefab;
        GameObject* copy = engine.instantiate(*t, {0.0f, 0.0f});
        Arrow* arrow = copy->getComponent<Arrow>();
        ASSERT_NE(arrow, nullptr) << w.objPrefab;
        EXPECT_EQ(arrow->eWeapon, w.eWeapon) << w.objPrefab;
        EXPECT_EQ(arrow->eKindOfArrow, w.eKindOfArrow) << w.objPrefab;
        EXPECT_EQ(arrow->DATA, &w) << w.objPrefab;
        // Checked in both directions: a fireball entry must build a Fireball, and an entry of
        // another kind must not.
        EXPECT_EQ(dynamic_cast<Fireball*>(arrow) != nullptr,
                  w.eKindOfArrow == TheEnumManager::KIND_OF_ARROW::fireball)
            << w.objPrefab;
        ASSERT_NE(arrow->_thisCollider.get(), nullptr);
        EXPECT_EQ(arrow->_thisCollider->eCollider, COLLIDER::is_weapon);
        ASSERT_NE(arrow->_thisRigi.get(), nullptr);
        EXPECT_FLOAT_EQ(arrow->_thisRigi->mass(), 1.0f);  // the preview's assumption
        EXPECT_FLOAT_EQ(arrow->_thisRigi->gravityScale(), 1.0f);
        EXPECT_NE(arrow->_thisCollider2D.get(), nullptr);
        EXPECT_NE(arrow->_thisTrailRenderder.get(), nullptr) << "trail on child 0";
        ASSERT_NE(arrow->_thisSpriteRenderder.get(), nullptr);
        EXPECT_NE(arrow->GetSprite(), nullptr) << w.objPrefab;
        // Removed in each round so that projectiles do not pile up at the origin, where they are
        // all made.
        engine.destroy(copy);
    }
    // Lets the destructions requested in the loop take effect while the scene is still whole.
    engine.step();
}

TEST_F(ShotPools, ArrowPicturesPointAlongTheArrowsUpAxis) {
    // The flight turns the arrow's local up along its velocity, so the tip must be at +y.
    GameObject* copy = engine.instantiate(ProjectileTemplate(WEAPON::weapon_5), {0.0f, 0.0f});
    const nock::Sprite sprite = copy->getComponent<Arrow>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    // The limits start far outside the picture so that the first point replaces them, and the loop
    // then covers the points of every shape.
    float top = -1e9f, right = -1e9f, left = 1e9f;
    for (const auto& shape : sprite->shapes)
        for (Vec2 p : shape.points) {
            top = std::max(top, p.y);
            right = std::max(right, p.x);
            left = std::min(left, p.x);
        }
    // The tip must lie more than 0.4 above the origin while the whole width stays under 0.4, so a
    // picture drawn lying on its side fails both checks.
    EXPECT_GT(top, 0.4f);
    EXPECT_LT(right - left, 0.4f);  // thin across
}

TEST_F(ShotPools, PreviewDotTemplateIsRegistered) {
    // Looked up by the path DrawTrajectoryPath uses as its default, so changing that constant
    // without registering a template there fails here.
    const nock::Template* dot = engine.resources().findTemplate(DrawTrajectoryPath::kDefaultBallPath);
    ASSERT_NE(dot, nullptr);
    GameObject* copy = engine.instantiate(*dot, {0.0f, 0.0f});
    ASSERT_NE(copy->getComponent<nock::SpriteRenderer>(), nullptr);
    EXPECT_NE(copy->getComponent<nock::SpriteRenderer>()->sprite(), nullptr);
    EXPECT_EQ(copy->getComponent<nock::Collider2D>(), nullptr);  // a dot never meets anything
}

}  // namespace
}  // namespace shot_test
