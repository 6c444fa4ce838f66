#pragma once
// Starts and stops a fighter's named animations on its animator: each entry drives one animator
// parameter (a trigger, or a boolean held while it plays) and stops itself after its clip's
// length unless the clip loops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/AnimationClip.h"

namespace nock {
class Animator;
}

class AnimationManager : public nock::Component {
  public:
    enum class ANI_TYLE { _bool = 0, _trigger = 1 };

    class UnitAni {
      public:
        ANI_TYLE eAniTyle = ANI_TYLE::_trigger;
        std::string strParameter;
        std::shared_ptr<const nock::AnimationClip> aniClip;
        float fLength = 0.0f;
        bool bIsPlaying = false;
        // NOLINTNEXTLINE(bugprone-reserved-identifier): the game's own name
        AnimationManager* _AnimationManager = nullptr;  // the owner of this entry

        void Init(AnimationManager& _manager);
        void Play();
        void Stop();
        nock::Routine IeStop(float _time);
    };

    nock::Ref<nock::Animator> m_Animator;
    std::vector<UnitAni> LIST_ANIMATION;

    // Entries are ready as soon as the object wakes, so a hit on the first frame can play.
    void awake() override;

    // The first entry of that name, or nullptr.
    UnitAni* GetAnimation(std::string_view _id);
    void Active(bool _active);
    nock::Animator* animator() const { return m_Animator.get(); }
};
