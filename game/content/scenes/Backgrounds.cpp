/*
 * Registers one template per battle background. Instantiating one walks the art library's layout
 * for its index and makes a child object for each piece, adding a collider to the ground and a
 * Cloud to drifting pieces.
 */
#include "game/content/scenes/Backgrounds.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/TheCollider.h"
#include "game/battle/presentation/Cloud.h"
#include "game/content/art/BackgroundArt.h"

using namespace nock;

namespace {

// The ground's collider: its top edge is the ground line, deep enough that nothing falls through.
constexpr float kGroundDepth = 4.0f;
constexpr float kGroundWidth = 30.0f;

// Arrows end on it (is_ground); fallen fighters land on it.
void AddGroundCollider(GameObject& ground) {
    auto* box = ground.addComponent<BoxCollider2D>();
    box->setSize({kGroundWidth, kGroundDepth});
    // The box is centred on its offset, so half the depth, 2 units, is taken off to put its top
    // edge on the ground line.
    box->setOffset({0.0f, art::kGroundTop - kGroundDepth * 0.5f});
    ground.addComponent<TheCollider>(TheEnumManager::COLLIDER::is_ground);
}

void BuildBackground(GameObject& root, int index) {
    Engine& engine = root.engine();
    for (const art::BackgroundPiece& piece : art::backgroundLayout(index)) {
        auto sprite = engine.resources().find<const VectorArt>(piece.artName);
        // A missing picture is only logged; the object is still made, ground collider included.
        if (!sprite) logLine("Backgrounds: no picture " + piece.artName);
        // Keeps what follows the last slash; a name without one is kept whole, since npos + 1
        // wraps to 0.
        GameObject* obj =
            engine.createObject(piece.artName.substr(piece.artName.rfind('/') + 1), &root.transform());
        obj->transform().setLocalPosition(piece.position);
        auto* renderer = obj->addComponent<SpriteRenderer>(sprite, piece.sortOrder);
        renderer->setStill(!piece.drifts);
        if (piece.artName.ends_with("/ground")) AddGroundCollider(*obj);
        if (piece.drifts) obj->addComponent<Cloud>();
    }
}

}  // namespace

void RegisterBackgrounds(Engine& engine) {
    for (int i = 0; i < art::kBackgroundCount; ++i) {
        const std::string path = kBackgroundTemplatePrefix + std::to_string(i);
        // The index is captured by value because the builder runs after the loop has ended.
        engine.resources().addTemplate(path,
                                       Template{path, [i](GameObject& root) { BuildBackground(root, i); }});
    }
}
