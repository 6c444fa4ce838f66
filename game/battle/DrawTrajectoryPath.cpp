/*
 * Keeps a pool of preview dots and places them along the arrow's path. Init has to run first: it
 * spawns the basic row, the spare dots for longer previews and the ghost, and parks them. After
 * that Draw only moves dots, reading the settings anew on each call, and HidePoint parks them
 * again.
 */
#include "game/battle/DrawTrajectoryPath.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PlaySettings.h"

namespace {

// Without a template a bare object stands in, so the list still gets `count` entries.
std::vector<nock::Ref<nock::Transform>> SpawnDots(nock::Engine& engine, const nock::Template& dot, int count,
                                                  nock::Vec2 at) {
    std::vector<nock::Ref<nock::Transform>> dots;
    for (int i = 0; i < count; ++i) {
        nock::GameObject* obj = dot ? engine.instantiate(dot, at) : engine.createObject("preview_dot");
        dots.emplace_back(&obj->transform());
    }
    return dots;
}

}  // namespace

void DrawTrajectoryPath::Init(nock::Engine& engine) {
    if (!objprefabBall) {
        if (const nock::Template* found = engine.resources().findTemplate(kDefaultBallPath))
            objprefabBall = *found;
    }
    if (!objprefabBall) nock::logLine(std::string("DrawTrajectoryPath: no dot template ") + kDefaultBallPath);
    _engine = &engine;
    const int total = iTotalPoint > 0 ? iTotalPoint : 0;
    LIST_BALL = SpawnDots(engine, objprefabBall, total, vHidePos);
    // Spares are spawned up to the last preview choice, so Draw can lengthen the row by moving
    // dots alone.
    LIST_EXTRA_BALL =
        SpawnDots(engine, objprefabBall, std::max(0, PlaySettings::kPreviewChoices.back() - total), vHidePos);
    m_Ghost.Init(engine, objprefabBall, vHidePos);
    HidePoint();
}

void DrawTrajectoryPath::HidePoint() {
    for (auto& ball : LIST_BALL)
        if (nock::Transform* t = ball.get()) t->setPosition(vHidePos);
    for (auto& ball : LIST_EXTRA_BALL)
        if (nock::Transform* t = ball.get()) t->setPosition(vHidePos);
    m_Ghost.Hide();
}

void DrawTrajectoryPath::Draw(nock::Vec2 _originalPos, float _orignalAngle, float _vectoryOriginal) {
    for (std::size_t i = 0; i < LIST_BALL.size(); ++i) {
        // The 0.1 puts the first dot just past the starting point: dot 0 stands at 0.002 s, dot 4
        // at 0.082 s.
        const float t = (static_cast<float>(i) + 0.1f) * kTimeStep;
        _vBallPos = m_trajectoryPath.GetTrajectoryPos(_originalPos, _orignalAngle, _vectoryOriginal, t);
        if (nock::Transform* ball = LIST_BALL[i].get()) ball->setPosition(_vBallPos);
    }
    if (!_engine) return;
    const PlaySettings settings = PlaySettings::Read(_engine->prefs());
    // The longer preview carries the row on at the same spacing.
    const std::size_t extra =
        static_cast<std::size_t>(std::max(0, settings.previewDots - static_cast<int>(LIST_BALL.size())));
    // With a setting of 8 and five basic dots, `extra` is 3: spares 0 to 2 stand at 0.102, 0.122
    // and 0.142 s. The rest go back to parking, which clears dots left over from a longer setting.
    for (std::size_t k = 0; k < LIST_EXTRA_BALL.size(); ++k) {
        nock::Transform* ball = LIST_EXTRA_BALL[k].get();
        if (!ball) continue;
        const float t = (static_cast<float>(LIST_BALL.size() + k) + 0.1f) * kTimeStep;
        ball->setPosition(
            k < extra ? m_trajectoryPath.GetTrajectoryPos(_originalPos, _orignalAngle, _vectoryOriginal, t)
                      : vHidePos);
    }
    if (settings.ghostShot)
        m_Ghost.Show();
    else
        m_Ghost.Hide();
}
