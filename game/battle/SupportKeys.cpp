/*
 * Maps four keys and four pad buttons to supports and, on a press, activates the matching unit
 * through the manager.
 */
#include "game/battle/SupportKeys.h"

#include <array>

#include "engine/input/Input.h"
#include "game/battle/TheSupportManager.h"
#include "game/ui/TheUiManager.h"

using SUPPORT = TheEnumManager::SUPPORT;

namespace {

struct Binding {
    nock::Key key;
    nock::PadButton pad;
    SUPPORT support;
};

constexpr std::array<Binding, 4> kBindings{{
    {nock::Key::Num1, nock::PadButton::LeftShoulder, SUPPORT::supper_arrow},
    {nock::Key::Num2, nock::PadButton::RightShoulder, SUPPORT::freeze},
    {nock::Key::Num3, nock::PadButton::X, SUPPORT::more_hp},
    {nock::Key::Num4, nock::PadButton::Y, SUPPORT::shield},
}};

}  // namespace

void UseSupportKeys(TheSupportManager& supports, const nock::Input& input) {
    const TheUiManager* ui = TheUiManager::Instance.get();
    if (ui && ui->isShowing()) return;
    for (const Binding& b : kBindings) {
        // Key and pad button are joined in one test, so pressing both in the same frame activates
        // the support once. Active() makes its own checks on stock, cooldown and battle status.
        if (!input.keyPressed(b.key) && !input.pad().buttonPressed(b.pad)) continue;
        if (TheSupportManager::UnitSupport* unit = supports.GetUnit(b.support)) unit->Active();
    }
}
