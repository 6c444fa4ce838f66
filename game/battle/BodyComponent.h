#pragma once
// One part of a fighter's body (torso, head, a limb): names its fighter and whether it is the
// head, so an arrow can tell where it struck. When its fighter dies the part turns solid, moves
// to the ragdoll layer, and the head is thrown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Collider2D;
class Rigidbody2D;
class Transform;
}  // namespace nock

class CharacterBase;

class BodyComponent : public nock::Component {
  public:
    static constexpr float kHeadPushMin = 15.0f;
    static constexpr float kHeadPushMax = 30.0f;

    nock::Ref<CharacterBase> m_CharacterOwer;
    bool IsHead = false;

    nock::Transform* _thisTran = nullptr;
    nock::Ref<nock::Collider2D> _thisCollier2D;
    nock::Ref<nock::Rigidbody2D> _thisRigi2D;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void SetTrigger(bool _trigger);
    void HandleOnCharacterDie(CharacterBase* _character);
};
