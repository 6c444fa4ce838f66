#pragma once
// The supports from the keyboard and the game controller, as if their buttons were pressed:
//   1 / 2 / 3 / 4        five arrows, freeze, full heal, shield (the buttons' order)
//   LB / RB / X / Y      the same four on a pad
// Ignored while a popup is open (the battle is paused then, though its status stays).
class TheSupportManager;
namespace nock {
class Input;
}

void UseSupportKeys(TheSupportManager& supports, const nock::Input& input);
