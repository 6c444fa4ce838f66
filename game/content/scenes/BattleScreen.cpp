/*
 * Builds the battle HUD on one canvas and returns references to the parts that change during play.
 * Small helpers make the bars and support slots from a place made of anchor, offset and size; the
 * top panels take theirs from HudLayout. Creation order matters, since later siblings cover
 * earlier ones: backings come first, labels after them. The support slots are also handed to
 * SupportLayout, which shares their index order with the returned struct.
 */
#include "game/content/scenes/BattleScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/HudLayout.h"
#include "game/battle/SupportLayout.h"
#include "game/battle/presentation/CameraShake.h"
#include "game/content/scenes/UiBuild.h"
#include "game/core/TheEnumManager.h"
#include "game/data/Texts.h"
#include "game/ui/BannerPop.h"

using namespace nock;
using namespace ui_build;

namespace {

constexpr Color kBarBack{0.08f, 0.07f, 0.06f, 0.88f};
constexpr Color kHpFill{0.80f, 0.16f, 0.14f, 1.0f};
constexpr Color kShieldFill{0.36f, 0.62f, 0.86f, 1.0f};
constexpr Color kHatFill{0.86f, 0.70f, 0.28f, 1.0f};
constexpr Color kEnemyFill{0.62f, 0.24f, 0.62f, 1.0f};
constexpr Color kSlotBack{0.20f, 0.18f, 0.15f, 0.85f};
constexpr Color kOverlay{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color kBadge{0.06f, 0.05f, 0.04f, 0.80f};
constexpr Color kBacking{0.06f, 0.05f, 0.04f, 0.45f};

// The place of a top panel, anchored to the top at `anchorX` (0 left, 0.5 middle, 1 right).
Place TopPanel(const Rect& rect, float anchorX) {
    // Turns a left-based x into an offset from the anchor, matching the same point of the panel.
    // On a canvas 1280 wide, a panel at x 1000 and 270 wide anchored right gets 1000 + 270 - 1280
    // = -10, so its right edge lies 10 units from the screen's. With anchor 0 the x is unchanged.
    const float x = rect.x + anchorX * (rect.w - HudLayout::kCanvasWidth);
    return {{anchorX, 0.0f}, {x, rect.y}, {rect.w, rect.h}};
}

// Stacks a backing, a fill inset by 3 units and a centred value, and returns the last two for
// updating. The caption lies outside the bar: 80 wide at offset -88, it ends 8 units before the
// bar's left edge. A bar at x 110 therefore needs the space from 22 onward.
HudBar Bar(Engine& engine, Transform& parent, const std::string& name, const std::string& caption,
           const Place& place, Color fillColor) {
    GameObject* root = Node(engine, parent, name, place);
    Stretched(engine, root->transform(), "Back")->addComponent<Image>(kBarBack);
    GameObject* fillObj = engine.createObject("Fill", &root->transform());
    fillObj->addComponent<RectTransform>()->stretch(3.0f);
    HudBar bar;
    bar.fill = fillObj->addComponent<Image>(fillColor);
    bar.value =
        Label(engine, root->transform(), "Value", "0", place.size.y * 0.72f, {{0.5f, 0.5f}, {}, place.size});
    Label(engine, root->transform(), "Caption", caption, place.size.y * 0.72f,
          {{0.0f, 0.5f}, {-88, 0}, {80, place.size.y}}, kTextLight, TextAnchor::MiddleRight);
    return bar;
}

// The support's enum name gives both the object's name and its picture, "support/" plus the name,
// so renaming a member means renaming the art too. The slot's own image takes the press for the
// button; icon, cooldown overlay and badge have their raycast targets off so they do not intercept
// it.
HudSupportSlot SupportSlot(Engine& engine, Transform& parent, TheEnumManager::SUPPORT support, float x) {
    const std::string member(toString(support));
    GameObject* obj = Node(engine, parent, "Support_" + member, {{1.0f, 1.0f}, {x, -62}, {96, 96}});
    obj->addComponent<Image>(kSlotBack);
    auto* button = obj->addComponent<Button>();
    GameObject* icon = engine.createObject("Icon", &obj->transform());
    icon->addComponent<RectTransform>()->stretch(10.0f);
    auto* iconImage = icon->addComponent<Image>(
        Color{1, 1, 1, 1}, engine.resources().find<const VectorArt>("support/" + member));
    iconImage->setPreserveAspect(true);
    iconImage->setRaycastTarget(false);
    HudSupportSlot slot;
    slot.button = button;
    // Made after the icon and before the badge and count, so the cooldown darkens the picture but
    // leaves the number bright.
    GameObject* overlay = Stretched(engine, obj->transform(), "Black");
    slot.overlay = overlay->addComponent<Image>(kOverlay);
    slot.overlay->setRaycastTarget(false);
    // A dark badge under the count keeps it readable over the icon's bright parts.
    Panel(engine, obj->transform(), "Badge", {{1.0f, 1.0f}, {-4, -4}, {40, 34}}, kBadge)
        ->setRaycastTarget(false);
    slot.count =
        Label(engine, obj->transform(), "Value", "0", 26, {{1.0f, 1.0f}, {-4, -4}, {40, 34}}, kTextGold);
    // The key or pad button that uses it, filled in by SupportLayout while one is in use.
    Label(engine, obj->transform(), "KeyHint", "", 22, {{0.0f, 0.0f}, {6, 2}, {44, 28}}, kTextLight,
          TextAnchor::UpperLeft);
    return slot;
}

}  // namespace

BattleHud BuildBattleScreen(Engine& engine, Camera* camera) {
    // A camera that already has a CameraShake keeps it, so building the screen again on the same
    // camera does not add a second. A null camera skips this step.
    if (camera && !camera->gameObject().getComponent<CameraShake>())
        camera->gameObject().addComponent<CameraShake>();
    GameObject* root = engine.createObject("CanvasBattle");
    BattleHud hud;
    hud.canvas = root->addComponent<Canvas>(camera, kHudCanvasOrder);
    Transform& t = root->transform();

    // Dark backings keep the labels readable over any sky. The fighters keep out from under
    // them (HudLayout).
    Panel(engine, t, "BackPlayer", TopPanel(HudLayout::kPlayerPanel, 0.0f), kBacking);
    Panel(engine, t, "BackLevel", TopPanel(HudLayout::kLevelPanel, 0.5f), kBacking);
    Panel(engine, t, "BackScore", TopPanel(HudLayout::kScorePanel, 1.0f), kBacking);

    hud.hp = Bar(engine, t, "HpBar", "HP", {{0.0f, 0.0f}, {110, 22}, {350, 30}}, kHpFill);
    hud.shield =
        Bar(engine, t, "ShieldBar", tr("hud.shield"), {{0.0f, 0.0f}, {110, 62}, {260, 24}}, kShieldFill);
    hud.hat = Bar(engine, t, "HatBar", tr("hud.hat"), {{0.0f, 0.0f}, {110, 96}, {260, 24}}, kHatFill);

    hud.level = Label(engine, t, "txtLevel", tr("level", 1), 34, {{0.5f, 0.0f}, {0, 16}, {280, 44}});
    hud.enemies = Bar(engine, t, "EnemyBar", "", {{0.5f, 0.0f}, {0, 64}, {240, 14}}, kEnemyFill);
    hud.enemies.value->setText("");  // the share of the level's enemies shows as the fill alone

    hud.score = Label(engine, t, "txtScore", tr("score", 0), 34, {{1.0f, 0.0f}, {-116, 20}, {270, 44}},
                      kTextLight, TextAnchor::MiddleRight);
    hud.score->gameObject().addComponent<BannerPop>(1.25f, 0.0f);
    hud.pause =
        TextButton(engine, t, "buPause", "II", TopPanel(HudLayout::kPauseButton, 1.0f), kButtonQuiet, 30);

    Text* headshot = Label(engine, t, "objHeadshot", tr("hud.headshot"), 72,
                           {{0.5f, 0.5f}, {0, -150}, {480, 100}}, kTextGold);
    headshot->gameObject().addComponent<BannerPop>(1.8f, 0.9f);
    // Hidden after its BannerPop is attached; activating the object later is what plays the pop.
    headshot->gameObject().setActive(false);
    hud.headshot = headshot->gameObject().ref();

    // Must stay in the order given for BattleHud::supports: the loop uses one index for the
    // returned slot, its offset and SupportLayout's slots and hints.
    const TheEnumManager::SUPPORT order[] = {
        TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
        TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield};
    auto* layout = root->addComponent<SupportLayout>();
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the x comes from SupportLayout; the y of -62 is fixed in SupportSlot.
        hud.supports[i] = SupportSlot(engine, t, order[i], SupportLayout::OffsetFor(i, false).x);
        GameObject& slot = hud.supports[i].button->gameObject();
        layout->slots[i] = slot.getComponent<RectTransform>();
        // Found by name, so renaming the label in SupportSlot would leave this hint unset without
        // any error.
        if (Transform* hint = slot.transform().find("KeyHint"))
            layout->hints[i] = hint->gameObject().getComponent<Text>();
    }
    return hud;
}
