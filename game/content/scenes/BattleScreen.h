#pragma once
// The battle screen over the field: score and level labels, the headshot banner, the player's
// hit-point, shield and hat bars, the enemy-progress bar, the pause button and the four support
// buttons, each with its count and dark cooldown overlay.
#include <array>

#include "engine/core/Ref.h"

namespace nock {
class Button;
class Camera;
class Canvas;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace nock

struct HudBar {
    nock::Ref<nock::Image> fill;  // fill amount 0..1
    nock::Ref<nock::Text> value;
};

struct HudSupportSlot {
    nock::Ref<nock::Button> button;
    nock::Ref<nock::Text> count;
    nock::Ref<nock::Image> overlay;  // fill amount: the cooldown left
};

struct BattleHud {
    nock::Ref<nock::Canvas> canvas;
    nock::Ref<nock::Button> pause;
    nock::Ref<nock::Text> level;
    nock::Ref<nock::Text> score;
    nock::Ref<nock::GameObject> headshot;  // inactive; re-activating it replays its pop
    HudBar hp, shield, hat, enemies;
    // In SUPPORT order: supper_arrow, freeze, more_hp, shield.
    std::array<HudSupportSlot, 4> supports;
};

constexpr int kHudCanvasOrder = 100;

// Builds the screen on a canvas drawn through `camera` (the battle's main camera).
BattleHud BuildBattleScreen(nock::Engine& engine, nock::Camera* camera);
