/*
 * Picks the how-to text from the input service's last device and writes it to the label on each
 * enable.
 */
#include "game/ui/TutorialWording.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

const std::string& TutorialWording::TextFor(int device) {
    switch (static_cast<nock::InputDevice>(device)) {
        case nock::InputDevice::Keyboard:
            return kKeyboard;
        case nock::InputDevice::Gamepad:
            return kGamepad;
        case nock::InputDevice::Mouse:
        case nock::InputDevice::Touch:
            break;
    }
    // Mouse, touch and values outside the enum end up here; a missing input service counts as
    // touch.
    return kPointer;
}

void TutorialWording::onEnable() {
    const nock::Input* input = engine().service<nock::Input>();
    const int device = static_cast<int>(input ? input->lastDevice() : nock::InputDevice::Touch);
    if (nock::Text* text = txtHowTo.get()) text->setText(TextFor(device));
}
