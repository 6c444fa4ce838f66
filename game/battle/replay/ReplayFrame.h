#pragma once
// What an instant replay shows: the drawn state of the battle field, one frame per tick, copied
// from the renderers while a shot flies. Playing these back is exact; nothing is simulated again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"

struct GhostPose {
    nock::Vec2 position;
    float rotation = 0.0f;  // degrees
    nock::Vec2 scale{1.0f, 1.0f};
};

struct GhostSprite {
    std::uintptr_t key = 0;  // the source renderer, so two frames can be blended
    nock::Sprite sprite;
    GhostPose pose;
    nock::Color color{1, 1, 1, 1};
    int order = 0;
    bool flipX = false;
    bool flipY = false;
};

struct GhostText {
    std::uintptr_t key = 0;
    std::string text;
    GhostPose pose;
    float size = 0.5f;
    nock::Color color{1, 1, 1, 1};
    nock::TextAnchor anchor = nock::TextAnchor::MiddleCenter;
    int order = 0;
};

struct ReplayFrame {
    std::vector<GhostSprite> sprites;
    std::vector<GhostText> texts;
};

using ReplayFramePtr = std::shared_ptr<const ReplayFrame>;

// One shot from its release to a little after its end.
struct ReplayClip {
    std::vector<ReplayFramePtr> frames;
    std::vector<nock::Vec2> focus;  // where the arrow was at each frame (its last place once it ended)
};

// A world matrix as position, rotation and scale; a mirrored matrix gets a negative y scale.
GhostPose PoseOf(const nock::Affine2& m);

// The frame between `a` and `b` at `t` in [0, 1]: pictures found at the same place in both glide,
// anything else shows as in `a`.
ReplayFrame BlendFrames(const ReplayFrame& a, const ReplayFrame& b, float t);
