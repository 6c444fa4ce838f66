// The menu's stats block: hit points, damage, shield and hat from the equipped items, with the
// bonus arithmetic of hats, armours and shields, and "0" where a record is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/TheEventManager.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/MainCode_Menu.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using WEAPON = TheEnumManager::WEAPON;
using SHIELD = TheEnumManager::SHIELD;
using HAT = TheEnumManager::HAT;
using ARMOR = TheEnumManager::ARMOR;

// Checks the texts of the menu's stats block against a catalog whose figures are round enough to
// work out by hand. The fixture gives each test its own engine and menu; Show writes the equipped
// items into the player record, calls the menu's refresh handler and reads the four texts back.
// Record and events are reached through static calls, so the fixture clears the events before and
// after a test. A catalog is there only when the test adds TheWeaponManager itself. The level and
// score test relies on an engine step and a posted event instead of calling the handler.
nlohmann::json& Find(nlohmann::json& list, const char* key, const char* member) {
    for (nlohmann::json& entry : list)
        if (entry.at(key) == member) return entry;
    // A reference cannot be null, so a missing entry throws and names the member that was looked
    // for.
    throw std::runtime_error(std::string("no ") + member);
}

// The shipped catalog with round numbers: base hp 100; bow weapon_2 damage 40; hat_1 +15 % hp,
// 3 head points; shield_1 5 points, +10 % armour hp; armor_1 50 hp, +25 % damage.
std::unique_ptr<Catalog> RoundCatalog() {
    // The shipped file is changed in memory only, and fields not overwritten below keep their
    // shipped values.
    std::ifstream in(Catalog::DefaultPath());
    nlohmann::json c = nlohmann::json::parse(in);
    Find(c["LIST_CHARACTER_DATA"], "eKindOfCharacter", "character")["iBaseHp"] = 100;
    Find(c["LIST_WEAPON"], "eWeapon", "weapon_2")["iBaseDamage"] = 40;
    auto& hat = Find(c["LIST_HAT"], "eHat", "hat_1");
    hat["iConfig_HpExtral"] = 15, hat["iConfig_Headshot"] = 3;
    auto& shield = Find(c["LIST_SHIELD"], "eShield", "shield_1");
    shield["iConfig_HpArmorExtral"] = 10, shield["iConfig_BaseDefense"] = 5;
    auto& armor = Find(c["LIST_ARRMO"], "eArmor", "armor_1");
    armor["iConfig_HP"] = 50, armor["iConfig_DamageExtral"] = 25;
    std::string error;
    auto catalog = Catalog::FromJson(c.dump(), &error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // here with its message and the null catalog still goes to the caller.
    EXPECT_TRUE(catalog) << error;
    return catalog;
}

struct Worn {
    WEAPON weapon;
    SHIELD shield;
    HAT hat;
    ARMOR armor;
};

struct Stats {
    std::string hp, damage, shield, hat;
};

struct Case {
    const char* what;
    Worn worn;
    Stats expected;
};

struct MenuStats : ::testing::Test {
    void SetUp() override {
        // Cleared before the menu is created, so nothing the menu may register is lost.
        TheEventManager::ClearAll();
        nock::GameObject* obj = engine.createObject("MainCode_Menu");
        menu = obj->addComponent<MainCode_Menu>();
        const auto label = [&](const char* name) {
            return engine.createObject(name, &obj->transform())->addComponent<nock::Text>();
        };
        menu->txtPlayer_Hp = label("hp");
        menu->txtPlayer_Damage = label("damage");
        menu->txtPlayer_Shield = label("shield");
        menu->txtPlayer_Hat = label("hat");
    }
    // The engine is a member and is destroyed after TearDown, so the events are cleared while the
    // menu still exists.
    void TearDown() override { TheEventManager::ClearAll(); }

    Stats Show(const Worn& worn) {
        ThePlayerData& r = PlayerRecordHost::Record();
        // All four slots are written on each call, so no item from an earlier case carries over
        // into the next.
        r.WEAPON_IN_USE = worn.weapon, r.SHIELD_IN_USE = worn.shield, r.HAT_N_USE = worn.hat,
        r.CURRENT_ARMOR = worn.armor;
        menu->HandleOnUpdateInfo();
        return {menu->txtPlayer_Hp->text(), menu->txtPlayer_Damage->text(), menu->txtPlayer_Shield->text(),
                menu->txtPlayer_Hat->text()};
    }

    // Members are destroyed in reverse order, so the host outlives the engine and its components.
    FakeRecordHost host;
    nock::Engine engine;
    MainCode_Menu* menu = nullptr;
};

TEST_F(MenuStats, FollowTheEquippedItemsWithTheirBonuses) {
    // Must come before the first Show, which would otherwise read zeros as in the test without a
    // catalog.
    engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>(RoundCatalog());
    // The percentages do not compound. In the "everything" case the hat adds 15 % of the base 100,
    // and the shield raises the armour's own 50 by 10 % to 55, which gives 100 + 15 + 55 = 170.
    // Damage is 40 plus 25 %, or 50. The value 999 stands for a bow the catalog lacks: its damage
    // is 0, and the armour's bonus on it is 0 too, while the hit points still count.
    const Case cases[] = {
        {"bow only", {WEAPON::weapon_2, SHIELD::none, HAT::none, ARMOR::none}, {"100", "40", "0", "0"}},
        {"hat: +15 % of 100",
         {WEAPON::weapon_2, SHIELD::none, HAT::hat_1, ARMOR::none},
         {"115", "40", "0", "3"}},
        {"armour alone: +50 hp, +25 % damage",
         {WEAPON::weapon_2, SHIELD::none, HAT::none, ARMOR::armor_1},
         {"150", "50", "0", "0"}},
        {"armour with a +10 % shield: +55 hp",
         {WEAPON::weapon_2, SHIELD::shield_1, HAT::none, ARMOR::armor_1},
         {"155", "50", "5", "0"}},
        {"everything",
         {WEAPON::weapon_2, SHIELD::shield_1, HAT::hat_1, ARMOR::armor_1},
         {"170", "50", "5", "3"}},
        {"a bow without a record",
         {static_cast<WEAPON>(999), SHIELD::none, HAT::none, ARMOR::none},
         {"100", "0", "0", "0"}},
        {"armour and a bow without a record",
         {static_cast<WEAPON>(999), SHIELD::none, HAT::none, ARMOR::armor_1},
         {"150", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Stats s = Show(c.worn);
        EXPECT_EQ(s.hp, c.expected.hp);
        EXPECT_EQ(s.damage, c.expected.damage);
        EXPECT_EQ(s.shield, c.expected.shield);
        EXPECT_EQ(s.hat, c.expected.hat);
    }
}

TEST_F(MenuStats, WithoutACatalogEveryStatReadsZero) {
    // These are the items that give non-zero stats above, so the zeros come from the lack of a
    // catalog and not from empty slots.
    const Stats s = Show({WEAPON::weapon_2, SHIELD::shield_1, HAT::hat_1, ARMOR::armor_1});
    EXPECT_EQ(s.hp, "0");
    EXPECT_EQ(s.damage, "0");
    EXPECT_EQ(s.shield, "0");
    EXPECT_EQ(s.hat, "0");
}

TEST_F(MenuStats, ANewPlayerSeesLevelZeroAndBestScoreZeroInBothModes) {
    nock::GameObject& obj = menu->gameObject();
    const auto label = [&](const char* name) {
        return engine.createObject(name, &obj.transform())->addComponent<nock::Text>();
    };
    menu->txtCampaint_CurrentLevel = label("c_level");
    menu->txtCampaint_HighScore = label("c_best");
    menu->txtNightmare_CurrentLevel = label("n_level");
    menu->txtNightmare_HighScore = label("n_best");
    // The labels are assigned before this step, which has to fill them without a direct call to
    // the handler.
    engine.step();
    EXPECT_EQ(menu->txtCampaint_CurrentLevel->text(), "等级 0");
    EXPECT_EQ(menu->txtCampaint_HighScore->text(), "最佳分数 0");
    EXPECT_EQ(menu->txtNightmare_CurrentLevel->text(), "等级 0");
    EXPECT_EQ(menu->txtNightmare_HighScore->text(), "最佳分数 0");

    // A record that arrives later (the login answer) shows at once.
    PlayerRecordHost::Record().iNightmare_CurrentLevel = 9;
    PlayerRecordHost::Record().iCampaint_HighScore = 450;
    TheEventManager::PostGameEvent_OnUpdateInfo();
    // The level shown is one less than the level stored: 9 reads as 8, and a new player's reads as
    // 0.
    EXPECT_EQ(menu->txtNightmare_CurrentLevel->text(), "等级 8");
    EXPECT_EQ(menu->txtCampaint_HighScore->text(), "最佳分数 450");
}

}  // namespace
