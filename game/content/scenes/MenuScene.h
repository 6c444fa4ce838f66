#pragma once
// The menu scene ("Menu"): the dressed archer on a background, the coin board, the tabs with the
// equipment and support lists, the battle tab with both modes' levels and play buttons.
namespace nock {
class Engine;
}

void BuildMenuScene(nock::Engine& engine);
