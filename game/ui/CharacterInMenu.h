#pragma once
// The dressed archer of the menu: wears the equipped shield, hat, bow, armour and cloak and
// follows every change of outfit. Hidden by moving it out of view; it stays active.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {
class SpriteRenderer;
}

class AnimationManager;

class CharacterInMenu : public nock::Component {
  public:
    static constexpr nock::Vec2 kHiddenPos{1000.0f, 1000.0f};

    nock::Vec2 vOriginalPos{};
    nock::Ref<nock::SpriteRenderer> _shield, _hat, _weapon, _armor, _cloak;
    nock::Ref<AnimationManager> m_AnimationManager;  // may be absent

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Active(bool active);
    void HandleChangeOutfit();
    void PlayAnimationThrow();
};
