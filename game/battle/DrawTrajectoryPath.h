#pragma once
// The row of preview dots: where the arrow will be during its first fraction of a second.
// A plain record held by the aiming input; its dots live for the whole battle and are only moved
// between the path and their parking place.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/battle/GhostShot.h"
#include "game/battle/TrajectoryPath.h"

namespace nock {
class Engine;
}

class DrawTrajectoryPath {
  public:
    // The dot picture's template when the scene gives none.
    static constexpr const char* kDefaultBallPath = "Projectiles/preview_dot";
    static constexpr float kTimeStep = 0.02f;

    nock::Template objprefabBall;
    int iTotalPoint = 5;
    std::vector<nock::Ref<nock::Transform>> LIST_BALL;
    TrajectoryPath m_trajectoryPath;
    nock::Vec2 vHidePos{1000.0f, 1000.0f};
    nock::Vec2 _vBallPos;
    // Beyond the five: the dots of a longer preview (a setting), and the last shot's ghost.
    std::vector<nock::Ref<nock::Transform>> LIST_EXTRA_BALL;
    GhostShot m_Ghost;

    // Spawns the dots (from kDefaultBallPath when objprefabBall is empty) and parks them.
    void Init(nock::Engine& engine);
    void HidePoint();
    // Dot i goes where the arrow is (i + 0.1) * 0.02 s after leaving _originalPos.
    void Draw(nock::Vec2 _originalPos, float _orignalAngle, float _vectoryOriginal);

  private:
    nock::Engine* _engine = nullptr;  // the settings' preferences
};
