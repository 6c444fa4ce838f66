/*
 * Looks up animation entries by parameter name and drives the animator through them. Waking must
 * come first, since it gives each entry its link to the manager and its clip length; Play then
 * needs both to reach the animator and to time its own Stop.
 */
#include "game/battle/presentation/AnimationManager.h"

#include "engine/render/Animator.h"

void AnimationManager::awake() {
    Active(true);
    for (UnitAni& ani : LIST_ANIMATION) ani.Init(*this);
}

AnimationManager::UnitAni* AnimationManager::GetAnimation(std::string_view _id) {
    for (UnitAni& ani : LIST_ANIMATION)
        if (ani.strParameter == _id) return &ani;
    return nullptr;
}

void AnimationManager::Active(bool _active) {
    if (nock::Animator* animator = m_Animator.get()) animator->setEnabled(_active);
}

void AnimationManager::UnitAni::Init(AnimationManager& _manager) {
    _AnimationManager = &_manager;
    fLength = aniClip ? aniClip->length() : 0.0f;
}

void AnimationManager::UnitAni::Play() {
    bIsPlaying = true;
    const bool loops = aniClip && aniClip->isLooping();
    // A looping clip gets no timer, so it plays until Stop is called.
    if (!loops && _AnimationManager && _AnimationManager->isActiveAndEnabled()) {
        _AnimationManager->startCoroutine(IeStop(fLength));
    }
    nock::Animator* animator = _AnimationManager ? _AnimationManager->animator() : nullptr;
    if (!animator) return;
    if (eAniTyle == ANI_TYLE::_trigger) {
        animator->setTrigger(strParameter);
    } else {
        animator->setBool(strParameter, true);
    }
}

void AnimationManager::UnitAni::Stop() {
    // Only a boolean has to be lowered; a trigger has no held state to clear.
    if (eAniTyle == ANI_TYLE::_bool) {
        if (nock::Animator* animator = _AnimationManager ? _AnimationManager->animator() : nullptr) {
            animator->setBool(strParameter, false);
        }
    }
    bIsPlaying = false;
}

// The waiting routine refers to this entry in place, so LIST_ANIMATION must not be resized
// meanwhile.
nock::Routine AnimationManager::UnitAni::IeStop(float _time) {
    co_await nock::WaitForSeconds{_time};
    Stop();
}
