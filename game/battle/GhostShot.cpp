/*
 * Keeps a fixed set of dots and, apart from them, the recorded points of one flight. Init creates
 * the dots, Record replaces the points without moving a dot, and Show and Hide only move dots
 * between the path and the parking spot.
 */
#include "game/battle/GhostShot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/TrajectoryPath.h"
#include "game/core/GameMath.h"

void GhostShot::Init(nock::Engine& engine, const nock::Template& dot, nock::Vec2 hidePos) {
    _hidePos = hidePos;
    _dots.clear();
    for (int i = 0; i < kMaxDots; ++i) {
        nock::GameObject* obj = dot ? engine.instantiate(dot, hidePos) : engine.createObject("ghost_dot");
        obj->setName("ghost_dot");
        obj->transform().setLocalScale({kDotScale, kDotScale});
        if (auto* sprite = obj->getComponent<nock::SpriteRenderer>()) {
            sprite->setColor(kTint);
            sprite->setSortingOrder(sprite->sortingOrder() - 1);  // under the live dots
        }
        _dots.emplace_back(&obj->transform());
    }
    Hide();
}

void GhostShot::Record(nock::Vec2 origin, nock::Vec2 velocity) {
    _path.clear();
    const float speed = velocity.length();
    // The flight formula takes an angle in degrees and a speed: a velocity of (3, 4) becomes about
    // 53.1 degrees at speed 5.
    const float angle = std::atan2(velocity.y, velocity.x) * GameMath::RAD_TO_DEG;
    TrajectoryPath flight;
    for (int i = 0; i < kMaxDots; ++i) {
        // The 0.1 puts the first dot just past the origin, at 0.004 s; the last of 40 lies at
        // 1.564 s.
        const float t = (static_cast<float>(i) + 0.1f) * kSpacing;
        const nock::Vec2 p = flight.GetTrajectoryPos(origin, angle, speed, t);
        // There is no upper limit, since a high arc comes back down into the field.
        if (std::abs(p.x) > kFieldX || p.y < kFieldBottom) break;
        _path.push_back(p);
    }
}

void GhostShot::Show() {
    // Dots left over are parked: with 25 points, dots 25 to 39 go to the hide position.
    for (std::size_t i = 0; i < _dots.size(); ++i)
        if (nock::Transform* dot = _dots[i].get()) dot->setPosition(i < _path.size() ? _path[i] : _hidePos);
    _showing = !_path.empty();
}

void GhostShot::Hide() {
    for (auto& dot : _dots)
        if (nock::Transform* t = dot.get()) t->setPosition(_hidePos);
    _showing = false;
}
