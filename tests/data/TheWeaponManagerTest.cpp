/*
 * Runs the weapon manager in a real engine against a fake player record. Each test spawns the
 * manager through the fixture, steps the engine so that start and deferred destruction take
 * effect, then reads the record, the save count and the shared Instance. The host is declared
 * above the engine, so it is still alive while the engine tears its objects down.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/TheWeaponManager.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using M = TheEnumManager;

struct TheWeaponManagerTest : ::testing::Test {
    FakeRecordHost host;
    nock::Engine engine;

    TheWeaponManager* spawn(std::string path = Catalog::DefaultPath()) {
        return engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>(std::move(path));
    }
};

TEST_F(TheWeaponManagerTest, NewPlayerGetsTheDefaultCountOfEverySupportAtStart) {
    TheWeaponManager* manager = spawn();
    ASSERT_TRUE(manager->IsLoaded()) << manager->LoadError();
    EXPECT_EQ(TheWeaponManager::Instance.get(), manager);
    EXPECT_TRUE(host.record.LIST_SUPPORT.empty()) << "supports are given at start, not on creation";
    engine.step();
    ASSERT_EQ(host.record.LIST_SUPPORT.size(), 4u);
    for (const auto& entry : manager->LIST_SUPPORT()) {
        EXPECT_EQ(entry._supportData.GetCurrentValue(), 2) << toString(entry._supportData.eSupport);
    }
    // One save for each support handed out, so four new supports make four saves.
    EXPECT_EQ(host.saves, 4);
}

TEST_F(TheWeaponManagerTest, SupportsThePlayerAlreadyHasAreLeftAlone) {
    host.record.SetSupport(M::SUPPORT::freeze, 0);
    host.record.SetSupport(M::SUPPORT::shield, 9);
    spawn();
    engine.step();
    // Having an entry is what counts, not its amount: freeze at 0 is not topped up to 2.
    EXPECT_EQ(host.record.GetSupport(M::SUPPORT::freeze)->iValue, 0);
    EXPECT_EQ(host.record.GetSupport(M::SUPPORT::shield)->iValue, 9);
    EXPECT_EQ(host.record.GetSupport(M::SUPPORT::more_hp)->iValue, 2);
    EXPECT_EQ(host.saves, 2);
}

TEST_F(TheWeaponManagerTest, ALaterDuplicateDestroysItselfAndTheFirstStays) {
    TheWeaponManager* first = spawn();
    TheWeaponManager* second = spawn();
    // Taken before the step, because the raw pointer dangles once the duplicate is destroyed.
    nock::Ref<TheWeaponManager> secondRef(second);
    engine.step();
    EXPECT_EQ(TheWeaponManager::Instance.get(), first);
    EXPECT_FALSE(secondRef) << "the duplicate is gone";
    EXPECT_EQ(host.saves, 4) << "only the first gave out supports";
}

TEST_F(TheWeaponManagerTest, ACorruptCatalogIsLoggedAndLeavesEveryLookupEmpty) {
    const std::string path = ::testing::TempDir() + "/broken_catalog.json";
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before spawn reads it.
    std::ofstream(path) << R"({"LIST_WEAPON": [{"eWeapon": "weapon_defaul", )";
    nock::LogCapture log;
    TheWeaponManager* manager = spawn(path);
    engine.step();
    EXPECT_FALSE(manager->IsLoaded());
    EXPECT_EQ(manager->LoadError(), "catalog: not valid JSON");
    EXPECT_TRUE(log.contains("catalog: not valid JSON"));
    EXPECT_EQ(manager->GetWeapon(M::WEAPON::weapon_defaul), nullptr);
    EXPECT_EQ(manager->GetCharacterData(M::KIND_OF_CHARACTER::character), nullptr);
    EXPECT_TRUE(manager->LIST_SUPPORT().empty());
    EXPECT_TRUE(host.record.LIST_SUPPORT.empty());
}

TEST_F(TheWeaponManagerTest, InstanceIsFreedWhenTheManagerIsDestroyed) {
    TheWeaponManager* manager = spawn();
    engine.destroy(&manager->gameObject());
    // Destruction waits for the end of a tick, so Instance is checked only after one.
    engine.step();
    EXPECT_EQ(TheWeaponManager::Instance.get(), nullptr);
    TheWeaponManager* next = spawn();
    EXPECT_EQ(TheWeaponManager::Instance.get(), next);
}

}  // namespace
