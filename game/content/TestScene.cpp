/*
 * Builds a fixed scene of a background, two platforms, four dressed fighters and two text labels.
 * buildTestScene registers the art first, because the sprites are then looked up by name, and
 * makes the camera before the canvas that is given it. The helpers above it each create objects in
 * the engine's current scene, and registerTestScene wraps the whole build in a callback for the
 * scene list.
 */
#include "game/content/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/art/BackgroundArt.h"
#include "game/content/art/FigureBuilder.h"

using namespace nock;

namespace {

// The soldier below stands at the same height, -3.66, so the two share one ground line.
constexpr Vec2 kPlayerPost{-6.57f, -3.66f};

// The pieces hang under one parent object, so their positions are local to it and the background
// can be moved as a whole.
void placeBackground(Engine& engine, int index) {
    GameObject* bg = engine.createObject("bg_" + std::to_string(index));
    for (const art::BackgroundPiece& piece : art::backgroundLayout(index)) {
        GameObject* obj = engine.createObject(piece.artName, &bg->transform());
        obj->transform().setLocalPosition(piece.position);
        obj->addComponent<SpriteRenderer>(engine.resources().find<const VectorArt>(piece.artName),
                                          piece.sortOrder);
    }
}

// The art name carries the background's index, so platforms match their backdrop: index 0 looks up
// bg/0/platform. The sorting order of -20 keeps them below the fighters' bands, which start at 0.
void placePlatform(Engine& engine, int index, Vec2 at) {
    std::string name = "bg/" + std::to_string(index) + "/platform";
    GameObject* obj = engine.createObject("objGround");
    obj->transform().setLocalPosition(at);
    obj->addComponent<SpriteRenderer>(engine.resources().find<const VectorArt>(name), -20);
}

// Each label is a child of the canvas, with a fixed box of 520 by 70 whatever the length of its
// text.
void label(Engine& engine, Canvas& canvas, const char* name, const char* text, Vec2 anchor, Vec2 offset,
           TextAnchor alignment) {
    GameObject* obj = engine.createObject(name, &canvas.transform());
    obj->addComponent<RectTransform>(anchor, offset, Vec2{520, 70});
    obj->addComponent<Text>(text, 44.0f, Color{1, 1, 1, 1}, alignment);
}

}  // namespace

// The returned camera belongs to an object in the engine's scene, so the caller must not delete
// it.
Camera* buildTestScene(Engine& engine, int backgroundIndex) {
    art::ensureArtRegistered(engine.resources());
    GameObject* camObj = engine.createObject("Main Camera");
    Camera* cam = camObj->addComponent<Camera>();
    cam->setOrthographicSize(6.75f);
    cam->setMain(true);

    placeBackground(engine, backgroundIndex);
    // Each spot is used twice, for the platform and for the fighter on it, so a change here moves
    // both together.
    const Vec2 archerSpot{5.6f, -0.4f};
    const Vec2 mageSpot{1.4f, 1.9f};
    placePlatform(engine, backgroundIndex, archerSpot);
    placePlatform(engine, backgroundIndex, mageSpot);

    // Each fighter gets its own band of sorting orders, so limbs never interleave between them.
    art::buildFigure(engine, art::FigureKind::character,
                     {"hat/hat_2", "shield/shield_1", "weapon/weapon_12", "armor/armor_4", "cloak/armor_4"},
                     kPlayerPost, 0);
    art::buildFigure(engine, art::FigureKind::enemy_archer, {"hat/hat_4", "", "weapon/weapon_3", "", ""},
                     archerSpot, 100);
    art::buildFigure(engine, art::FigureKind::enemy_magic, {"hat/hat_6", "", "", "", ""}, mageSpot, 200);
    art::buildFigure(engine, art::FigureKind::enemy_soldier,
                     {"hat/hat_3", "shield/shield_6", "weapon/soldier_weapon_5", "", ""}, {-1.6f, -3.66f},
                     300);

    // The score sits 40 in from the left anchor and the title 40 in from the right one, hence the
    // opposite signs of their offsets.
    Canvas* canvas = engine.createObject("Canvas")->addComponent<Canvas>(cam, 0);
    label(engine, *canvas, "txtScore", "得分: 0", {0, 0}, {40, 30}, TextAnchor::MiddleLeft);
    label(engine, *canvas, "txtTitle", "Nock - art test", {1, 0}, {-40, 30}, TextAnchor::MiddleRight);
    return cam;
}

// The index is captured by value because the callback runs later, when the scene is loaded. The
// camera that buildTestScene returns is not needed there.
void registerTestScene(Engine& engine, int backgroundIndex) {
    engine.scenes().add(kTestSceneName, [backgroundIndex](Engine& e) { buildTestScene(e, backgroundIndex); });
}
