// The object pool: free means inactive, growth by one, dead copies skipped for good.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/GameMath.h"
#include "game/core/TheObjectPoolingManager.h"

namespace {

using POOL = TheEnumManager::POOL;
using nock::GameObject;

// Each copy built from effect bumps built through the captured this, so a test can compare the
// number of objects made with the pool's own count. The other template differs in name, which
// tells the copies of two pools apart.
struct ObjectPoolTest : ::testing::Test {
    nock::Engine engine;
    int built = 0;
    nock::Template effect{"Effect", [this](GameObject&) { ++built; }};
    nock::Template other{"Other", [](GameObject&) {}};

    // The battle scene's pool manager with the given pools, awake.
    TheObjectPoolingManager* makeManager(std::vector<TheObjectPoolingManager::PoolingObject> pools) {
        TheObjectPoolingManager* mgr = nullptr;
        // The pools go in while the build callback runs, right after the component is added,
        // because the manager fills them during instantiate; pushed after it returned, they would
        // get no initial copies.
        nock::Template scene{"Pools", [&](GameObject& g) {
                                 mgr = g.addComponent<TheObjectPoolingManager>();
                                 for (auto& p : pools) mgr->LIST_POOLING_OBECJT.push_back(p);
                             }};
        engine.instantiate(scene);
        return mgr;
    }
    TheObjectPoolingManager::PoolingObject pool(POOL kind, int n) { return {kind, effect, n}; }
};

TEST_F(ObjectPoolTest, InitMakesInactiveCopiesAtTheHidingPlace) {
    auto* mgr = makeManager({pool(POOL::effect_blood, 3), pool(POOL::effect_smock, 0)});
    EXPECT_EQ(mgr->iTotalObjectPooling, 2);
    auto* blood = mgr->GetObjectPooling(POOL::effect_blood);
    ASSERT_NE(blood, nullptr);
    ASSERT_EQ(blood->LIST_POOL.size(), 3u);
    EXPECT_EQ(blood->iTotalObject, 3);
    for (auto& copy : blood->LIST_POOL) {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().position(), GameMath::HIDING_POS);
        EXPECT_EQ(copy->transform().rotation(), 0.0f);
        EXPECT_EQ(copy->transform().parent(), nullptr);
    }
    // 3 + 0 copies: the pool of size 0 builds nothing until its first request.
    EXPECT_EQ(built, 3);
    EXPECT_EQ(mgr->GetObjectPooling(POOL::drop_item), nullptr);
    EXPECT_EQ(TheObjectPoolingManager::Instance.get(), mgr);
}

TEST_F(ObjectPoolTest, EmptyPoolMakesItsFirstCopyOnDemandThenReusesIt) {
    auto* p = makeManager({pool(POOL::item_text, 0)})->GetObjectPooling(POOL::item_text);
    GameObject* first = p->GetObject();
    EXPECT_EQ(p->iTotalObject, 1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(p->GetObject(), first);  // not activated: still free
    // Switching a copy off is all it takes to give it back; there is no release call, and the
    // count stays at 1.
    first->setActive(true);
    first->setActive(false);
    EXPECT_EQ(p->GetObject(), first);
    EXPECT_EQ(p->iTotalObject, 1);
}

TEST_F(ObjectPoolTest, GrowsByOneOnlyWhenEveryCopyIsBusy) {
    // Busy counts over a battle: the pool ends at the peak (or its initial size if larger).
    struct Case {
        int initial;
        std::vector<int> busyWaves;
        int expectTotal;
    };
    // In the second row a wave of 3 grows the pool from 2 to 3, 1 fits, 5 adds two more and 2 fits
    // again, so it ends at 5. The last row requests nothing and keeps its initial 4.
    const Case cases[] = {{2, {1, 2, 1}, 2}, {2, {3, 1, 5, 2}, 5}, {0, {1, 1}, 1}, {4, {0}, 4}};
    for (const Case& c : cases) {
        auto* p = makeManager({pool(POOL::effect_blood, c.initial)})->GetObjectPooling(POOL::effect_blood);
        for (int busy : c.busyWaves) {
            std::vector<GameObject*> taken;
            for (int i = 0; i < busy; ++i) {
                taken.push_back(p->GetObject());
                // Has to happen before the next request: an inactive copy is still free, so
                // GetObject would hand out the same one again and the pool would not grow.
                taken.back()->setActive(true);
            }
            // The wave is let go together, after its last request, so that the busy copies overlap
            // and their number reaches the wave's size.
            for (GameObject* g : taken) g->setActive(false);
        }
        EXPECT_EQ(p->iTotalObject, c.expectTotal) << "initial " << c.initial;
        EXPECT_EQ(static_cast<int>(p->LIST_POOL.size()), c.expectTotal);
    }
}

TEST_F(ObjectPoolTest, ReturnsTheFirstFreeCopyInCreationOrder) {
    auto* p = makeManager({pool(POOL::effect_blood, 3)})->GetObjectPooling(POOL::effect_blood);
    GameObject* a = p->LIST_POOL[0].get();
    GameObject* b = p->LIST_POOL[1].get();
    a->setActive(true);
    EXPECT_EQ(p->GetObject(), b);
    // A copy parented under an inactive object counts as free: it is not active in the scene.
    GameObject* holder = engine.createObject("holder");
    holder->setActive(false);
    // The copy's own flag is still on from above, so it is the parent's state that frees it. Both
    // copies are now free, and a wins because it comes first in the list.
    a->transform().setParent(&holder->transform());
    EXPECT_EQ(p->GetObject(), a);
}

TEST_F(ObjectPoolTest, DestroyedCopyStaysAsADeadEntryAndIsSkippedForever) {
    auto* p = makeManager({pool(POOL::arrow_detail, 2)})->GetObjectPooling(POOL::arrow_detail);
    GameObject* first = p->GetObject();
    GameObject* second = p->LIST_POOL[1].get();
    first->setActive(true);
    GameObject* enemy = engine.createObject("enemy");
    first->transform().setParent(&enemy->transform());  // stuck into a fighter
    engine.destroy(enemy);
    // Destroyed this tick but not yet gone: already not handed out.
    EXPECT_EQ(p->GetObject(), second);
    engine.step();
    EXPECT_FALSE(p->LIST_POOL[0]);
    EXPECT_EQ(p->LIST_POOL.size(), 2u);
    // With slot 0 dead and slot 1 busy no free copy is left, so the next request appends at index
    // 2. The total of 3 includes the dead entry: it counts slots, not living copies.
    second->setActive(true);
    GameObject* grown = p->GetObject();
    EXPECT_EQ(p->iTotalObject, 3);
    EXPECT_EQ(p->LIST_POOL[2].get(), grown);
    EXPECT_FALSE(p->LIST_POOL[0]);  // the dead entry is kept
}

TEST_F(ObjectPoolTest, ASecondPoolOfAKindIsAppendedButLookupsKeepTheFirst) {
    auto* mgr = makeManager({pool(POOL::effect_blood, 1)});
    mgr->CreateNewItemPool(POOL::main_character_weapon, effect, 10);
    auto* firstWeapons = mgr->GetObjectPooling(POOL::main_character_weapon);
    ASSERT_NE(firstWeapons, nullptr);
    EXPECT_EQ(firstWeapons->LIST_POOL.size(), 10u);
    EXPECT_EQ(mgr->iTotalObjectPooling, 2);
    mgr->CreateNewItemPool(POOL::main_character_weapon, other, 2);  // after a continue
    EXPECT_EQ(mgr->iTotalObjectPooling, 3);
    EXPECT_EQ(mgr->LIST_POOLING_OBECJT.size(), 3u);
    EXPECT_EQ(mgr->GetObjectPooling(POOL::main_character_weapon), firstWeapons);
    EXPECT_EQ(firstWeapons->GetObject()->name(), "Effect");
}

TEST_F(ObjectPoolTest, LookupsOnlySeeTheCountedPools) {
    auto* mgr = makeManager({pool(POOL::effect_blood, 0), pool(POOL::effect_smock, 0)});
    // Both pools are still in the list, but the lookup stops at the count: index 0 is found, index
    // 1 is not. Code that appends a pool has to raise the count with it.
    mgr->iTotalObjectPooling = 1;
    EXPECT_EQ(mgr->GetObjectPooling(POOL::effect_smock), nullptr);
    EXPECT_NE(mgr->GetObjectPooling(POOL::effect_blood), nullptr);
}

TEST_F(ObjectPoolTest, InstanceIsTakenOverOnlyAfterTheOldManagerIsGone) {
    auto* first = makeManager({});
    auto* second = makeManager({});
    EXPECT_EQ(TheObjectPoolingManager::Instance.get(), first);
    engine.destroy(&first->gameObject());
    engine.step();
    // The second one registered only on creation, when the first was still there; it is no
    // duplicate to destroy either.
    EXPECT_FALSE(TheObjectPoolingManager::Instance);
    EXPECT_TRUE(second->gameObject().activeSelf());
    // Created while Instance is empty, so this one takes the place.
    auto* third = makeManager({});
    EXPECT_EQ(TheObjectPoolingManager::Instance.get(), third);
}

}  // namespace
