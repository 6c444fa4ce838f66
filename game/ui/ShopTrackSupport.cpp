/*
 * Sells battle supports by the unit, with its own buying path instead of ShopTrack's. The row
 * looks up its record through eSupport each time it draws or buys and keeps no pointer to it. Buy
 * takes the coins, raises the count and posts OnUpdateInfo, which brings the row back to
 * HandleUpdateInfo to show the new count.
 */
#include "game/ui/ShopTrackSupport.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/SupportData.h"
#include "game/data/Texts.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/Note.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Tints.h"

using namespace nock;
using SOUND = TheSoundManager::SOUND;

namespace {

constexpr Color kDimIcon{0.9f, 0.9f, 0.9f, 0.9f};
constexpr Color kGreyTrack{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Returns the address of data inside the catalogue's entry, so the caller must not free it. Null
// stands for either a missing catalogue or an unknown kind.
const SupportData* DataOf(TheEnumManager::SUPPORT kind) {
    const TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const TheWeaponManager::Support* entry = catalog ? catalog->GetSupport(kind) : nullptr;
    return entry ? &entry->_supportData : nullptr;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->setText(text);
}

}  // namespace

void ShopTrackSupport::start() {
    // A background set beforehand is kept; otherwise the image on the row's own object is used.
    if (!imaTrack) imaTrack = gameObject().getComponent<Image>();
    if (Button* buy = buBuy.get()) {
        // The listener holds a Ref rather than the bare pointer and asks it at each click, so a
        // click does nothing once the Ref yields null.
        Ref<ShopTrackSupport> self(this);
        buy->onClick().addListener([self] {
            if (ShopTrackSupport* row = self.get()) row->Buy();
        });
    }
    if (const SupportData* data = DataOf(eSupport)) {
        if (Image* icon = imaIcon.get())
            icon->setSprite(engine().resources().find<const VectorArt>(data->sprIcon));
        SetText(txtName, tr(texts::ItemTextKey(toString(eSupport), "name")));
        SetText(txtContent, tr(texts::ItemTextKey(toString(eSupport), "about")));
    }
    // Needed for the first drawing, since onEnable only subscribes.
    HandleUpdateInfo();
}

void ShopTrackSupport::onEnable() {
    TheEventManager::OnUpdateInfo.add(this, &ShopTrackSupport::HandleUpdateInfo);
}

void ShopTrackSupport::onDisable() {
    TheEventManager::OnUpdateInfo.remove(this, &ShopTrackSupport::HandleUpdateInfo);
}

void ShopTrackSupport::HandleUpdateInfo() {
    const SupportData* data = DataOf(eSupport);
    if (!data) return;
    const int n = data->GetCurrentValue();
    // With 3 units owned the label reads "3+1": the count, then what one tap adds.
    SetText(txtValue, std::to_string(n) + kPlusOne);
    SetText(txtPrive, std::to_string(data->iPrice));
    const bool owned = n >= 1;
    if (Image* icon = imaIcon.get()) icon->setColor(owned ? kWhite : kDimIcon);
    if (Image* track = imaTrack.get()) track->setColor(owned ? kWhite : kGreyTrack);
    if (Text* price = txtPrive.get()) price->setColor(owned ? kRed : kWhite);
}

void ShopTrackSupport::Buy() {
    const SupportData* data = DataOf(eSupport);
    if (!data || !MainCode_Menu::LoginAnswered()) return;
    const std::int64_t frame = time().frameCount();
    // With 120 coins and a price of 50, two taps in one frame cost 50 in total, because the second
    // one returns here.
    if (frame == iLastBuyFrame) return;
    ThePlayerData& record = PlayerRecordHost::Record();
    if (record.iCoin < data->iPrice) {
        TheSoundManager::PlaySound(SOUND::ui_show_popup);
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::note);
        Note::SetNote("not_enough_coin");
        logLine("not enough coin");
        return;
    }
    // Set only once the coins suffice, so a refused tap does not use up the frame.
    iLastBuyFrame = frame;
    const int n = data->GetCurrentValue();
    record.AddCoins(-data->iPrice);
    data->SetValue(ThePlayerData::SaturatingAdd(n, 1));
    // Posted after both coins and count have changed, so listeners see the finished purchase.
    TheEventManager::PostGameEvent_OnUpdateInfo();
    TheSoundManager::PlaySound(SOUND::sfx_coin);
}
