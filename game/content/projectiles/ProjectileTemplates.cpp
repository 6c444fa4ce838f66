/*
 * Registers one template per WEAPON member, plus the dot of the aiming preview.
 * RegisterProjectileTemplates gathers picture, trail colour and trail width into a Look, and the
 * template's builder keeps a copy of it. Fireball weapons go to BuildFireball and the rest to
 * BuildArrow; both put together a trail child, a sprite, a dynamic body, a collider and the weapon
 * script. The art is registered first because pictures are fetched at registration, not when a
 * projectile is made.
 */
#include "game/content/projectiles/ProjectileTemplates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/battle/Arrow.h"
#include "game/battle/DrawTrajectoryPath.h"
#include "game/battle/Fireball.h"
#include "game/battle/TheCollider.h"
#include "game/content/art/ArtKit.h"
#include "game/content/art/ArtLibrary.h"

using nock::Color;
using nock::GameObject;
using nock::Vec2;
using WEAPON = TheEnumManager::WEAPON;
using KIND_OF_ARROW = TheEnumManager::KIND_OF_ARROW;

namespace projectiles {
namespace {

// Arrow pictures are drawn pointing +x; in flight the arrow points along its local up.
constexpr float kArrowArtTurn = 90.0f;
// The shaft's box: from a little behind the middle to the tip (at +0.48 once turned). At the
// strongest shot an arrow moves 0.6 units a tick, so the box is longer than that and a thin limb
// cannot slip between two ticks.
constexpr Vec2 kArrowBox{0.1f, 0.72f};
// Half the box is 0.36, so around 0.12 it reaches from -0.24 to the tip at 0.48. Changing the
// length means moving the offset with it.
constexpr Vec2 kArrowBoxOffset{0.0f, 0.12f};
constexpr float kFireballRadius = 0.3f;
constexpr float kBossFireballRadius = 0.45f;

// Copied into the builder of each template, so the picture stays alive as long as the template
// does.
struct Look {
    art::Sprite picture;
    Color trailHead;
    float trailWidth;
};

bool IsFireball(WEAPON w) {
    return w == WEAPON::fireball_yellow || w == WEAPON::fireball_blue || w == WEAPON::fireball_freeze ||
           w == WEAPON::fireball_boss;
}

// A range test: it relies on soldier_weapon_1 to soldier_weapon_7 standing together and in order
// in the enum. A member put between them would count as a soldier weapon.
bool IsSoldierWeapon(WEAPON w) {
    return w >= WEAPON::soldier_weapon_1 && w <= WEAPON::soldier_weapon_7;
}

// The colour at the head of the trail; AddTrail fades it to transparent. Bows and soldier weapons
// share the pale white of the default.
Color TrailColor(WEAPON w) {
    switch (w) {
        case WEAPON::fireball_yellow:
            return art::rgb(0xFFB03A, 0.8f);
        case WEAPON::fireball_blue:
            return art::rgb(0x5AA8FF, 0.8f);
        case WEAPON::fireball_freeze:
            return art::rgb(0xCFF3FF, 0.8f);
        case WEAPON::fireball_boss:
            return art::rgb(0xE0283C, 0.85f);
        default:
            return {1.0f, 1.0f, 1.0f, 0.7f};
    }
}

// Finds the picture by member name, under "weapon/" for fireballs and soldier weapons and under
// "arrow/" for the rest. A null result is logged by the caller, and the template is registered all
// the same.
art::Sprite Picture(nock::Engine& engine, WEAPON w) {
    const std::string member(toString(w));
    if (IsFireball(w)) return engine.resources().find<const nock::VectorArt>("weapon/" + member);
    // Bows shoot their arrow; a soldier weapon flies as itself (drawn pointing up already).
    if (IsSoldierWeapon(w)) return engine.resources().find<const nock::VectorArt>("weapon/" + member);
    auto arrow = engine.resources().find<const nock::VectorArt>("arrow/" + member);
    if (!arrow) return nullptr;
    // A quarter turn takes the tip from +x to local up. It works on a new copy, so the "arrow/"
    // picture keeps its direction for other users.
    auto turned = std::make_shared<const nock::VectorArt>(art::transformed(*arrow, {}, kArrowArtTurn));
    // Also stored by name, so the turned picture can be found without turning it again.
    engine.resources().add<const nock::VectorArt>("projectile/" + member, turned);
    return turned;
}

// The trail sits on a child object, narrows from the given width to nothing and lasts
// Arrow::kTrailTime, for fireballs as well.
void AddTrail(GameObject& root, const Look& look) {
    GameObject* trailObj = root.engine().createObject("trail", &root.transform());
    auto* trail = trailObj->addComponent<nock::TrailRenderer>();
    trail->setTime(Arrow::kTrailTime);
    trail->setWidths(look.trailWidth, 0.0f);
    trail->setColors(look.trailHead, art::withAlpha(look.trailHead, 0.0f));
    trail->setMinVertexDistance(0.05f);
    trail->setSortingOrder(kTrailOrder);
}

// Continuous detection is switched on for arrows, whose box is just 0.1 wide, and left off for the
// rounder fireballs.
void AddBody(GameObject& root, bool continuous) {
    auto* body = root.addComponent<nock::Rigidbody2D>(nock::RigidbodyType2D::Dynamic);
    body->setMass(1.0f);
    body->setGravityScale(1.0f);
    body->setContinuous(continuous);
}

void BuildArrow(GameObject& root, WEAPON w, const Look& look) {
    // Trail first: an arrow finds its trail on child 0.
    AddTrail(root, look);
    // Adding components does not disturb the child order, but another child object created before
    // AddTrail would take the trail's place as child 0.
    root.addComponent<nock::SpriteRenderer>(look.picture, kProjectileOrder);
    AddBody(root, true);
    auto* box = root.addComponent<nock::BoxCollider2D>(kArrowBox);
    box->setOffset(kArrowBoxOffset);
    root.addComponent<TheCollider>(TheEnumManager::COLLIDER::is_weapon);
    root.addComponent<Arrow>(w, KIND_OF_ARROW::arrow);
}

// Differs from an arrow in its circle collider, larger for the boss, its Fireball script and its
// plain collision detection.
void BuildFireball(GameObject& root, WEAPON w, const Look& look) {
    AddTrail(root, look);
    root.addComponent<nock::SpriteRenderer>(look.picture, kProjectileOrder);
    AddBody(root, false);
    root.addComponent<nock::CircleCollider2D>(w == WEAPON::fireball_boss ? kBossFireballRadius
                                                                         : kFireballRadius);
    root.addComponent<TheCollider>(TheEnumManager::COLLIDER::is_weapon);
    root.addComponent<Fireball>(w);
}

// The path comes from DrawTrajectoryPath itself, so the two cannot drift apart. The dot is a bare
// sprite without body or collider and cannot hit anything.
void RegisterPreviewDot(nock::Engine& engine) {
    auto dot = engine.resources().find<const nock::VectorArt>("effect/preview_dot");
    const std::string path = DrawTrajectoryPath::kDefaultBallPath;
    engine.resources().addTemplate(path, nock::Template{path, [dot](GameObject& root) {
                                                            root.addComponent<nock::SpriteRenderer>(
                                                                dot, kPreviewDotOrder);
                                                        }});
}

}  // namespace

std::string TemplatePath(WEAPON _weapon) {
    return kPathPrefix + std::string(toString(_weapon));
}

void RegisterProjectileTemplates(nock::Engine& engine) {
    art::ensureArtRegistered(engine.resources());
    // Walks the enum itself, so a new weapon gets a template without a change here; it is built as
    // an arrow unless IsFireball knows it.
    for (const auto& entry : enumMembers<WEAPON>()) {
        const WEAPON w = entry.value;
        // Fireballs draw a trail four times as wide as arrows, 0.28 against 0.07.
        Look look{Picture(engine, w), TrailColor(w), IsFireball(w) ? 0.28f : 0.07f};
        if (!look.picture) nock::logLine("Projectiles: no picture for " + std::string(entry.name));
        const std::string path = TemplatePath(w);
        nock::Template tmpl{path, nullptr};
        if (IsFireball(w)) {
            // w and look are captured by value, as both end with this pass of the loop while the
            // builder lives on in the resources.
            tmpl.build = [w, look](GameObject& root) { BuildFireball(root, w, look); };
        } else {
            tmpl.build = [w, look](GameObject& root) { BuildArrow(root, w, look); };
        }
        engine.resources().addTemplate(path, std::move(tmpl));
    }
    RegisterPreviewDot(engine);
}

}  // namespace projectiles
