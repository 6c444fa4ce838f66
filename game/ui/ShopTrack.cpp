/*
 * Carries an item row through buying, equipping and taking off, while the derived row answers for
 * the item itself through the virtual Item methods. A tap on choose equips an owned item, or
 * checks level and coins and opens the buying frame, where buBuy leads to Buy. Each change is
 * written to the item first and then announced through OnUpdateInfo, whose handler redraws the row
 * from the item's answers. The Item methods may be called only after HasItem has returned true.
 */
#include "game/ui/ShopTrack.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheDataManager.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/Note.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Tints.h"

using namespace nock;
using SOUND = TheSoundManager::SOUND;

namespace {

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kLockedIcon{1, 1, 1, 0.4f};

bool DebugBuild() {
    const TheDataManager* data = TheDataManager::Instance.get();
    return data && data->eMode == TheDataManager::MODE::Debug;
}

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.get()) o->setActive(active);
}

void ShowNote(const char* id) {
    if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::note);
    Note::SetNote(id);
}

}  // namespace

void ShopTrack::SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->setText(text);
}

// An empty path gives a null sprite without asking the resources.
Sprite ShopTrack::FindSprite(Engine& engine, const std::string& path) {
    return path.empty() ? nullptr : engine.resources().find<const VectorArt>(path);
}

void ShopTrack::awake() {
    BindButtons(*this, {buChoose, buBack, buBuy});
    // Bound apart from the others because RemoveButton is null for a row whose item cannot be
    // taken off.
    if (Button* remove = RemoveButton()) BindButtons(*this, {Ref<Button>(remove)});
}

void ShopTrack::onEnable() {
    // Subscribing does not redraw the row; the first drawing comes from the derived row's Setup,
    // which calls HandleUpdateInfo itself.
    TheEventManager::OnUpdateInfo.add(this, &ShopTrack::HandleUpdateInfo);
}

void ShopTrack::onDisable() {
    TheEventManager::OnUpdateInfo.remove(this, &ShopTrack::HandleUpdateInfo);
}

void ShopTrack::update() {
    vEuler.z -= kRaySpin;
    if (GameObject* ray = objRay.get()) ray->transform().setRotation(vEuler.z);
}

void ShopTrack::HandleUpdateInfo() {
    if (!HasItem()) return;
    // Any update closes an open buying frame, even one caused by another row.
    SetActive(objBuyingFrame, false);
    const bool owned = ItemActived();
    const bool current = owned && ItemIsCurrent();
    if (Image* track = imaTrack.get()) track->setSprite(owned ? sprTrackYellow : spriTrackBlue);
    // An unowned item priced 300 shows "300", an owned one the equip text, and the one being worn
    // the take-off text.
    SetText(txtPrice, !owned ? std::to_string(ItemPrice()) : current ? kTakeOff.str() : kEquip.str());
    SetActive(objRay, current);
    if (Button* remove = RemoveButton()) remove->gameObject().setActive(current);

    // The lock is drawn by level alone, whether or not the item is owned. It is hidden through
    // zero alpha, so its object stays active.
    const bool forSale = ItemUnlock();
    if (Image* lock = imaLock.get()) lock->setColor(forSale ? kClear : kWhite);
    if (Image* icon = imaIcon.get()) icon->setColor(forSale ? kWhite : kLockedIcon);
    SetText(txtRequestLevel, forSale ? "" : tr("level", ItemLevelUnlock()));
}

void ShopTrack::SetButton(Button* button) {
    if (!button || !HasItem() || !MainCode_Menu::LoginAnswered()) return;
    if (button == buChoose.get()) {
        // Owned items skip the level and coin checks, which matter only for a purchase.
        if (ItemActived()) {
            logLine("ACTIVED");
            SetItemIsCurrent(true);
            TheEventManager::PostGameEvent_OnChangeOutfit();
            TheEventManager::PostGameEvent_OnUpdateInfo();
            TheSoundManager::PlaySound(EquipSound());
            return;
        }
        // A debug build gets past the level check but still needs the coins.
        if (!ItemUnlock() && !DebugBuild()) {
            logLine("Not enought level");
            ShowNote("not_enough_level_to_unlock");
            TheSoundManager::PlaySound(SOUND::ui_click_next);
            return;
        }
        // Coins equal to the price are enough: 300 coins open the frame for an item at 300, 299
        // bring up the note.
        if (PlayerRecordHost::Record().iCoin < ItemPrice()) {
            TheSoundManager::PlaySound(SOUND::ui_show_popup);
            ShowNote("not_enough_coin");
            logLine("Not ennough coin");
            return;
        }
        TheSoundManager::PlaySound(SOUND::ui_click_next);
        SetActive(objBuyingFrame, true);
    } else if (button == buBuy.get()) {
        Buy();
    } else if (button == buBack.get()) {
        TheSoundManager::PlaySound(SOUND::ui_click_back);
        SetActive(objBuyingFrame, false);
    } else if (button == RemoveButton()) {
        Remove();
    }
}

void ShopTrack::Buy() {
    // Only from the open frame, once: taps that pile up on the buy button buy nothing more.
    const GameObject* frame = objBuyingFrame.get();
    // A row without a buying frame passes this test; the ownership check alone then stops a second
    // purchase.
    if (!HasItem() || ItemActived() || (frame && !frame->activeSelf())) return;
    PlayerRecordHost::Record().AddCoins(-ItemPrice());
    // Has to come before the event, so that the redraw it causes finds the item owned.
    SetItemActived();
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    TheEventManager::PostGameEvent_OnUpdateInfo();
    // Runs the row's Setup again with the same kind, which reloads the icon and values as well as
    // the state.
    Resetup();
    SetActive(objBuyingFrame, false);
}

void ShopTrack::Remove() {
    if (!HasItem() || !ItemIsCurrent()) return;
    SetItemIsCurrent(false);
    TheEventManager::PostGameEvent_OnChangeOutfit();
    TheEventManager::PostGameEvent_OnUpdateInfo();
    TheSoundManager::PlaySound(SOUND::ui_click_back);
}
