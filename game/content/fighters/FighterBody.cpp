#include "game/content/fighters/FighterBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/BodyComponent.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterLayers.h"
#include "game/battle/TheCollider.h"

namespace fighters {

using art::Limb;
using nock::Vec2;

namespace {

constexpr int kCapPoints = 4;  // per rounded end: eight points in all, one convex shape

// The capsule of the skeleton's table as one convex outline: radius width / 2 around the segment
// along `direction` from width / 2 to length - width / 2.
std::vector<Vec2> CapsuleOutline(const art::LimbSpec& _spec) {
    const float radius = _spec.width * 0.5f;
    const Vec2 dir = _spec.direction;
    const Vec2 side{-dir.y, dir.x};
    const Vec2 near = dir * radius;
    const Vec2 far = dir * std::max(radius, _spec.length - radius);
    std::vector<Vec2> points;
    for (int end = 0; end < 2; ++end) {
        const Vec2 centre = end == 0 ? far : near;
        const Vec2 out = end == 0 ? dir : -dir;
        const Vec2 across = end == 0 ? side : -side;
        for (int i = 0; i < kCapPoints; ++i) {
            // From one side round the end to the other side.
            const float a = (static_cast<float>(i) / static_cast<float>(kCapPoints - 1) - 0.5f) * 3.14159265f;
            points.push_back(centre + (out * std::cos(a) - across * std::sin(a)) * radius);
        }
    }
    return points;
}

void AddCollider(nock::GameObject& _limb, const art::LimbSpec& _spec) {
    nock::Collider2D* collider = nullptr;
    if (_spec.limb == Limb::head) {
        collider = _limb.addComponent<nock::CircleCollider2D>(_spec.width * 0.5f,
                                                              _spec.direction * (_spec.length * 0.5f));
    } else {
        collider = _limb.addComponent<nock::PolygonCollider2D>(CapsuleOutline(_spec));
    }
    collider->setTrigger(true);
}

}  // namespace

float LimbMass(Limb _limb) {
    switch (_limb) {
        case Limb::torso:
            return 3.0f;
        case Limb::head:
            return 1.4f;
        case Limb::upper_arm_l:
        case Limb::upper_arm_r:
            return 0.6f;
        case Limb::lower_arm_l:
        case Limb::lower_arm_r:
            return 0.5f;
        case Limb::upper_leg_l:
        case Limb::upper_leg_r:
            return 1.0f;
        case Limb::lower_leg_l:
        case Limb::lower_leg_r:
            return 0.8f;
    }
    return 1.0f;
}

HingeLimits LimitsFor(const art::LimbSpec& _limb) {
    // Box2D bounds the parent's turn relative to the limb, counted from the pose the joint is made
    // in; the table bounds the limb's turn relative to the parent, counted from zero.
    return {_limb.restRotation - _limb.maxAngle, _limb.restRotation - _limb.minAngle};
}

FighterBody BuildFighterBody(nock::GameObject& _root, art::FigureKind _kind, CharacterBase& _fighter,
                             int _sortBase) {
    nock::Engine& engine = _root.engine();
    FighterBody body;
    body.skeleton = &art::figureSkeleton(_kind);
    body.figure = art::buildFigure(engine, _kind, {}, {}, _sortBase, &_root.transform());

    if (_kind == art::FigureKind::character) {
        // Both arms hang on a pivot at the shoulders that the aim turns; the legs and head stay.
        nock::Transform& torso = body.figure.limbs[static_cast<size_t>(Limb::torso)]->transform();
        nock::GameObject* pivot = engine.createObject("upper_body", &torso);
        pivot->transform().setLocalPosition(body.skeleton->limb(Limb::upper_arm_l).pivot);
        for (Limb arm : {Limb::upper_arm_l, Limb::upper_arm_r})
            body.figure.limbs[static_cast<size_t>(arm)]->transform().setParent(&pivot->transform(), true);
        body.upperBody = &pivot->transform();
    }

    for (const art::LimbSpec& spec : body.skeleton->limbs) {
        nock::GameObject& limb = *body.figure.limbs[static_cast<size_t>(spec.limb)];
        limb.setLayer(CharacterLayers::kBody);
        auto* rigi = limb.addComponent<nock::Rigidbody2D>(nock::RigidbodyType2D::Kinematic);
        rigi->setMass(LimbMass(spec.limb));
        AddCollider(limb, spec);
        limb.addComponent<TheCollider>(TheEnumManager::COLLIDER::is_body);
        auto* part = limb.addComponent<BodyComponent>();
        part->m_CharacterOwer = &_fighter;
        part->IsHead = spec.limb == Limb::head;
        _fighter.LIST_RIGI_BODY.emplace_back(rigi);
        if (!spec.parent) continue;
        auto* parentBody =
            body.figure.limbs[static_cast<size_t>(*spec.parent)]->getComponent<nock::Rigidbody2D>();
        auto* hinge = limb.addComponent<nock::HingeJoint2D>(parentBody, Vec2{});
        const HingeLimits limits = LimitsFor(spec);
        hinge->setUseLimits(true);
        hinge->setLimits(limits.lower, limits.upper);
        hinge->setEnabled(false);  // alive: the animation holds the limbs
        _fighter.LIST_HINGE_JOINT.emplace_back(hinge);
    }
    return body;
}

}  // namespace fighters
