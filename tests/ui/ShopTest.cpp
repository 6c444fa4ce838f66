// The shop rows as the menu spawns them, against the real catalog: prices, locks, the buying
// frame, the notes, equipping and taking off, and taps that pile up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "UiFixture.h"
#include "UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/art/MenuArt.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/content/scenes/ShopRows.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/SupportData.h"
#include "game/data/TheDataManager.h"
#include "game/data/TheWeaponManager.h"
#include "game/data/WeaponData.h"
#include "game/data/WearableData.h"
#include "game/ui/Note.h"
#include "game/ui/ShopTrackArmor.h"
#include "game/ui/ShopTrackHat.h"
#include "game/ui/ShopTrackShield.h"
#include "game/ui/ShopTrackSupport.h"
#include "game/ui/ShopTrackWeapon.h"
#include "game/ui/TheUiManager.h"
#include "tests/common/FakeRecordHost.h"
#include "tests/server/TempDir.h"

namespace spine_test {
namespace {

using KIND = TheEnumManager::KIND_OF_ITEM;
using WEAPON = TheEnumManager::WEAPON;
using SHIELD = TheEnumManager::SHIELD;
using HAT = TheEnumManager::HAT;
using ARMOR = TheEnumManager::ARMOR;
using SUPPORT = TheEnumManager::SUPPORT;

// Spawns shop rows for a fake player record, taps their buttons and judges them by their texts,
// colours, coins and notes. Prices and unlock levels are read from the catalog instead of being
// written out, so the tests follow a change in the data. A listener counts the outfit events, and
// the login tests add the real data manager, whose pending login holds purchases back. The layout
// and pixel tests need none of this and put single cards on a bare UI world.
struct OutfitEvents {
    int changes = 0;
    void OnChange() { ++changes; }
};

// One item row of any kind, driven through its buttons.
struct Row {
    // A pointer to the shared base, so the same checks serve all four kinds. What only one kind
    // has, such as the shield's buRemove, is reached through root.
    ShopTrack* track = nullptr;
    nock::GameObject* root = nullptr;

    bool FrameOpen() const { return track->objBuyingFrame->activeSelf(); }
    std::string Price() const { return track->txtPrice->text(); }
    std::string RequestLevel() const { return track->txtRequestLevel->text(); }
    float LockAlpha() const { return track->imaLock->color().a; }
    float IconAlpha() const { return track->imaIcon->color().a; }
    bool RayShown() const { return track->objRay->activeSelf(); }
    // The yellow card marks an owned item, whether or not it is worn; RayShown tells those two
    // apart.
    bool Yellow() const { return track->imaTrack->sprite() == track->sprTrackYellow; }
    void Choose() const { track->buChoose->click(); }
    void Buy() const { track->buBuy->click(); }
};

// The value belongs to the enum of its kind, so it means nothing alone: the same number is a
// weapon under one kind and a hat under another.
struct Item {
    KIND kind;
    int value;
};

struct ShopRows : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        // The art and the catalog are in place before the canvas, whose shop popup brings support
        // rows of its own.
        art::ensureArtRegistered(engine.resources());
        art::registerMenuArt(engine.resources());
        engine.createObject("TheWeaponManager")->addComponent<TheWeaponManager>();
        ui = CreatePopupCanvas(engine)->getComponent<TheUiManager>();
        parent = engine.createObject("Rows");
        TheEventManager::OnChangeOutfit.add(&outfit, &OutfitEvents::OnChange);
        engine.step();
    }
    // Also drops the listener that points at the outfit member, before the fixture and that member
    // are destroyed.
    void TearDown() override { TheEventManager::ClearAll(); }

    // Goes through the same static host as the game code, so a value set here is the one the rows
    // read.
    ThePlayerData& Record() { return PlayerRecordHost::Record(); }
    const TheWeaponManager& Catalog() { return *TheWeaponManager::Instance.get(); }

    // Instantiates the card for the kind and then calls Setup on the concrete component, which
    // decides the item the row sells. Tests read the row straight afterwards without stepping the
    // engine, so Setup has to leave its texts and colours filled in.
    Row Spawn(Item item) {
        nock::GameObject* root =
            engine.instantiate(shop_rows::ItemRow(item.kind), {}, 0.0f, &parent->transform());
        Row row{root->getComponent<ShopTrack>(), root};
        switch (item.kind) {
            case KIND::weapon:
                root->getComponent<ShopTrackWeapon>()->Setup(static_cast<WEAPON>(item.value));
                break;
            case KIND::shield:
                root->getComponent<ShopTrackShield>()->Setup(static_cast<SHIELD>(item.value));
                break;
            case KIND::hat:
                root->getComponent<ShopTrackHat>()->Setup(static_cast<HAT>(item.value));
                break;
            case KIND::outfit:
                root->getComponent<ShopTrackArmor>()->Setup(static_cast<ARMOR>(item.value));
                break;
        }
        return row;
    }
    // The price and unlock level of the item, as the catalog answers.
    int PriceOf(Item item) {
        switch (item.kind) {
            case KIND::weapon:
                return Catalog().GetWeapon(static_cast<WEAPON>(item.value))->PRICE();
            case KIND::shield:
                return Catalog().GetShield(static_cast<SHIELD>(item.value))->PRICE();
            case KIND::hat:
                return Catalog().GetHat(static_cast<HAT>(item.value))->PRICE();
            case KIND::outfit:
                return Catalog().GetArmor(static_cast<ARMOR>(item.value))->PRICE();
        }
        // Reached only by a kind outside the four cases above.
        return -1;
    }
    int UnlockOf(Item item) {
        switch (item.kind) {
            case KIND::weapon:
                return Catalog().GetWeapon(static_cast<WEAPON>(item.value))->LEVEL_UNLOCK();
            case KIND::shield:
                return Catalog().GetShield(static_cast<SHIELD>(item.value))->LEVEL_UNLOCK();
            case KIND::hat:
                return Catalog().GetHat(static_cast<HAT>(item.value))->LEVEL_UNLOCK();
            case KIND::outfit:
                return Catalog().GetArmor(static_cast<ARMOR>(item.value))->LEVEL_UNLOCK();
        }
        return -1;
    }
    // Both modes at `level`: items whose unlock level is below it are for sale.
    void AtLevel(int level) {
        // Both modes get the same level, so the outcome does not depend on the mode the record is
        // in.
        Record().iCampaint_CurrentLevel = level;
        Record().iNightmare_CurrentLevel = level;
        // Tells rows that are already spawned to refresh. The unlock test relies on it when it
        // raises the level under an existing row.
        TheEventManager::PostGameEvent_OnUpdateInfo();
    }
    // Both halves are needed: NOTE_CONTENT is static and keeps the last identifier after the note
    // has closed, so it could stem from an earlier tap.
    bool NoteShows(const std::string& id) { return ui->isShowing(POP_UP::note) && Note::NOTE_CONTENT == id; }

    FakeRecordHost host;
    nock::Engine engine;
    TheUiManager* ui = nullptr;
    nock::GameObject* parent = nullptr;
    OutfitEvents outfit;
};

// One item of each kind, so a loop over them covers all four row components. The weapon is
// weapon_2, because the starting bow is owned from the outset and could not be bought.
const Item kItems[] = {{KIND::weapon, static_cast<int>(WEAPON::weapon_2)},
                       {KIND::shield, static_cast<int>(SHIELD::shield_1)},
                       {KIND::hat, static_cast<int>(HAT::hat_1)},
                       {KIND::outfit, static_cast<int>(ARMOR::armor_1)}};

TEST_F(ShopRows, OneCoinShortOpensTheCoinNoteAndExactlyThePriceBuysLeavingNothing) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(std::string(toString(item.kind)));
        // The previous pass ended up with the same identifier, so it is cleared and the note
        // hidden, or this pass could succeed on old state.
        Note::NOTE_CONTENT.clear();
        ui->HideAll();
        // The unlock level itself does not count as reached: an item that unlocks at 5 is for sale
        // from level 6.
        AtLevel(UnlockOf(item) + 1);
        const int price = PriceOf(item);
        // One coin below the price here and exactly the price further down: the two sides of the
        // limit.
        Record().iCoin = price - 1;
        Row row = Spawn(item);
        EXPECT_EQ(row.Price(), std::to_string(price));
        EXPECT_FALSE(row.Yellow());
        EXPECT_FALSE(row.RayShown());

        row.Choose();
        EXPECT_TRUE(NoteShows("not_enough_coin"));
        EXPECT_FALSE(row.FrameOpen());
        EXPECT_EQ(Record().iCoin, price - 1);

        Record().iCoin = price;
        // Compared with "greater than" below, so a purchase may save more than once but not go
        // unsaved.
        const int saves = host.saves;
        row.Choose();
        ASSERT_TRUE(row.FrameOpen());
        EXPECT_EQ(Record().iCoin, price) << "opening the frame costs nothing";
        // Taps that pile up on the buy button in one frame buy once.
        row.Buy();
        row.Buy();
        row.Buy();
        EXPECT_EQ(Record().iCoin, 0);
        EXPECT_GT(host.saves, saves);
        EXPECT_FALSE(row.FrameOpen());
        // Bought, not worn: gold card, "装备", no ray.
        EXPECT_TRUE(row.Yellow());
        EXPECT_EQ(row.Price(), ShopTrack::kEquip);
        EXPECT_FALSE(row.RayShown());

        // Taken after the purchase, so the check sees only the event that equipping posts.
        const int changes = outfit.changes;
        row.Choose();
        EXPECT_EQ(row.Price(), ShopTrack::kTakeOff);
        EXPECT_TRUE(row.RayShown());
        EXPECT_EQ(outfit.changes, changes + 1);
        EXPECT_EQ(Record().iCoin, 0);
    }
    // Checked after the loop, when all four are worn together: equipping one kind must not take
    // off another.
    EXPECT_EQ(Record().WEAPON_IN_USE, WEAPON::weapon_2);
    EXPECT_EQ(Record().SHIELD_IN_USE, SHIELD::shield_1);
    EXPECT_EQ(Record().HAT_N_USE, HAT::hat_1);
    EXPECT_EQ(Record().CURRENT_ARMOR, ARMOR::armor_1);
}

TEST_F(ShopRows, AnItemWhoseUnlockLevelIsTheCurrentLevelIsStillLocked) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(std::string(toString(item.kind)));
        ui->HideAll();
        Note::NOTE_CONTENT.clear();
        const int unlock = UnlockOf(item);
        AtLevel(unlock);
        // Plenty of coins, so the level alone can stop the purchase.
        Record().iCoin = 1000000;
        Row row = Spawn(item);
        EXPECT_EQ(row.RequestLevel(), "等级 " + std::to_string(unlock));
        EXPECT_FLOAT_EQ(row.LockAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(row.IconAlpha(), 0.4f);
        row.Choose();
        EXPECT_TRUE(NoteShows("not_enough_level_to_unlock"));
        EXPECT_FALSE(row.FrameOpen());
        EXPECT_EQ(Record().iCoin, 1000000);

        // One level more and the row is for sale.
        AtLevel(unlock + 1);
        EXPECT_EQ(row.RequestLevel(), "");
        EXPECT_FLOAT_EQ(row.LockAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(row.IconAlpha(), 1.0f);
        row.Choose();
        EXPECT_TRUE(row.FrameOpen());
    }
}

TEST_F(ShopRows, TheStartingBowIsOwnedAndNeverShowsAPrice) {
    Row row = Spawn({KIND::weapon, static_cast<int>(WEAPON::weapon_defaul)});
    EXPECT_TRUE(row.Yellow());
    EXPECT_EQ(row.Price(), ShopTrack::kTakeOff);
    EXPECT_TRUE(row.RayShown());
    const int coins = Record().iCoin;
    // The row offers to take the bow off, but a tap has to leave it in use and cost nothing: the
    // weapon slot falls back on this bow and is not emptied like the shield's.
    row.Choose();
    EXPECT_FALSE(row.FrameOpen());
    EXPECT_EQ(Record().WEAPON_IN_USE, WEAPON::weapon_defaul);
    EXPECT_EQ(Record().iCoin, coins);
}

TEST_F(ShopRows, EquippingAShieldReplacesTheWornOneAndTakingItOffLeavesNone) {
    // Marked as owned directly in the record, so a tap on either row equips it without going
    // through the buying frame.
    Record().SetItemActive(SHIELD::shield_1, true);
    Record().SetItemActive(SHIELD::shield_2, true);
    Row first = Spawn({KIND::shield, static_cast<int>(SHIELD::shield_1)});
    Row second = Spawn({KIND::shield, static_cast<int>(SHIELD::shield_2)});
    nock::Button* removeFirst = first.root->getComponent<ShopTrackShield>()->buRemove.get();
    nock::Button* removeSecond = second.root->getComponent<ShopTrackShield>()->buRemove.get();

    first.Choose();
    EXPECT_EQ(Record().SHIELD_IN_USE, SHIELD::shield_1);
    EXPECT_TRUE(removeFirst->gameObject().activeSelf());
    second.Choose();
    EXPECT_EQ(Record().SHIELD_IN_USE, SHIELD::shield_2);
    // Every row follows the change: the first is no longer worn.
    EXPECT_EQ(first.Price(), ShopTrack::kEquip);
    EXPECT_FALSE(first.RayShown());
    EXPECT_FALSE(removeFirst->gameObject().activeSelf());
    EXPECT_EQ(second.Price(), ShopTrack::kTakeOff);
    EXPECT_TRUE(second.RayShown());

    const int changes = outfit.changes;
    // The separate remove button has to do the whole job: empty the slot, post one event and
    // refresh the row.
    removeSecond->click();
    EXPECT_EQ(Record().SHIELD_IN_USE, SHIELD::none);
    EXPECT_EQ(outfit.changes, changes + 1);
    // Back to the equip text and not to the price, because the shield is still owned.
    EXPECT_EQ(second.Price(), ShopTrack::kEquip);
    EXPECT_FALSE(second.RayShown());
    EXPECT_FALSE(removeSecond->gameObject().activeSelf());
    EXPECT_TRUE(Record().IsItemActived(SHIELD::shield_2)) << "taking it off keeps it owned";
}

TEST_F(ShopRows, TheRayTurnsEveryFrame) {
    Row row = Spawn({KIND::weapon, static_cast<int>(WEAPON::weapon_defaul)});
    engine.step();
    const float before = row.track->vEuler.z;
    for (int i = 0; i < 10; ++i) engine.step();
    // Ten steps change the angle by -1.0, so each step turns the ray by a tenth of a degree.
    EXPECT_NEAR(row.track->vEuler.z, before - 1.0f, 1e-4f);
    // The field runs into the negative while the transform reports an angle within a full turn:
    // -1.1 reads back as 358.9, hence the added 360.
    EXPECT_NEAR(row.track->objRay->transform().rotation(), 360.0f + row.track->vEuler.z, 1e-3f);
}

// With the real data manager; its login goes nowhere (nothing listens) and is refused.
struct ShopRowsLogin : ShopRows {
    void SetUp() override {
        // The folder and the server address are set before anything is created, so the data
        // manager starts with them and never touches the player's real files or server.
        setPersistentDataPath(folder.path());
        HttpHelper::baseUrl = "http://127.0.0.1:1/game";
        ShopRows::SetUp();
        data = engine.createObject("TheDataManager")->addComponent<TheDataManager>();
    }
    // The answer arrives in real time and not in engine time, so each round steps the engine once
    // and sleeps for a millisecond. It gives up after 2000 rounds, at least two seconds, and
    // returns false for the caller to assert on. A refused connection counts as an answer.
    bool WaitForTheLoginAnswer() {
        for (int i = 0; i < 2000 && !data->bLoginAnswered; ++i) {
            engine.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return data->bLoginAnswered;
    }
    nock::testing::TempDir folder;
    TheDataManager* data = nullptr;
};

TEST_F(ShopRowsLogin, PurchasesWaitForTheLoginAnswerWhichWouldUndoThem) {
    const Item bow{KIND::weapon, static_cast<int>(WEAPON::weapon_2)};
    AtLevel(UnlockOf(bow) + 1);
    Record().iCoin = 100000;
    // Creates the entry with a count of zero, because GetSupport gives null for a missing one and
    // its result is dereferenced below.
    Record().SetSupport(SUPPORT::shield, 0);
    Row row = Spawn(bow);
    ShopTrackSupport* support = shop_rows::SupportRow(engine, parent->transform(), SUPPORT::shield, {});
    engine.step();
    // Guards the premise: had the answer already come, the taps below would be allowed and the
    // test would prove nothing.
    ASSERT_FALSE(data->bLoginAnswered);
    row.Choose();
    support->buBuy->click();
    EXPECT_FALSE(row.FrameOpen());
    // No note either: a tap during the wait is dropped silently, without blaming coins or level.
    EXPECT_FALSE(ui->isShowing());
    EXPECT_EQ(Record().iCoin, 100000);
    EXPECT_EQ(Record().GetSupport(SUPPORT::shield)->iValue, 0);

    ASSERT_TRUE(WaitForTheLoginAnswer());
    row.Choose();
    EXPECT_TRUE(row.FrameOpen());
    // A support has no buying frame, so this single tap already buys, while the bow's tap only
    // opened its frame.
    support->buBuy->click();
    EXPECT_EQ(Record().GetSupport(SUPPORT::shield)->iValue, 1);
}

TEST_F(ShopRowsLogin, InDebugModeALockedItemCanBeBoughtAndKeepsItsLock) {
    data->eMode = TheDataManager::MODE::Debug;
    ASSERT_TRUE(WaitForTheLoginAnswer());
    const Item item{KIND::hat, static_cast<int>(HAT::hat_3)};
    AtLevel(1);
    // Exactly the price, so the zero at the end shows that debug mode still charges for the item.
    Record().iCoin = PriceOf(item);
    Row row = Spawn(item);
    EXPECT_FLOAT_EQ(row.LockAlpha(), 1.0f);
    row.Choose();
    ASSERT_TRUE(row.FrameOpen());
    row.Buy();
    EXPECT_TRUE(Record().IsItemActived(HAT::hat_3));
    EXPECT_EQ(Record().iCoin, 0);
    // Debug mode lifts only the level check on buying. The lock and its level text keep following
    // the player's level, even for an owned item.
    EXPECT_FLOAT_EQ(row.LockAlpha(), 1.0f);
    EXPECT_EQ(row.RequestLevel(), "等级 " + std::to_string(UnlockOf(item)));
}

TEST_F(ShopRows, ASupportRowShowsItsCountPlusOneAndBuysOneUnitPerTap) {
    Record().SetSupport(SUPPORT::freeze, 0);
    const SupportData& data = TheWeaponManager::Instance->GetSupport(SUPPORT::freeze)->_supportData;
    ShopTrackSupport* row = shop_rows::SupportRow(engine, parent->transform(), SUPPORT::freeze, {});
    engine.step();
    engine.step();
    EXPECT_EQ(row->txtName->text(), data.strName);
    // The first number is the count owned, the second the unit that one tap adds.
    EXPECT_EQ(row->txtValue->text(), "0+1");
    EXPECT_EQ(row->txtPrive->text(), std::to_string(data.iPrice));
    // The card is dimmed to 0.5 while none is owned and returns to full brightness with the first
    // unit.
    EXPECT_FLOAT_EQ(row->imaTrack->color().r, 0.5f);
    EXPECT_FLOAT_EQ(row->txtPrive->color().g, 1.0f) << "white price";

    Record().iCoin = data.iPrice;
    row->buBuy->click();
    row->buBuy->click();  // the same frame: one unit
    EXPECT_EQ(Record().iCoin, 0);
    EXPECT_EQ(Record().GetSupport(SUPPORT::freeze)->iValue, 1);
    EXPECT_EQ(row->txtValue->text(), "1+1");
    EXPECT_FLOAT_EQ(row->imaTrack->color().r, 1.0f);
    // The price turns red because the purchase used up the coins and the next unit cannot be paid
    // for.
    const nock::Color red = row->txtPrive->color();
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);

    // A new frame, so the next tap is not dropped as a repeat and gets as far as the coin check.
    engine.step();
    row->buBuy->click();
    EXPECT_TRUE(NoteShows("not_enough_coin"));
    EXPECT_EQ(Record().GetSupport(SUPPORT::freeze)->iValue, 1);
    EXPECT_EQ(Record().iCoin, 0);
}

// A count the server sent at the very top of 32 bits: one more unit saturates, never wraps.
TEST_F(ShopRows, BuyingASupportAtTheTopOfItsCountKeepsItThere) {
    constexpr int kTop = 2147483647;
    Record().SetSupport(SUPPORT::freeze, kTop);
    const SupportData& data = TheWeaponManager::Instance->GetSupport(SUPPORT::freeze)->_supportData;
    ShopTrackSupport* row = shop_rows::SupportRow(engine, parent->transform(), SUPPORT::freeze, {});
    engine.step();
    engine.step();
    // The price is charged even though the count cannot grow: price + 5 has to leave 5.
    Record().iCoin = data.iPrice + 5;
    row->buBuy->click();
    EXPECT_EQ(Record().GetSupport(SUPPORT::freeze)->iValue, kTop);
    EXPECT_EQ(Record().iCoin, 5);
}

TEST_F(ShopRows, TheShopPopupClosesWithItsButton) {
    ui->ShowPopup(POP_UP::shop);
    engine.step();
    nock::GameObject* popup = ui->LIST_POP_UP[static_cast<std::size_t>(POP_UP::shop)].objPopup.get();
    EXPECT_EQ(popup->getComponentsInChildren<ShopTrackSupport>().size(), 4u);
    nock::Button* close =
        popup->transform().find("Panel")->find("buClose")->gameObject().getComponent<nock::Button>();
    // No ad network here: no video, so no free-coin button.
    EXPECT_FALSE(popup->transform().find("Panel")->find("buFreeCoin")->gameObject().activeSelf());
    close->click();
    EXPECT_FALSE(ui->isShowing(POP_UP::shop));
}

// Top to bottom, the card's name, picture, stat line and price each keep to their own band.
TEST(ShopCardLayout, NameIconStatLineAndPriceDoNotOverlap) {
    for (KIND kind : {KIND::weapon, KIND::shield, KIND::hat, KIND::outfit}) {
        SCOPED_TRACE(std::string(toString(kind)));
        // No catalog and no Setup here: the layout is judged on the card as it is built, before
        // any item fills it.
        nock::test::UiWorld w;
        art::registerMenuArt(w.engine.resources());
        nock::GameObject* card =
            w.engine.instantiate(shop_rows::ItemRow(kind), {}, 0.0f, &w.canvas->transform());
        std::vector<nock::Rect> bands;
        for (const char* part : {"txtName", "imaIcon", "Stats", "PriceStrip"})
            if (const nock::Transform* t = card->transform().find(part))
                bands.push_back(w.canvas->screenRectOf(t->gameObject()));
        // The weapon card has no "Stats" part, so three bands are found there. Checking the count
        // keeps a renamed part from slipping through the lookup above unnoticed.
        ASSERT_EQ(bands.size(), kind == KIND::weapon ? 3u : 4u);
        const nock::Rect whole = w.canvas->screenRectOf(*card);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_GE(bands[i].y, whole.y) << i;
            EXPECT_LE(bands[i].bottom(), whole.bottom()) << i;
            if (i > 0) {
                // Touching bands are fine: one ending at 120 and the next starting at 120 do not
                // overlap.
                EXPECT_LE(bands[i - 1].bottom(), bands[i].y) << i;
            }
        }
    }
}

// The support card likewise: name, picture, the three lines of its description, the price plate.
TEST(ShopCardLayout, ASupportCardsDescriptionClearsItsPictureAndPrice) {
    nock::test::UiWorld w;
    ShopTrackSupport* row = shop_rows::SupportRow(w.engine, w.canvas->transform(), SUPPORT::shield,
                                                  {{0.0f, 0.0f}, {}, {270, 370}});
    std::vector<nock::Rect> bands;
    for (const char* part : {"txtName", "imaIcon", "txtContent", "buBuy"})
        bands.push_back(w.canvas->screenRectOf(row->transform().find(part)->gameObject()));
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_LE(bands[i - 1].bottom(), bands[i].y) << i;
    // Index 2 is txtContent, following the order of the names above, and 3 * 18 makes 54 pixels
    // the least height it may have.
    EXPECT_GE(bands[2].h, 3 * 18.0f);  // three lines of its 18-pixel text
}

// The buying frame hides everything of the card beneath it: a card drawn with its own widgets
// and one drawn without them look the same once the frame is open.
TEST(ShopBuyingFrame, NothingOfTheCardReadsThroughTheOpenFrame) {
    for (KIND kind : {KIND::weapon, KIND::shield, KIND::hat, KIND::outfit}) {
        SCOPED_TRACE(std::string(toString(kind)));
        nock::test::UiWorld w;
        // Without fonts the texts would be missing from both pictures, and the comparison would
        // agree without showing anything about them.
        ASSERT_TRUE(w.openFonts());
        art::registerMenuArt(w.engine.resources());
        nock::GameObject* card =
            w.engine.instantiate(shop_rows::ItemRow(kind), {}, 0.0f, &w.canvas->transform());
        ShopTrack* row = card->getComponent<ShopTrack>();
        // Something in every line the frame sits over.
        row->txtValue->setText("888");
        row->txtPrice->setText("8888");
        row->txtRequestLevel->setText("等级 88");
        row->objBuyingFrame->setActive(true);
        w.engine.step();
        nock::test::Pixels shown = w.frame();

        for (nock::Transform* child : card->transform().children())
            if (&child->gameObject() != row->objBuyingFrame.get()) child->gameObject().setActive(false);
        // The loop above deals only with the card's children, so the track picture is cleared
        // separately through its alpha.
        row->imaTrack->setColor({1, 1, 1, 0});
        w.engine.step();
        nock::test::Pixels bare = w.frame();

        int differing = 0;
        for (int y = 0; y < static_cast<int>(shop_rows::kItemCard.y); ++y)
            for (int x = 0; x < static_cast<int>(shop_rows::kItemCard.x); ++x) {
                const nock::test::Rgba a = nock::test::pixelAt(shown.get(), x, y);
                const nock::test::Rgba b = nock::test::pixelAt(bare.get(), x, y);
                // Adds at most one per pixel, however many channels differ. A count of zero
                // therefore means that the colours match over the whole card area.
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace spine_test
