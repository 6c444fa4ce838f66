#pragma once
// Where the battle screen's top panels lie, so that the fighters keep out from under them. The
// panels are given in pixels of the 1280x720 canvas (origin top-left, y down) that the battle
// screen builds them in; the battle camera shows the same frame as x = -12..12, y = -6.75..6.75.
#include <algorithm>

#include "engine/render/Rect.h"

namespace HudLayout {

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;
constexpr float kViewHalfHeight = 6.75f;
constexpr float kUnitsPerPixel = 2.0f * kViewHalfHeight / kCanvasHeight;

// The backings across the top: the player's bars, the level with the enemy bar, the score.
constexpr nock::Rect kPlayerPanel{12.0f, 10.0f, 470.0f, 124.0f};
constexpr nock::Rect kLevelPanel{490.0f, 10.0f, 300.0f, 80.0f};
constexpr nock::Rect kScorePanel{882.0f, 10.0f, 300.0f, 64.0f};
constexpr nock::Rect kPauseButton{1194.0f, 10.0f, 64.0f, 64.0f};
constexpr nock::Rect kTopPanels[] = {kPlayerPanel, kLevelPanel, kScorePanel, kPauseButton};

constexpr float WorldX(float px) {
    return (px - kCanvasWidth * 0.5f) * kUnitsPerPixel;
}
constexpr float WorldY(float py) {
    return kViewHalfHeight - py * kUnitsPerPixel;
}

// The lowest world y that a top panel reaches anywhere over world x = xMin..xMax; the top of the
// view where no panel is above that stretch.
constexpr float CeilingOver(float xMin, float xMax) {
    float ceiling = kViewHalfHeight;
    for (const nock::Rect& panel : kTopPanels) {
        if (WorldX(panel.right()) < xMin || WorldX(panel.x) > xMax) continue;
        ceiling = std::min(ceiling, WorldY(panel.bottom()));
    }
    return ceiling;
}

}  // namespace HudLayout
