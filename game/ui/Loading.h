#pragma once
// The loading cover: a full-screen image that fades in over the old scene and out over the new
// one. Steps are per frame and ignore the time scale, so a paused battle cannot hold the cover.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {
class Image;
}

class Loading : public nock::Component {
  public:
    nock::Ref<nock::Image> imaLoading;
    nock::Color _color{0, 0, 0, 0};  // its alpha is the running fade value, never clamped
    float fSpeed = 2.0f;             // fade step per frame
    bool bFadeIn = false;
    static inline bool bDone = false;

    void awake() override;
    void onEnable() override;
    // Shown again while still fading out: fade back in, so the popups behind are hidden again.
    void FadeIn();
    void onDisable() override;
    void update() override;
};
