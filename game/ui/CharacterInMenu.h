#pragma once
// The dressed archer of the menu: wears the equipped shield, hat, bow, armour and cloak and
// follows every change of outfit. Hidden by moving it out of view; it stays active.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {
class SpriteRenderer;
}

class CharacterInMenu : public nock::Component {
  public:
    static constexpr nock::Vec2 kHiddenPos{1000.0f, 1000.0f};

    nock::Vec2 vOriginalPos{};
    nock::Ref<nock::SpriteRenderer> _shield, _hat, _weapon, _armor, _cloak;
    // Plays the figure's "throw" animation through its animation manager; the scene builder wires
    // it, since the menu knows the battle's presentation only through it. May be empty.
    std::function<void()> playThrow;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Active(bool active);
    void HandleChangeOutfit();
    void PlayAnimationThrow();
};
