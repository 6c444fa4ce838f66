#pragma once
// The ghost of the last shot: the whole flight of the player's previous arrow, drawn as faint
// dots beside the live preview while the player aims again, so the change of angle and strength
// can be judged against it. A plain record held by the preview (DrawTrajectoryPath).
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace nock {
class Engine;
}

class GhostShot {
  public:
    static constexpr int kMaxDots = 40;
    static constexpr float kSpacing = 0.04f;  // seconds of flight between two dots
    static constexpr float kFieldX = 12.0f;   // the projectiles' field
    static constexpr float kFieldBottom = -7.3f;
    static constexpr nock::Color kTint{1.0f, 1.0f, 1.0f, 0.55f};
    static constexpr float kDotScale = 0.8f;

    // Spawns the faint dots from `dot` (the preview's own dot) and parks them at `hidePos`.
    void Init(nock::Engine& engine, const nock::Template& dot, nock::Vec2 hidePos);
    // The flight of an arrow leaving `origin` with `velocity` (mass 1, so the impulse), up to the
    // edge of the field or kMaxDots dots.
    void Record(nock::Vec2 origin, nock::Vec2 velocity);
    void Forget() { _path.clear(); }
    const std::vector<nock::Vec2>& Path() const { return _path; }
    bool Showing() const { return _showing; }

    void Show();
    void Hide();

  private:
    std::vector<nock::Ref<nock::Transform>> _dots;
    std::vector<nock::Vec2> _path;
    nock::Vec2 _hidePos{1000.0f, 1000.0f};
    bool _showing = false;
};
