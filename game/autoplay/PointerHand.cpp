/*
 * Turns world points into screen pixels and injects them as pointer events into the engine's
 * input. Press and MoveTo convert first and then feed; Release reuses the last pixel fed, so it
 * needs no camera.
 */
#include "game/autoplay/PointerHand.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using nock::PointerEvent;
using nock::Vec2;

namespace autoplay {

bool PointerHand::ToScreen(Vec2 world, Vec2& pixel) const {
    nock::RenderSystem* rs = engine_.service<nock::RenderSystem>();
    nock::Camera* cam = rs ? rs->mainCamera() : nullptr;
    if (!cam) return false;
    pixel = cam->worldToScreenPoint(world);
    return true;
}

bool PointerHand::Feed(PointerEvent::Type type, Vec2 pixel) {
    nock::Input* input = engine_.service<nock::Input>();
    if (!input) return false;
    input->inject({type, pixel});
    last_ = pixel;
    return true;
}

bool PointerHand::Press(Vec2 world) {
    Vec2 pixel;
    if (!ToScreen(world, pixel) || !Feed(PointerEvent::Type::Down, pixel)) return false;
    // Set only once the press was fed, so a failed Press leaves nothing to release.
    held_ = true;
    return true;
}

bool PointerHand::MoveTo(Vec2 world) {
    Vec2 pixel;
    return ToScreen(world, pixel) && Feed(PointerEvent::Type::Move, pixel);
}

void PointerHand::Release() {
    if (!held_) return;
    Feed(PointerEvent::Type::Up, last_);
    held_ = false;
}

bool PointerHand::Tap(Vec2 pixel) {
    // Ends a running drag first, so the tap's press does not arrive while the finger is down.
    if (held_) Release();
    return Feed(PointerEvent::Type::Down, pixel) && Feed(PointerEvent::Type::Up, pixel);
}

}  // namespace autoplay
