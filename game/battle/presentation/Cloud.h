#pragma once
// A background cloud that drifts left at its own pace and comes back in from the right edge.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Cloud : public nock::Component {
  public:
    static constexpr float kLeftEdge = -12.0f;
    static constexpr float kRightEdge = 12.0f;

    nock::Vec2 vTargetPos;
    nock::Vec2 vOriginalPos;
    nock::Vec2 vCurrentPos;
    float fSpeed = 0.0f;

    void start() override;
    void update() override;
};
