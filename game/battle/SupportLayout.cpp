/*
 * Places the four support buttons for the chosen hand and labels them for the device last used.
 * Both are polled every frame, but slots and hints are touched only when the setting or the device
 * differs from the remembered one.
 */
#include "game/battle/SupportLayout.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlaySettings.h"

nock::Vec2 SupportLayout::AnchorFor(bool leftHanded) {
    return leftHanded ? nock::Vec2{0.0f, 1.0f} : nock::Vec2{1.0f, 1.0f};
}

nock::Vec2 SupportLayout::OffsetFor(std::size_t i, bool leftHanded) {
    // Mirrored about the screen's middle: the first button keeps its distance from the edge it
    // faces, so the row reads the other way round.
    const float fromEdge = kFirstX - kStep * static_cast<float>(i);
    // Slot 0 lies 398 from its edge and slot 3 lies 398 - 3 * 112 = 62. Anchored right, these
    // become -398 and -62.
    return {leftHanded ? fromEdge : -fromEdge, kY};
}

std::string SupportLayout::HintFor(std::size_t i, int device) {
    static constexpr std::array<const char*, 4> kKeys{"1", "2", "3", "4"};
    static constexpr std::array<const char*, 4> kPad{"LB", "RB", "X", "Y"};
    if (i >= 4) return {};
    if (device == static_cast<int>(nock::InputDevice::Keyboard)) return kKeys[i];
    if (device == static_cast<int>(nock::InputDevice::Gamepad)) return kPad[i];
    return {};
}

void SupportLayout::start() {
    update();
}

void SupportLayout::update() {
    const bool left = PlaySettings::Read(engine().prefs()).leftHanded;
    // _applied forces the first placement, since a right-handed setting equals the initial
    // _leftHanded and would look unchanged.
    if (!_applied || left != _leftHanded) Apply(left);
    const nock::Input* input = engine().service<nock::Input>();
    // Without an input service the device is -1, for which HintFor returns an empty text.
    const int device = input ? static_cast<int>(input->lastDevice()) : -1;
    if (device == _device) return;
    _device = device;
    for (std::size_t i = 0; i < hints.size(); ++i)
        if (nock::Text* hint = hints[i].get()) hint->setText(HintFor(i, device));
}

void SupportLayout::Apply(bool leftHanded) {
    _applied = true;
    _leftHanded = leftHanded;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        nock::RectTransform* slot = slots[i].get();
        if (!slot) continue;
        slot->place(AnchorFor(leftHanded), OffsetFor(i, leftHanded), slot->size());
    }
}
