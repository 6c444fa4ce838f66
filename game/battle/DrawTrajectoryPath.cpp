#include "game/battle/DrawTrajectoryPath.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void DrawTrajectoryPath::Init(nock::Engine& engine) {
    if (!objprefabBall) {
        if (const nock::Template* found = engine.resources().findTemplate(kDefaultBallPath))
            objprefabBall = *found;
    }
    if (!objprefabBall) nock::logLine(std::string("DrawTrajectoryPath: no dot template ") + kDefaultBallPath);
    LIST_BALL.assign(static_cast<std::size_t>(iTotalPoint > 0 ? iTotalPoint : 0), nullptr);
    for (auto& ball : LIST_BALL) {
        nock::GameObject* obj =
            objprefabBall ? engine.instantiate(objprefabBall, vHidePos) : engine.createObject("preview_dot");
        ball = nock::Ref<nock::Transform>(&obj->transform());
    }
    HidePoint();
}

void DrawTrajectoryPath::HidePoint() {
    for (auto& ball : LIST_BALL)
        if (nock::Transform* t = ball.get()) t->setPosition(vHidePos);
}

void DrawTrajectoryPath::Draw(nock::Vec2 _originalPos, float _orignalAngle, float _vectoryOriginal) {
    for (std::size_t i = 0; i < LIST_BALL.size(); ++i) {
        const float t = (static_cast<float>(i) + 0.1f) * kTimeStep;
        _vBallPos = m_trajectoryPath.GetTrajectoryPos(_originalPos, _orignalAngle, _vectoryOriginal, t);
        if (nock::Transform* ball = LIST_BALL[i].get()) ball->setPosition(_vBallPos);
    }
}
