/*
 * Runs the battle's supports, each unit with its stock, label, cooldown and button. Clicks, keys
 * and pad buttons all end in the unit's Active, which checks the conditions, spends one from the
 * player's stock, starts the cooldown and posts the event that others act on. The stock itself
 * lives in the support data; iValue is a copy for display that Refresh renews. Update then drains
 * the dark overlay as the cooldown runs.
 */
#include "game/battle/TheSupportManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/TheSoundManager.h"
#include "game/battle/Character.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/SupportKeys.h"
#include "game/core/TheEventManager.h"
#include "game/data/SupportData.h"
#include "game/data/TheWeaponManager.h"

using SUPPORT = TheEnumManager::SUPPORT;
using SOUND = TheSoundManager::SOUND;

namespace {

SOUND SoundOf(SUPPORT support) {
    switch (support) {
        case SUPPORT::supper_arrow:
            return SOUND::sfx_support_super_arrow;
        case SUPPORT::freeze:
            return SOUND::sfx_support_freeze;
        case SUPPORT::more_hp:
            return SOUND::sfx_support_morehp;
        case SUPPORT::shield:
            return SOUND::sfx_support_shield;
    }
    // Reached only by a value outside the four cases above.
    return SOUND::sfx_support_super_arrow;
}

// Without a battle controller this is false, so no support can be used.
bool BattlePlaying() {
    MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get();
    return battle && battle->GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::playing);
}

}  // namespace

TheSupportManager::UnitSupport::UnitSupport(SUPPORT support, nock::Ref<nock::Button> button,
                                            nock::Ref<nock::Text> count, nock::Ref<nock::Image> overlay)
    : eSupport(support),
      buActive(std::move(button)),
      txtValue(std::move(count)),
      imaBlack(std::move(overlay)) {}

// Looked up anew on each call, and null without a catalog or an entry. Owned() turns that null
// into 0, so such a unit behaves like one with nothing left.
const SupportData* TheSupportManager::UnitSupport::Data() const {
    TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    const TheWeaponManager::Support* entry = catalog ? catalog->GetSupport(eSupport) : nullptr;
    return entry ? &entry->_supportData : nullptr;
}

int TheSupportManager::UnitSupport::Owned() const {
    const SupportData* data = Data();
    return data ? data->GetCurrentValue() : 0;
}

void TheSupportManager::UnitSupport::Init(std::function<void()> onPress) {
    // Without a catalog entry there is no duration to cool down by: the button stays empty.
    if (!Data())
        nock::logLine(std::string("TheSupportManager: no catalog entry for ") +
                      std::string(toString(eSupport)));
    if (nock::Button* button = buActive.get()) button->onClick().addListener(std::move(onPress));
    Refresh();
    fCountTime = fTimeDelay;
}

void TheSupportManager::UnitSupport::Refresh() {
    iValue = Owned();
    ShowInfo();
}

void TheSupportManager::UnitSupport::ShowInfo() {
    nock::Text* label = txtValue.get();
    if (iValue < 1) {
        if (label) label->setText(kNoneLeft);
        // The overlay stays full from here on, because Update leaves a unit with no stock alone.
        if (nock::Image* overlay = imaBlack.get()) overlay->setFillAmount(1.0f);
        return;
    }
    if (label) label->setText(std::to_string(iValue));
}

void TheSupportManager::UnitSupport::Update(float deltaTime) {
    if (iValue < 1) return;
    // The count may end slightly below zero, which the clamp hides. With a delay of 10 and 2.5
    // seconds to go, the overlay is a quarter full.
    if (fCountTime > 0.0f) fCountTime -= deltaTime;
    // A zero-length cooldown reads as none left rather than dividing by zero.
    const float left = fTimeDelay > 0.0f ? std::clamp(fCountTime / fTimeDelay, 0.0f, 1.0f) : 0.0f;
    if (nock::Image* overlay = imaBlack.get()) overlay->setFillAmount(left);
}

bool TheSupportManager::UnitSupport::IsReady() const {
    Character* player = Character::Instance.get();
    if (!player || player->isDie()) return false;
    // Reads the stock from the data, not from iValue, so a stale label cannot allow a use.
    if (Owned() < 1 || fCountTime > 0.0f) return false;
    // A heal at exactly full health is refused, so it is not wasted.
    if (eSupport == SUPPORT::more_hp && player->FACTOR_HP() == 1.0f) return false;
    return true;
}

void TheSupportManager::UnitSupport::Active() {
    if (!BattlePlaying()) return;
    const SupportData* data = Data();
    // Whatever changed the record since the label was drawn, the press spends from the record.
    Refresh();
    if (!IsReady() || !data) {
        nock::logLine(kRefusedLog);
        return;
    }
    // Set only after IsReady has passed, since a running count would make it refuse. Delay and
    // count start equal, so the overlay begins full.
    fTimeDelay = data->fProccessTime;
    fCountTime = data->fProccessTime;
    // iValue was renewed above, so this takes one from the current stock, for example 3 to 2. The
    // Refresh that follows reads the result back for the label.
    data->SetValue(iValue - 1);
    Refresh();
    TheSoundManager::PlaySound(SoundOf(eSupport));
    // Posted last, so listeners find the stock already spent and the cooldown running.
    TheEventManager::PostSupportEvent_OnActivedSupport(eSupport);
}

void TheSupportManager::awake() {
    Instance.claim(*this);
}

void TheSupportManager::onDestroy() {
    Instance.release(*this);
}

void TheSupportManager::onEnable() {
    TheEventManager::OnUpdateInfo.add(this, &TheSupportManager::HandleUpdateInfo);
}

void TheSupportManager::onDisable() {
    TheEventManager::OnUpdateInfo.remove(this, &TheSupportManager::HandleUpdateInfo);
}

// Renews stock and labels only; a running cooldown goes on as it was.
void TheSupportManager::HandleUpdateInfo() {
    for (UnitSupport& unit : LIST_SUPPORT) unit.Refresh();
}

void TheSupportManager::start() {
    for (std::size_t i = 0; i < LIST_SUPPORT.size(); ++i)
        LIST_SUPPORT[i].Init([this, i] { LIST_SUPPORT[i].Active(); });
}

void TheSupportManager::update() {
    const float dt = time().deltaTime();
    for (UnitSupport& unit : LIST_SUPPORT) unit.Update(dt);
    // Keys come after the cooldowns, so a support whose wait ends in this frame can be used in the
    // same frame.
    if (const nock::Input* input = engine().service<nock::Input>()) UseSupportKeys(*this, *input);
}

// Returns null when no unit has this kind, which callers have to check.
TheSupportManager::UnitSupport* TheSupportManager::GetUnit(SUPPORT support) {
    for (UnitSupport& unit : LIST_SUPPORT)
        if (unit.eSupport == support) return &unit;
    return nullptr;
}
