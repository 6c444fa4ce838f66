#pragma once
// Where the support buttons sit: bottom right, or mirrored to the bottom left for a left-handed
// player (a setting, read again whenever it changes, in a running battle too). Each button also
// shows the key or pad button that uses it while the player plays on a keyboard or a pad.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {
class RectTransform;
class Text;
}  // namespace nock

class SupportLayout : public nock::Component {
  public:
    static constexpr float kFirstX = 398.0f;  // from the near edge, in reference pixels
    static constexpr float kStep = 112.0f;
    static constexpr float kY = -62.0f;

    // In SUPPORT order: the buttons and their key hints.
    std::array<nock::Ref<nock::RectTransform>, 4> slots;
    std::array<nock::Ref<nock::Text>, 4> hints;

    // The placement of slot `i` (anchor, offset) for either hand.
    static nock::Vec2 AnchorFor(bool leftHanded);
    static nock::Vec2 OffsetFor(std::size_t i, bool leftHanded);
    // The hint of slot `i`: "1".."4" on a keyboard, "LB" / "RB" / "X" / "Y" on a pad, else none.
    static std::string HintFor(std::size_t i, int device);

    void start() override;
    void update() override;
    bool LeftHanded() const { return _leftHanded; }

  private:
    void Apply(bool leftHanded);
    bool _leftHanded = false;
    bool _applied = false;
    int _device = -1;
};
