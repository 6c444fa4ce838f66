#pragma once
// UI scenes for the tests: a camera, a canvas on it, and elements placed in reference pixels.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderKit.h"

namespace nock::test {

// Counts presses that reach a world object.
struct PressCounter : Component {
    int presses = 0;
    void onPointerDown() override { ++presses; }
};

struct UiWorld : HeadlessWorld {
    Camera* cam;
    Canvas* canvas;

    explicit UiWorld(ScreenSize size = {1280, 720}) : HeadlessWorld(size) {
        cam = camera();
        canvas = engine.createObject("Canvas")->addComponent<Canvas>(cam, 0);
    }

    GameObject* element(const char* name, Vec2 anchor, Vec2 offset, Vec2 size, Transform* parent = nullptr) {
        GameObject* obj = engine.createObject(name, parent ? parent : &canvas->transform());
        obj->addComponent<RectTransform>(anchor, offset, size);
        return obj;
    }

    Button* button(const char* name, Vec2 anchor, Vec2 offset, Vec2 size, int* clicks,
                   Transform* parent = nullptr) {
        GameObject* obj = element(name, anchor, offset, size, parent);
        obj->addComponent<Image>(Color{0.9f, 0.9f, 0.9f, 1});
        Button* b = obj->addComponent<Button>();
        b->onClick().addListener([clicks] { ++*clicks; });
        return b;
    }

    // A world object covering the whole view that counts the presses reaching it.
    PressCounter* field() {
        GameObject* obj = engine.createObject("Field");
        obj->addComponent<SpriteRenderer>(square(20.0f, {0.3f, 0.6f, 0.3f, 1}), -10);
        return obj->addComponent<PressCounter>();
    }

    // A tap on a screen pixel, through the same input path as the mouse: press, then release.
    void tap(Vec2 pixel) {
        input->injectTap(pixel);
        engine.step();
        engine.step();
    }
};

}  // namespace nock::test
