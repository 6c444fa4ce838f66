/*
 * Once a tick, beforeUpdate turns the pointer's state into button clicks and onPointerDown calls.
 * press asks raycastUi first and turns to pickWorld only when no graphic is hit. pressed_ carries
 * the held button from press to release, often ticks later, as a Ref so that a button destroyed in
 * between reads as null.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace nock {

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine) {}

Graphic* UiEventSystem::raycastUi(Vec2 p) const {
    RenderSystem* rs = engine_.service<RenderSystem>();
    if (!rs) return nullptr;
    std::vector<OverlayDrawable*> order = rs->overlaysInDrawOrder();
    // Walked backwards because the overlay drawn last lies on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* canvas = dynamic_cast<Canvas*>(*it))
            if (Graphic* g = canvas->raycast(p)) return g;
    return nullptr;
}

std::vector<GameObject*> UiEventSystem::pickWorld(Vec2 p) const {
    std::vector<GameObject*> hits;
    RenderSystem* rs = engine_.service<RenderSystem>();
    Camera* cam = rs ? rs->mainCamera() : nullptr;
    if (!cam || !cam->pixelRect().contains(p)) return hits;
    Vec2 world = cam->screenToWorldPoint(p);

    std::vector<SpriteRenderer*> sprites;
    for (WorldDrawable* d : rs->drawables())
        if (auto* s = dynamic_cast<SpriteRenderer*>(d); s && s->containsWorldPoint(world))
            sprites.push_back(s);
    // Higher sortingOrder first; equal ones keep their drawables() order, so 1, 5a, 5b becomes 5a,
    // 5b, 1.
    std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return a->sortingOrder() > b->sortingOrder();
    });

    std::vector<Collider2D*> colliders;
    if (Physics2D* physics = engine_.service<Physics2D>()) {
        physics->syncTransforms();
        physics->overlapPointAll(world, colliders);
    }
    // An object with colliders is hit through them only; a sprite's box counts for the rest.
    for (SpriteRenderer* s : sprites)
        if (!s->gameObject().getComponent<Collider2D>()) hits.push_back(&s->gameObject());
    // An object with two colliders under the point must be listed once, or press would call its
    // handlers twice.
    for (Collider2D* c : colliders)
        if (std::find(hits.begin(), hits.end(), &c->gameObject()) == hits.end())
            hits.push_back(&c->gameObject());
    return hits;
}

void UiEventSystem::beforeUpdate() {
    // Cleared before the early return, so an earlier tick's press never passes for this one's.
    pressTakenByUi_ = false;
    Input* input = engine_.service<Input>();
    if (!input) return;
    // Press comes before release, so a tap that goes down and up within one tick still clicks.
    if (input->pointerDown()) press(input->pointerPosition());
    if (input->pointerUp()) release(input->pointerPosition());
    for (Vec2 tap : input->secondaryTaps()) secondaryTap(tap);
}

// A second finger's tap clicks the button under it and nothing else: the world is the first
// finger's, and the first finger's press stays as it is.
void UiEventSystem::secondaryTap(Vec2 p) {
    Graphic* g = raycastUi(p);
    Button* b = g ? g->gameObject().getComponentInParent<Button>() : nullptr;
    // The button the first finger holds is left out, or it would click here and again on release.
    if (b && b->isActiveAndEnabled() && b->interactable() && b != pressed_.get()) b->click();
}

void UiEventSystem::press(Vec2 p) {
    if (Graphic* g = raycastUi(p)) {
        // Set for any graphic, button or not: a plain panel also keeps the press from the world.
        pressTakenByUi_ = true;
        Button* b = g->gameObject().getComponentInParent<Button>();
        if (b && b->isActiveAndEnabled() && b->interactable()) {
            pressed_ = Ref<Button>(b);
            b->setPressed(true);
        }
        return;
    }
    // Every target becomes a Ref before the first handler runs, as pickWorld's raw pointers could
    // dangle after it.
    std::vector<Ref<GameObject>> targets;
    for (GameObject* obj : pickWorld(p)) targets.emplace_back(obj);
    for (const Ref<GameObject>& t : targets) {
        // Handlers may destroy or deactivate things; look again before each call.
        GameObject* obj = t.get();
        if (!obj || !obj->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : obj->components()) comps.emplace_back(c.get());
        for (const Ref<Component>& c : comps)
            if (Component* comp = c.get(); comp && comp->isActiveAndEnabled()) comp->onPointerDown();
    }
}

void UiEventSystem::release(Vec2 p) {
    Button* b = pressed_.get();
    pressed_.reset();
    if (!b) return;
    b->setPressed(false);
    Graphic* g = raycastUi(p);
    // Buttons are compared, not graphics, so pressing one child graphic of a button and releasing
    // on another still clicks.
    if (g && g->gameObject().getComponentInParent<Button>() == b) b->click();
}

}  // namespace nock
