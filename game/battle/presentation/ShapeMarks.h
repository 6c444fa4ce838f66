#pragma once
// Shape badges over an enemy for what colour alone would tell: a cap while it wears a hat (a
// head hit will not kill), a kite while it carries a shield, a crown on a boss. White shapes on
// a dark disc, the same to every eye; a setting, on by default. Each badge goes with its item.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CharacterBase;
namespace nock {
class GameObject;
}

class ShapeMarks : public nock::Component {
  public:
    static constexpr const char* kObjectName = "shape_marks";
    static constexpr nock::Vec2 kOffset{0.0f, 3.05f};  // over the head, from the fighter's feet
    static constexpr float kSpacing = 0.6f;
    static constexpr float kSize = 1.0f;

    enum Mark { hat = 0, shield = 1, boss = 2 };

    // The marks of `owner`, made once (a second call returns the first).
    static ShapeMarks* Attach(CharacterBase& owner, int sortingOrder);

    bool Showing(Mark mark) const;
    void lateUpdate() override;

  private:
    void PlaceClearOfTheHud(int count, float sx, float sy);

    nock::Ref<CharacterBase> _owner;
    std::array<nock::Ref<nock::GameObject>, 3> _marks;
};
