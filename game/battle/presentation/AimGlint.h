#pragma once
// The fair warning: a short glint on an enemy archer's bow while it draws a shot aimed straight
// at the player (a bare head hit kills at once, so such a shot must not come unseen). It only
// shows; when the shot leaves is the archer's business. Hidden again when the time is up or the
// archer is frozen or dies.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CharacterBase;
namespace nock {
class Transform;
}

class AimGlint : public nock::Component {
  public:
    static constexpr const char* kObjectName = "aim_glint";
    static constexpr const char* kArtPath = "effect/aim_glint";
    static constexpr float kSize = 1.1f;  // world units at full bloom

    // An inactive glint on `at` (the archer's bow), watching `owner`.
    static AimGlint* Attach(CharacterBase& owner, nock::Transform& at, int sortingOrder);

    void Flash(float seconds);
    bool IsFlashing() const;
    // Seconds since the current glint began.
    float Age() const { return _age; }

    void update() override;

  private:
    nock::Ref<CharacterBase> _owner;
    float _length = 0.0f;
    float _age = 0.0f;
};
