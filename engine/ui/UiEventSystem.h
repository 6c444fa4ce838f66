#pragma once
// Routes the primary pointer: a press goes to the topmost active UI element first (canvases
// hit-tested from the last drawn down); only a press that no UI element takes reaches the world,
// where every object under it (by its colliders, or its sprite's box when it has none) gets
// onPointerDown() on its components, topmost sprite first. A button clicks when the press
// that began on it is released over it. A second finger's tap (Input::secondaryTaps) clicks the
// button under it while the first finger's press goes on.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nock {

class Button;
class Canvas;
class Engine;
class GameObject;
class Graphic;

class UiEventSystem : public EngineSystem {
  public:
    explicit UiEventSystem(Engine& engine);

    // The topmost UI graphic under a screen point, over every canvas; null when none.
    Graphic* raycastUi(Vec2 screenPixel) const;
    // World objects under a screen point (through the main camera), topmost first.
    std::vector<GameObject*> pickWorld(Vec2 screenPixel) const;

    // Whether the press of the current tick went to the UI (false also when there was none).
    bool pressTakenByUi() const { return pressTakenByUi_; }

    // EngineSystem: after Input, before the components' update.
    void beforeUpdate() override;
    int systemOrder() const override { return -50; }

  private:
    void press(Vec2 pixel);
    void release(Vec2 pixel);
    void secondaryTap(Vec2 pixel);

    Engine& engine_;
    Ref<Button> pressed_;
    bool pressTakenByUi_ = false;
};

}  // namespace nock
