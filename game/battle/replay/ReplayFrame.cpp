/*
 * Turns world matrices into poses when frames are captured, and mixes two neighbouring frames when
 * they are played. BlendFrames moves only poses; colours, flips and sorting orders stay those of
 * the earlier frame.
 */
#include "game/battle/replay/ReplayFrame.h"

#include <cmath>

#include "game/core/GameMath.h"

namespace {

// Takes the short way round: from 350 to 10 the difference of -340 becomes 20, so t = 0.5 gives
// 360, not 180.
float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}

GhostPose Blend(const GhostPose& a, const GhostPose& b, float t) {
    return {nock::Vec2::lerp(a.position, b.position, t), LerpAngle(a.rotation, b.rotation, t),
            nock::Vec2::lerp(a.scale, b.scale, t)};
}

}  // namespace

GhostPose PoseOf(const nock::Affine2& m) {
    GhostPose pose;
    pose.position = {m.tx, m.ty};
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    pose.rotation = sx > 0.0f ? std::atan2(m.b, m.a) * GameMath::RAD_TO_DEG : 0.0f;
    const float det = m.a * m.d - m.b * m.c;
    // The determinant carries the mirroring: a = -1, d = 1 gives 180 degrees and a y scale of -1.
    pose.scale = {sx, sx > 0.0f ? det / sx : 0.0f};
    return pose;
}

ReplayFrame BlendFrames(const ReplayFrame& a, const ReplayFrame& b, float t) {
    ReplayFrame out = a;
    for (std::size_t i = 0; i < out.sprites.size() && i < b.sprites.size(); ++i)
        if (out.sprites[i].key == b.sprites[i].key && out.sprites[i].sprite == b.sprites[i].sprite)
            out.sprites[i].pose = Blend(a.sprites[i].pose, b.sprites[i].pose, t);
    for (std::size_t i = 0; i < out.texts.size() && i < b.texts.size(); ++i)
        if (out.texts[i].key == b.texts[i].key)
            out.texts[i].pose = Blend(a.texts[i].pose, b.texts[i].pose, t);
    return out;
}
