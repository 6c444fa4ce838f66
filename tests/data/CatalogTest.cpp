/*
 * Checks the game's data catalog in three respects: the content of the shipped JSON file, the
 * rules its records apply to the player's progress, and the refusal of broken files. A test either
 * loads the shipped file or edits a parsed copy of it and sends that through Catalog::FromJson.
 * Records take level, mode and equipment from the player record of the FakeRecordHost, which is
 * not passed to them, so a host has to exist before they are asked about the player. Random picks
 * get a seeded generator, which makes them repeatable and lets the search tests count draws by
 * comparing generator states.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/core/GameMath.h"
#include "game/data/Catalog.h"
#include "tests/common/FakeRecordHost.h"

namespace {

using M = TheEnumManager;
using STRONG = M::KIND_OF_ITEM_STRONG;
using Json = nlohmann::json;

// Parses the file anew on each call, so a caller may change the result without affecting the next
// test. A missing file leaves the text empty, and Json::parse then throws, which fails the test at
// this point instead of in a later comparison.
Json shippedCatalog() {
    std::ifstream in(Catalog::DefaultPath());
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// The shipped catalog with one change applied, loaded; the fault lands in `error`.
std::unique_ptr<Catalog> patched(const std::function<void(Json&)>& change, std::string* error = nullptr) {
    // The edited document is turned back into text so that FromJson parses and validates it in
    // full, just as it would the unedited one. A refused catalog comes back as null.
    Json doc = shippedCatalog();
    change(doc);
    return Catalog::FromJson(doc.dump(), error);
}

// Returns a reference into doc, so edits through it reach the document; it must not be kept across
// a change to the character list, which may move the entries. An unknown kind throws, because a
// patch that silently hit nothing would leave the test checking the shipped data.
Json& characterEntry(Json& doc, const char* kind) {
    for (Json& c : doc["LIST_CHARACTER_DATA"]) {
        if (c["eKindOfCharacter"] == kind) return c;
    }
    throw std::runtime_error("no such character");
}

// Gives each test a fresh player record and the shipped catalog. The host is declared before the
// catalog and so outlives it, and record is a shorthand for the host's own record: writing to it
// is how a test sets the level, mode or equipment the catalog sees. A load failure in SetUp is
// fatal, so no test body runs with a null catalog.
class CatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        catalog = Catalog::LoadFile(Catalog::DefaultPath(), &error);
        ASSERT_NE(catalog, nullptr) << error;
    }
    FakeRecordHost host;
    ThePlayerData& record = host.record;
    std::unique_ptr<Catalog> catalog;
};

TEST_F(CatalogTest, ShippedCatalogHoldsEveryRecord) {
    int arrows = 0, fireballs = 0;
    // Whatever is not an arrow counts as a fireball, so the two sums cover the whole list: 21 + 4
    // = 25 weapon records.
    for (const WeaponData& w : catalog->LIST_WEAPON()) {
        (w.eKindOfArrow == M::KIND_OF_ARROW::arrow ? arrows : fireballs)++;
    }
    EXPECT_EQ(arrows, 14 + 7);
    EXPECT_EQ(fireballs, 4);
    EXPECT_EQ(catalog->LIST_SHIELD().size(), 8u);
    EXPECT_EQ(catalog->LIST_HAT().size(), 8u);
    EXPECT_EQ(catalog->LIST_ARRMO().size(), 6u);
    EXPECT_EQ(catalog->LIST_SUPPORT().size(), 4u);
    EXPECT_EQ(catalog->LIST_CHARACTER_DATA().size(), 4u);
    // The none kinds mean that nothing is worn and have no record, so their lookup gives null.
    // Code that looks up worn items has to expect that.
    EXPECT_EQ(catalog->GetHat(M::HAT::none), nullptr);
    EXPECT_EQ(catalog->GetShield(M::SHIELD::none), nullptr);
    EXPECT_EQ(catalog->GetArmor(M::ARMOR::none), nullptr);
    for (const auto& s : catalog->LIST_SUPPORT()) EXPECT_EQ(s._supportData.iDefaultValue, 2);
}

TEST_F(CatalogTest, RecordsUnlockAtTheirPublishedLevels) {
    const std::map<M::WEAPON, int> weapons = {{M::WEAPON::weapon_defaul, 0},
                                              {M::WEAPON::weapon_2, 5},
                                              {M::WEAPON::weapon_9, 56},
                                              {M::WEAPON::weapon_10, 69},
                                              {M::WEAPON::weapon_14, 140}};
    // The lookup is dereferenced without a check: a catalog that lacks a weapon's record is
    // refused at load, as the validation cases below show.
    for (auto [kind, level] : weapons) EXPECT_EQ(catalog->GetWeapon(kind)->LEVEL_UNLOCK(), level);
    EXPECT_EQ(catalog->GetHat(M::HAT::hat_1)->LEVEL_UNLOCK(), 9);
    EXPECT_EQ(catalog->GetHat(M::HAT::hat_5)->LEVEL_UNLOCK(), 53);
    EXPECT_EQ(catalog->GetShield(M::SHIELD::shield_1)->LEVEL_UNLOCK(), 10);
    EXPECT_EQ(catalog->GetShield(M::SHIELD::shield_8)->LEVEL_UNLOCK(), 136);
    EXPECT_EQ(catalog->GetArmor(M::ARMOR::armor_1)->LEVEL_UNLOCK(), 12);
    EXPECT_EQ(catalog->GetArmor(M::ARMOR::armor_6)->LEVEL_UNLOCK(), 152);
}

TEST_F(CatalogTest, PricesArePointsTimesUnitPrice) {
    for (const WeaponData& w : catalog->LIST_WEAPON()) {
        EXPECT_EQ(w.PRICE(), w.DAMAGE_FOR_CHARACTER() * 12) << toString(w.eWeapon);
    }
    for (const ShieldData& s : catalog->LIST_SHIELD()) EXPECT_EQ(s.PRICE(), s.iConfig_BaseDefense * 150);
    for (const HatData& h : catalog->LIST_HAT()) EXPECT_EQ(h.PRICE(), h.iConfig_Headshot * 130);
    for (const ArmorData& a : catalog->LIST_ARRMO()) EXPECT_EQ(a.PRICE(), a.iConfig_HP * 3);
    // 20 damage points at 12 each; the hat below has one headshot point at 130.
    EXPECT_EQ(catalog->GetWeapon(M::WEAPON::weapon_defaul)->PRICE(), 240);
    EXPECT_EQ(catalog->GetHat(M::HAT::hat_1)->PRICE(), 130);
}

// The shop shows the player's lists in order: each next item must unlock later, cost more and be stronger.
TEST_F(CatalogTest, ShopListsRiseInLevelPriceAndStrength) {
    const CharacterData* player = catalog->GetCharacterData(M::KIND_OF_CHARACTER::character);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->_LIST_CONFIG_WEAPON.size(), 14u);
    // Compares each listed item with the one before it, with get turning the kind into its record.
    // Level and price must rise strictly, while strength may stay equal because several neighbours
    // share one of the classes. A failed ASSERT leaves only this lambda, so the remaining lists
    // are still checked. A list of fewer than two items passes without any comparison, which is
    // why the weapon count is asserted first.
    auto rising = [](const auto& list, auto get, const char* what) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            const auto* prev = get(list[i - 1]);
            const auto* next = get(list[i]);
            ASSERT_TRUE(prev && next) << what;
            EXPECT_LT(prev->LEVEL_UNLOCK(), next->LEVEL_UNLOCK()) << what << " " << i;
            EXPECT_LT(prev->PRICE(), next->PRICE()) << what << " " << i;
            EXPECT_LE(toInt(prev->eStrong), toInt(next->eStrong)) << what << " " << i;
        }
    };
    rising(
        player->_LIST_CONFIG_WEAPON, [&](auto k) { return catalog->GetWeapon(k); }, "weapons");
    rising(
        player->LIST_CONFIG_HAT, [&](auto k) { return catalog->GetHat(k); }, "hats");
    rising(
        player->LIST_CONFIG_SHIELD, [&](auto k) { return catalog->GetShield(k); }, "shields");
    rising(
        player->LIST_CONFIG_ARMOR, [&](auto k) { return catalog->GetArmor(k); }, "armours");
}

TEST_F(CatalogTest, ForSaleOncePassedInEitherMode) {
    // An item is for sale once the current level of either mode is above its unlock level. The
    // three picked here unlock at 5, 8 and 9, so each step below moves one of them over its limit
    // and leaves the next one locked.
    const WeaponData* bow2 = catalog->GetWeapon(M::WEAPON::weapon_2);  // unlocks at 5
    const WeaponData* bow3 = catalog->GetWeapon(M::WEAPON::weapon_3);  // unlocks at 8
    const HatData* hat1 = catalog->GetHat(M::HAT::hat_1);              // unlocks at 9
    EXPECT_TRUE(catalog->GetWeapon(M::WEAPON::weapon_defaul)->UNLOCK());
    EXPECT_FALSE(bow2->UNLOCK()) << "levels 1 and 1 sell only what unlocks at 0";
    record.iCampaint_CurrentLevel = 5;
    EXPECT_FALSE(bow2->UNLOCK()) << "level 5 is being played, not yet passed";
    record.iCampaint_CurrentLevel = 6;
    EXPECT_TRUE(bow2->UNLOCK());
    EXPECT_FALSE(bow3->UNLOCK());
    // Nightmare level 9 is above 8 and sells the third bow although the campaign is only at 6. The
    // hat needs more than 9 and stays locked.
    record.iNightmare_CurrentLevel = 9;
    EXPECT_TRUE(bow3->UNLOCK());
    EXPECT_FALSE(hat1->UNLOCK());
    // This flag is static and shared by every test in the process. The result is stored first and
    // checked after the reset, so a failure cannot leave the flag on. With it set, even the armour
    // that unlocks at 152 is for sale.
    PlayerRecordHost::isTest = true;
    const bool allForSale = catalog->GetArmor(M::ARMOR::armor_6)->UNLOCK() && hat1->UNLOCK();
    PlayerRecordHost::isTest = false;
    EXPECT_TRUE(allForSale);
}

TEST_F(CatalogTest, OwnershipAndEquippingWriteTheRecordAndSave) {
    const WeaponData* defaul = catalog->GetWeapon(M::WEAPON::weapon_defaul);
    const WeaponData* bow = catalog->GetWeapon(M::WEAPON::weapon_5);
    const ShieldData* shield = catalog->GetShield(M::SHIELD::shield_2);
    EXPECT_TRUE(defaul->ACTIVED()) << "the starting bow is owned with no list at all";
    EXPECT_FALSE(bow->ACTIVED());
    EXPECT_FALSE(shield->ACTIVED());

    // The setters work on const records because they change nothing in the catalog: ownership and
    // the item in use live in the player record. Each change is saved at once, and the test
    // follows that with the save counter.
    bow->SetACTIVED(true);
    EXPECT_TRUE(record.IsItemActived(M::WEAPON::weapon_5));
    EXPECT_EQ(host.saves, 1);
    bow->SetIS_CURRENT(true);
    EXPECT_EQ(record.WEAPON_IN_USE, M::WEAPON::weapon_5);
    EXPECT_TRUE(bow->IS_CURRENT());
    EXPECT_FALSE(defaul->IS_CURRENT());
    EXPECT_EQ(host.saves, 2);
    // A weapon can only be replaced by another one. Switching it off changes nothing and does not
    // save, so the counter stays at 2, whereas shield and armour fall back to none below.
    bow->SetIS_CURRENT(false);
    EXPECT_EQ(record.WEAPON_IN_USE, M::WEAPON::weapon_5) << "a bow cannot be taken off";
    EXPECT_EQ(host.saves, 2);

    // The shield is not owned at this point and is still equipped: SetIS_CURRENT does not look at
    // ownership, so the caller has to.
    shield->SetIS_CURRENT(true);
    EXPECT_EQ(record.SHIELD_IN_USE, M::SHIELD::shield_2);
    shield->SetIS_CURRENT(false);
    EXPECT_EQ(record.SHIELD_IN_USE, M::SHIELD::none);
    EXPECT_EQ(host.saves, 4);

    const HatData* hat = catalog->GetHat(M::HAT::hat_3);
    const ArmorData* armor = catalog->GetArmor(M::ARMOR::armor_2);
    hat->SetIS_CURRENT(true);
    armor->SetIS_CURRENT(true);
    armor->SetACTIVED(true);
    EXPECT_EQ(record.HAT_N_USE, M::HAT::hat_3);
    EXPECT_EQ(record.CURRENT_ARMOR, M::ARMOR::armor_2);
    EXPECT_TRUE(armor->ACTIVED());
    armor->SetIS_CURRENT(false);
    EXPECT_EQ(record.CURRENT_ARMOR, M::ARMOR::none);
    // Four more saves on top of the 4 before: hat on, armour on, armour owned, armour off.
    EXPECT_EQ(host.saves, 8);
}

TEST_F(CatalogTest, EnemyDamageGrowsWithLevelAndDoublesInNightmare) {
    const WeaponData* bow = catalog->GetWeapon(M::WEAPON::weapon_defaul);  // base 20
    struct Case {
        int level;
        M::GAME_MODE mode;
        int enemy, boss;
    };
    // The figures fit a growth of 9% of the base per level with the fraction dropped. Level 1
    // gives 20 + 1.8 = 21.8, cut to 21, and level 10 gives 38. The boss value is three times the
    // cut number, 63 and not 65, so the order of rounding and multiplying matters. Nightmare
    // doubles before that: 38 becomes 76 and the boss 228.
    const Case cases[] = {
        {1, M::GAME_MODE::campain, 21, 63},        {5, M::GAME_MODE::campain, 29, 87},
        {10, M::GAME_MODE::campain, 38, 114},      {10, M::GAME_MODE::nightmare, 76, 228},
        {100, M::GAME_MODE::nightmare, 400, 1200},
    };
    for (const Case& c : cases) {
        // The mode is set before the level, since the record keeps a separate level for campaign
        // and nightmare.
        record.eGAME_MODE = c.mode;
        record.SetCURRENT_LEVEL(c.level);
        EXPECT_EQ(bow->DAMAGE_FOR_ENEMY(), c.enemy) << c.level;
        EXPECT_EQ(bow->DAMAGE_FOR_BOSS(), c.boss) << c.level;
        EXPECT_EQ(bow->DAMAGE_FOR_CHARACTER(), 20);
    }
    // Still in nightmare from the last case. At this level the damage is far beyond 32 bits even
    // before the boss factor, so an unguarded multiplication would overflow.
    record.SetCURRENT_LEVEL(2147483647);
    EXPECT_EQ(bow->DAMAGE_FOR_BOSS(), 2147483647) << "saturates instead of wrapping";
}

TEST_F(CatalogTest, ProjectileSpeedByDistanceAndKind) {
    const WeaponData* arrow = catalog->GetWeapon(M::WEAPON::weapon_3);
    const WeaponData* fireball = catalog->GetWeapon(M::WEAPON::fireball_blue);
    // The arrow figures fit 9 / distance held between 0.4 and 1: up to 9 the result is 1, 18 gives
    // 0.5 and 22.5 gives 0.4, where it stays. Distance 0 ends at the upper limit and a negative
    // one at the lower, so neither breaks the result. A fireball gets a fifth of the arrow's
    // value.
    const std::tuple<float, float, float> cases[] = {
        {0.0f, 1.0f, 0.2f},   {4.5f, 1.0f, 0.2f},    {9.0f, 1.0f, 0.2f},   {18.0f, 0.5f, 0.1f},
        {22.5f, 0.4f, 0.08f}, {100.0f, 0.4f, 0.08f}, {-3.0f, 0.4f, 0.08f},
    };
    for (auto [distance, a, f] : cases) {
        EXPECT_FLOAT_EQ(arrow->GetSpeed(distance), a) << distance;
        EXPECT_FLOAT_EQ(fireball->GetSpeed(distance), f) << distance;
    }
}

TEST(CatalogCharacters, EnemyHitPointsCapBeforeTheNightmareDoubling) {
    FakeRecordHost host;
    // With a base of 150 the table shows both sides of the cap: 198 at level 21 is still growing,
    // and 200 at level 50 is the limit.
    auto catalog = patched([](Json& doc) { characterEntry(doc, "enemy_archer")["iBaseHp"] = 150; });
    ASSERT_NE(catalog, nullptr);
    const CharacterData* archer = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_archer);
    const CharacterData* player = catalog->GetCharacterData(M::KIND_OF_CHARACTER::character);
    struct Case {
        int level;
        M::GAME_MODE mode;
        int hp, boss;
    };
    // The boss factor is 10 up to level 20, 15 up to 50, 20 up to 80 and 30 beyond, and the rows
    // sit on both sides of each border: 196 * 10 = 1960, then 198 * 15 = 2970. In nightmare the
    // capped 200 is doubled to 400 and the boss gets 400 * 30 = 12000; capping after the doubling
    // would give only 200.
    const Case cases[] = {
        {1, M::GAME_MODE::campain, 152, 1520},      {20, M::GAME_MODE::campain, 196, 1960},
        {21, M::GAME_MODE::campain, 198, 2970},     {50, M::GAME_MODE::campain, 200, 3000},
        {51, M::GAME_MODE::campain, 200, 4000},     {80, M::GAME_MODE::campain, 200, 4000},
        {81, M::GAME_MODE::campain, 200, 6000},     {100, M::GAME_MODE::campain, 200, 6000},
        {100, M::GAME_MODE::nightmare, 400, 12000},
    };
    for (const Case& c : cases) {
        host.record.eGAME_MODE = c.mode;
        host.record.SetCURRENT_LEVEL(c.level);
        EXPECT_EQ(archer->BASE_HP(), c.hp) << c.level;
        EXPECT_EQ(archer->BASE_HP_BOSS(), c.boss) << c.level;
        EXPECT_EQ(player->BASE_HP(), 300) << "the player's base does not grow";
    }
}

TEST(CatalogCharacters, AttackIntervalShortensWithLevel) {
    FakeRecordHost host;
    auto catalog = Catalog::LoadFile(Catalog::DefaultPath());
    ASSERT_NE(catalog, nullptr);
    const CharacterData* mage = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_magic);
    // The pairs straddle each step: 7 seconds below level 5, 6 below 10, 5 below 30, and 4 from
    // there on without any further drop.
    const std::pair<int, float> cases[] = {{0, 7.0f},  {4, 7.0f},  {5, 6.0f},  {9, 6.0f},
                                           {10, 5.0f}, {29, 5.0f}, {30, 4.0f}, {500, 4.0f}};
    for (auto [level, seconds] : cases) {
        host.record.iCampaint_CurrentLevel = level;
        EXPECT_EQ(mage->GetAttackSpeed(), seconds) << level;
    }
}

TEST_F(CatalogTest, TemplatesSingleOrRandomForArchers) {
    nock::Random random(11);
    const CharacterData* soldier = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_soldier);
    const CharacterData* archer = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_archer);
    EXPECT_EQ(soldier->GetPrefab(random), "Characters/EnemySoldier");
    std::set<std::string> seen;
    // A missing template would enter the set as "none" and break the comparison. The set has to
    // hold both archer templates and nothing else; 200 draws leave practically no chance that one
    // of two is never picked.
    for (int k = 0; k < 200; ++k) seen.insert(archer->GetPrefab(random).value_or("none"));
    EXPECT_EQ(seen, (std::set<std::string>{"Characters/EnemyArcher_1", "Characters/EnemyArcher_2"}));
}

TEST_F(CatalogTest, PlayerCarriesWhatTheRecordHasEquipped) {
    nock::Random random(2);
    const CharacterData* player = catalog->GetCharacterData(M::KIND_OF_CHARACTER::character);
    // The player's weapon, hat and shield follow the record, while enemies draw theirs. The
    // starting bow is there from the beginning, but the other three slots are empty and give null.
    EXPECT_EQ(player->GetWeapon(random)->eWeapon, M::WEAPON::weapon_defaul);
    EXPECT_EQ(player->GetHat(random), nullptr);
    EXPECT_EQ(player->GetShield(random), nullptr);
    EXPECT_EQ(player->GetArrmor(), nullptr);
    record.WEAPON_IN_USE = M::WEAPON::weapon_12;
    record.HAT_N_USE = M::HAT::hat_4;
    record.SHIELD_IN_USE = M::SHIELD::shield_8;
    record.CURRENT_ARMOR = M::ARMOR::armor_3;
    EXPECT_EQ(player->GetWeapon(random)->eWeapon, M::WEAPON::weapon_12);
    EXPECT_EQ(player->GetHat(random)->eHat, M::HAT::hat_4);
    EXPECT_EQ(player->GetShield(random)->eShield, M::SHIELD::shield_8);
    EXPECT_EQ(player->GetArrmor()->eArmor, M::ARMOR::armor_3);
    // The record still names armor_3 here, so the null results show that enemies ignore the
    // player's equipment and do not merely find nothing equipped.
    for (auto kind : {M::KIND_OF_CHARACTER::enemy_archer, M::KIND_OF_CHARACTER::enemy_magic,
                      M::KIND_OF_CHARACTER::enemy_soldier}) {
        EXPECT_EQ(catalog->GetCharacterData(kind)->GetArrmor(), nullptr) << "enemies never wear armour";
    }
}

TEST(CatalogDraws, ClassTablesAtTheirBoundaries) {
    struct WeaponCase {
        int level, r;
        STRONG strong;
    };
    // A draw r runs from 0 to 100, and the upper limit of each class belongs to that class. For
    // levels 11 to 20, up to 80 is weak, up to 95 medium and the rest strong; from level 101 the
    // limits are 20 and 50. Up to level 5 even a draw of 100 stays weak, and a negative level
    // falls into that same row.
    const WeaponCase weapons[] = {
        {5, 100, STRONG::weak},    {6, 90, STRONG::weak},     {6, 91, STRONG::medium},
        {10, 100, STRONG::medium}, {11, 80, STRONG::weak},    {11, 81, STRONG::medium},
        {20, 95, STRONG::medium},  {20, 96, STRONG::strong},  {21, 70, STRONG::weak},
        {40, 90, STRONG::medium},  {40, 91, STRONG::strong},  {41, 40, STRONG::weak},
        {80, 41, STRONG::medium},  {80, 71, STRONG::strong},  {81, 30, STRONG::weak},
        {100, 80, STRONG::medium}, {100, 81, STRONG::strong}, {101, 20, STRONG::weak},
        {101, 21, STRONG::medium}, {101, 51, STRONG::strong}, {-7, 100, STRONG::weak},
    };
    for (const WeaponCase& c : weapons) {
        EXPECT_EQ(CharacterData::WeaponClassForDraw(c.level, c.r), c.strong) << c.level << "/" << c.r;
    }
    // Unlike a weapon, a wearable can be left out: nullopt is the part of the draw above the last
    // limit, where the enemy goes without.
    struct WearCase {
        int level, r;
        std::optional<STRONG> strong;
    };
    // For levels 41 to 80, draws up to 60 give weak, up to 70 medium, up to 75 strong, and 76 to
    // 100 nothing. Levels up to 5 give weak up to 10 and nothing above, and levels 6 to 10 add
    // medium from 11 to 20.
    const WearCase wearables[] = {
        {5, 10, STRONG::weak},     {5, 11, std::nullopt},     {6, 11, STRONG::medium},
        {10, 20, STRONG::medium},  {10, 21, std::nullopt},    {11, 40, STRONG::weak},
        {11, 41, STRONG::medium},  {20, 51, STRONG::strong},  {20, 55, STRONG::strong},
        {20, 56, std::nullopt},    {21, 65, STRONG::strong},  {40, 66, std::nullopt},
        {41, 60, STRONG::weak},    {80, 75, STRONG::strong},  {80, 76, std::nullopt},
        {81, 61, STRONG::medium},  {100, 76, STRONG::strong}, {100, 81, std::nullopt},
        {101, 50, STRONG::weak},   {101, 51, STRONG::medium}, {101, 71, STRONG::strong},
        {101, 80, STRONG::strong}, {101, 81, std::nullopt},   {0, 0, STRONG::weak},
    };
    for (const WearCase& c : wearables) {
        EXPECT_EQ(CharacterData::WearableClassForDraw(c.level, c.r), c.strong) << c.level << "/" << c.r;
    }
}

// Share of each outcome over many seeded draws; "none" counts an enemy that goes without.
template <class Draw>
std::map<std::string, double> shares(int n, Draw draw) {
    std::map<std::string, double> counts;
    // Each draw adds 1/n, so the shares sum to about 1. An outcome that never came up has no key,
    // and looking it up with at() throws, so a class that is missing altogether fails the test
    // too.
    for (int k = 0; k < n; ++k) counts[draw()] += 1.0 / n;
    return counts;
}

TEST_F(CatalogTest, EnemyEquipmentOddsAtLowLevels) {
    nock::Random random(2024);
    record.iCampaint_CurrentLevel = 5;
    const CharacterData* archer = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_archer);
    const auto weapons =
        shares(5000, [&] { return std::string(toString(archer->GetWeapon(random)->eStrong)); });
    // Compares the map with one built from its own value, so this checks only that weak is the
    // sole outcome. The share itself needs the tolerance below, because 5000 additions of 1/5000
    // do not give exactly 1.
    EXPECT_EQ(weapons, (std::map<std::string, double>{{"weak", weapons.at("weak")}}));
    EXPECT_NEAR(weapons.at("weak"), 1.0, 1e-9);
    const auto hats = shares(20000, [&] {
        const HatData* hat = archer->GetHat(random);
        return hat ? std::string(toString(hat->eStrong)) : std::string("none");
    });
    EXPECT_EQ(hats.size(), 2u) << "only weak hats or none";
    // Draws 0 to 10 give a weak hat, which is 11 of the 101 possible values.
    EXPECT_NEAR(hats.at("weak"), 11.0 / 101, 0.01);
}

TEST_F(CatalogTest, EnemyEquipmentOddsAtLevelFifty) {
    nock::Random random(77);
    record.iCampaint_CurrentLevel = 50;  // the 41-80 rows
    const CharacterData* soldier = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_soldier);
    const int n = 20000;
    const auto weapons =
        shares(n, [&] { return std::string(toString(soldier->GetWeapon(random)->eStrong)); });
    // A search that gives up falls back to the first (weak) weapon: about 1% of the rarer draws.
    EXPECT_NEAR(weapons.at("weak"), 41.0 / 101, 0.02);
    // 0 to 40 is weak, 41 to 70 medium and 71 to 100 strong: 41, 30 and 30 of the 101 values. The
    // margins leave room for chance and for the few searches that give up.
    EXPECT_NEAR(weapons.at("medium"), 30.0 / 101, 0.02);
    EXPECT_NEAR(weapons.at("strong"), 30.0 / 101, 0.02);
    const auto shields = shares(n, [&] {
        const ShieldData* shield = soldier->GetShield(random);
        return shield ? std::string(toString(shield->eStrong)) : std::string("none");
    });
    // 61, 10, 5 and 25 of the 101 values, from the wearable limits 60, 70 and 75. A shield search
    // that gives up ends in none, so that share may come out slightly higher than the draw alone
    // would make it.
    EXPECT_NEAR(shields.at("weak"), 61.0 / 101, 0.02);
    EXPECT_NEAR(shields.at("medium"), 10.0 / 101, 0.015);
    EXPECT_NEAR(shields.at("strong"), 5.0 / 101, 0.015);
    EXPECT_NEAR(shields.at("none"), 25.0 / 101, 0.02);
}

TEST_F(CatalogTest, NightmareReadsItsOwnLevelForTheDraw) {
    nock::Random random(5);
    record.eGAME_MODE = M::GAME_MODE::nightmare;
    record.iCampaint_CurrentLevel = 120;  // would allow strong weapons
    // Level 3 allows weak weapons only. Were the campaign's 120 read instead, the 80 draws above
    // 20 would ask for medium or strong, and 500 rounds would show it.
    record.iNightmare_CurrentLevel = 3;
    const CharacterData* mage = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_magic);
    for (int k = 0; k < 500; ++k) ASSERT_EQ(mage->GetWeapon(random)->eStrong, STRONG::weak);
}

// Draws the same number of positions a search should have drawn, to compare generator states.
std::uint64_t afterDraws(std::uint64_t seed, int draws, int size) {
    // The size has to be the length of the searched list, so that each call to range matches the
    // one the search makes. Equal next outputs then mean that both generators have made the same
    // number of draws.
    nock::Random ref(seed);
    for (int k = 0; k < draws; ++k) ref.range(0, size);
    return ref.nextU64();
}

TEST(CatalogSearch, GivesUpAfterMaxFindPlusOneProbesWithTheFirstWeapon) {
    FakeRecordHost host;
    // The search draws a start position, and each probe of the wrong class is followed by a new
    // draw until MAX_FIND + 1 probes have failed. With 0 that is one probe and 2 draws, with 10 it
    // is 11 probes and 12 draws.
    for (int maxFind : {0, 1, 10}) {
        auto catalog = patched([&](Json& doc) {
            Json& archer = characterEntry(doc, "enemy_archer");
            // Neither weapon is strong, so the search has to give up. The list starts with
            // weapon_2 so that the fallback to the first entry can be told from a fallback to the
            // starting bow.
            archer["_LIST_CONFIG_WEAPON"] = {"weapon_2", "weapon_defaul"};  // both weak
            archer["LIST_CONFIG_HAT"] = {"hat_1", "hat_2", "hat_3"};        // all weak
            archer["LIST_CONFIG_SHIELD"] = {"shield_8"};                    // strong
            archer["MAX_FIND"] = maxFind;
        });
        ASSERT_NE(catalog, nullptr);
        const CharacterData* archer = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_archer);
        nock::Random random(9);
        EXPECT_EQ(archer->FindWeapon(STRONG::strong, random), M::WEAPON::weapon_2) << "first of the list";
        // The count of failed probes stays in the character record after the search and is
        // overwritten by the next one, so it is read before any other search runs.
        EXPECT_EQ(archer->_count, maxFind + 1);
        EXPECT_EQ(random.nextU64(), afterDraws(9, maxFind + 2, 2))
            << "one start draw and MAX_FIND + 1 re-draws";
        // A new generator, since the comparison above has already taken a number from the first.
        // Hats and shields have no first-entry fallback: a failed search gives none, and the enemy
        // goes without.
        nock::Random hats(9);
        EXPECT_EQ(archer->FindHat(STRONG::medium, hats), M::HAT::none);
        EXPECT_EQ(archer->FindShield(STRONG::weak, hats), M::SHIELD::none);
        // The list has this one entry, so any drawn position finds it on the first probe, even
        // with MAX_FIND at 0.
        EXPECT_EQ(archer->FindShield(STRONG::strong, hats), M::SHIELD::shield_8);
    }
}

TEST(CatalogSearch, StopsAtTheFirstProbeOfTheRightClass) {
    FakeRecordHost host;
    auto catalog = patched([](Json& doc) {
        // Both soldier weapons listed here have to be strong, so that whichever position comes up
        // ends the search at once.
        characterEntry(doc, "enemy_soldier")["_LIST_CONFIG_WEAPON"] = {"soldier_weapon_7",
                                                                       "soldier_weapon_6"};
    });
    ASSERT_NE(catalog, nullptr);
    const CharacterData* soldier = catalog->GetCharacterData(M::KIND_OF_CHARACTER::enemy_soldier);
    nock::Random random(4);
    const M::WEAPON found = soldier->FindWeapon(STRONG::strong, random);
    EXPECT_EQ(soldier->_count, 0);
    // The position of the hit stays in _index, which lets the test confirm the result without
    // knowing which of the two was drawn.
    EXPECT_EQ(found, soldier->_LIST_CONFIG_WEAPON[soldier->_index]);
    // Only the start draw was made; a probe that succeeds is not followed by another draw.
    EXPECT_EQ(random.nextU64(), afterDraws(4, 1, 2));
}

TEST(CatalogValidation, BrokenFilesAreRefusedNamingTheFault) {
    // One change that breaks the shipped file, with the text the refusal must contain. The label
    // only serves the failure message.
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* fault;
    };
    // Removes the first record whose field has the given value and stops there, because erasing
    // ends the validity of the iterator. If nothing matches, the document stays intact, loads, and
    // the case fails on the null check.
    auto erase = [](Json& list, const char* key, const char* value) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)[key] == value) {
                list.erase(it);
                return;
            }
        }
    };
    // The cases cover whole lists, single records and single fields, and the expected text names
    // the place, such as LIST_HAT[4] for the fifth hat. Some depend on the order in the shipped
    // file: LIST_HAT[2] has to be hat_3 and LIST_SUPPORT[2] has to be more_hp. Reordering those
    // lists means adapting the cases.
    const Case cases[] = {
        {"missing weapon", [&](Json& d) { erase(d["LIST_WEAPON"], "eWeapon", "fireball_boss"); },
         "LIST_WEAPON has no record for fireball_boss"},
        {"duplicate hat", [](Json& d) { d["LIST_HAT"].push_back(d["LIST_HAT"][2]); },
         "LIST_HAT has 2 records for hat_3"},
        {"record for none", [](Json& d) { d["LIST_SHIELD"][0]["eShield"] = "none"; },
         "LIST_SHIELD has a record for none"},
        {"empty enemy list",
         [](Json& d) { characterEntry(d, "enemy_magic")["LIST_CONFIG_SHIELD"] = Json::array(); },
         "enemy_magic: LIST_CONFIG_SHIELD is empty"},
        {"empty enemy weapons",
         [](Json& d) { characterEntry(d, "enemy_archer")["_LIST_CONFIG_WEAPON"] = Json::array(); },
         "enemy_archer: _LIST_CONFIG_WEAPON is empty"},
        {"listed kind without record",
         [](Json& d) { characterEntry(d, "enemy_archer")["LIST_CONFIG_HAT"].push_back("none"); },
         "enemy_archer: LIST_CONFIG_HAT lists none, which has no record"},
        {"player armour none",
         [](Json& d) { characterEntry(d, "character")["LIST_CONFIG_ARMOR"].push_back("none"); },
         "character: LIST_CONFIG_ARMOR lists none"},
        {"support without data", [](Json& d) { d["LIST_SUPPORT"][1].erase("_supportData"); },
         "LIST_SUPPORT[1]: missing field _supportData"},
        {"support data null", [](Json& d) { d["LIST_SUPPORT"][2]["_supportData"] = nullptr; },
         "LIST_SUPPORT[2]: _supportData is missing"},
        {"missing support", [](Json& d) { d["LIST_SUPPORT"].erase(2); },
         "LIST_SUPPORT has no record for more_hp"},
        {"missing character",
         [&](Json& d) { erase(d["LIST_CHARACTER_DATA"], "eKindOfCharacter", "enemy_soldier"); },
         "LIST_CHARACTER_DATA has no record for enemy_soldier"},
        {"text damage", [](Json& d) { d["LIST_WEAPON"][0]["iBaseDamage"] = "20"; },
         "LIST_WEAPON[0]: iBaseDamage must be a 32-bit integer"},
        {"huge damage", [](Json& d) { d["LIST_WEAPON"][3]["iBaseDamage"] = 3000000000LL; },
         "LIST_WEAPON[3]: iBaseDamage must be a 32-bit integer"},
        {"unknown class", [](Json& d) { d["LIST_HAT"][4]["eStrong"] = "mighty"; },
         "LIST_HAT[4]: eStrong has \"mighty\", which is not a member name"},
        {"class as number", [](Json& d) { d["LIST_HAT"][4]["eStrong"] = 1; }, "LIST_HAT[4]: eStrong has 1"},
        {"unknown field", [](Json& d) { d["LIST_ARRMO"][1]["colour"] = "red"; },
         "LIST_ARRMO[1]: unknown field \"colour\""},
        {"missing field", [](Json& d) { d["LIST_SHIELD"][5].erase("iConfig_BaseDefense"); },
         "LIST_SHIELD[5]: missing field iConfig_BaseDefense"},
        {"bad list entry", [](Json& d) { characterEntry(d, "enemy_soldier")["LIST_CONFIG_HAT"][3] = "cap"; },
         "LIST_CONFIG_HAT [3] has \"cap\""},
        {"several soldier templates",
         [](Json& d) { characterEntry(d, "enemy_soldier")["LIST_PREFAB"].push_back("x"); },
         "enemy_soldier: LIST_PREFAB lists several templates"},
        {"no template", [](Json& d) { characterEntry(d, "character")["LIST_PREFAB"] = Json::array(); },
         "character: LIST_PREFAB is empty"},
        {"zero support time", [](Json& d) { d["LIST_SUPPORT"][0]["_supportData"]["fProccessTime"] = 0; },
         "LIST_SUPPORT[0]._supportData: fProccessTime must be above 0"},
        {"negative hit points", [](Json& d) { d["LIST_ARRMO"][0]["iConfig_HP"] = -60; },
         "LIST_ARRMO[0]: hit points and percentage must not be negative"},
        {"missing list", [](Json& d) { d.erase("LIST_ARRMO"); }, "missing field LIST_ARRMO"},
        {"list not array", [](Json& d) { d["LIST_HAT"] = Json::object(); }, "LIST_HAT must be an array"},
        {"record not object", [](Json& d) { d["LIST_WEAPON"][7] = 7; }, "LIST_WEAPON[7]: must be an object"},
        {"not an object", [](Json& d) { d = Json::array(); }, "must hold one JSON object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(patched(c.change, &error), nullptr) << c.what;
        // Looks for the fault anywhere in the message, so text around it may change; the place and
        // the name of the field may not.
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
}

TEST(CatalogValidation, UnreadableOrCorruptFilesAreRefused) {
    std::string error;
    EXPECT_EQ(Catalog::LoadFile(::testing::TempDir() + "/no_such_catalog.json", &error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    const std::string corrupt = ::testing::TempDir() + "/corrupt_catalog.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. Cutting the text after 500 characters leaves the outer object open, which no
    // JSON parser accepts.
    std::ofstream(corrupt) << shippedCatalog().dump().substr(0, 500);
    EXPECT_EQ(Catalog::LoadFile(corrupt, &error), nullptr);
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    // Empty text is refused with null as well, and no exception reaches the caller.
    EXPECT_EQ(Catalog::FromJson("", &error), nullptr);
}

}  // namespace
