#pragma once
// Spins a transform by a fixed step every frame (background wheels, sun rays).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Transform;
}

class Roration : public nock::Component {
  public:
    float vEulerZ = 0.0f;  // the z of vEuler; x and y stay 0 in a flat world
    nock::Ref<nock::Transform> m_tran;
    float fSpeed = 0.1f;  // degrees per frame, not per second

    void update() override;
};
