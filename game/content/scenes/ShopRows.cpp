/*
 * Builds the two sorts of shop card. ItemRow returns a template that builds a weapon, shield, hat
 * or outfit card each time it is instantiated, while SupportRow builds a support card at once
 * under a given parent. Both register the menu art first, create the pictures, texts and buttons,
 * and store them in the fields of a ShopTrack or ShopTrackSupport component. The texts mostly
 * start empty and the icons without a sprite, so the component has to fill them in. Order of
 * creation matters, as later children lie over earlier ones.
 */
#include "game/content/scenes/ShopRows.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/art/MenuArt.h"
#include "game/data/Texts.h"
#include "game/ui/ShopTrackArmor.h"
#include "game/ui/ShopTrackHat.h"
#include "game/ui/ShopTrackShield.h"
#include "game/ui/ShopTrackSupport.h"
#include "game/ui/ShopTrackWeapon.h"
#include "game/ui/SpinningImage.h"

using namespace nock;
using namespace ui_build;
using KIND = TheEnumManager::KIND_OF_ITEM;

namespace shop_rows {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.35f};
// Opaque: the stat line and the price under the buttons would read through any see-through shade.
constexpr Color kFrameBack{0.09f, 0.07f, 0.05f, 1.0f};
constexpr Color kRemove{0.62f, 0.22f, 0.18f, 0.0f};  // invisible: the price strip shows "卸下"
constexpr Color kBuyPlate{0.42f, 0.30f, 0.18f, 1.0f};
constexpr Color kLevelRed{1.0f, 0.45f, 0.35f, 1.0f};
// Card layout, in the card's pixels: the stat line's top (the price strip starts at 118) and the
// spinning highlight's size, centred on the picture.
constexpr float kStatTop = 94.0f;
constexpr float kRaySize = 116.0f;

// Looks the picture up by name among the engine's resources, so registerMenuArt must have run
// before the first call.
Sprite Art(Engine& engine, const char* name) {
    return engine.resources().find<const VectorArt>(name);
}

// Shields and hats share the defence caption, while outfits show health and weapons damage. A kind
// without a case gets an empty caption.
std::string StatCaption(KIND kind) {
    switch (kind) {
        case KIND::weapon:
            return tr("stat.damage");
        case KIND::shield:
        case KIND::hat:
            return tr("shop.defense");
        case KIND::outfit:
            return tr("stat.hp");
    }
    return "";
}

// The confirmation panel over the card: buy or back.
void BuyingFrame(Engine& engine, Transform& card, ShopTrack& row) {
    GameObject* frame = Stretched(engine, card, "objBuyingFrame");
    frame->addComponent<Image>(kFrameBack);
    Label(engine, frame->transform(), "txtAsk", tr("shop.ask"), 24, {{0.5f, 0.0f}, {0, 24}, {140, 34}},
          kTextGold);
    row.buBuy = TextButton(engine, frame->transform(), "buBuy", tr("shop.buy"),
                           {{0.5f, 0.0f}, {0, 70}, {116, 42}}, kButton, 24);
    row.buBack = TextButton(engine, frame->transform(), "buBack", tr("common.back"),
                            {{0.5f, 0.0f}, {0, 120}, {116, 34}}, kButtonQuiet, 20);
    row.objBuyingFrame = frame->ref();
    // The card opens without the question; the frame is reached later through the reference stored
    // above.
    frame->setActive(false);
}

// Adds the component class that matches the kind and returns it as the common base, so the caller
// can fill the shared fields without knowing the class. BuildItemRow uses the result straight
// away, so a new kind needs its own case here.
ShopTrack* AddTrack(GameObject& root, KIND kind) {
    switch (kind) {
        case KIND::weapon:
            return root.addComponent<ShopTrackWeapon>();
        case KIND::shield:
            return root.addComponent<ShopTrackShield>();
        case KIND::hat:
            return root.addComponent<ShopTrackHat>();
        case KIND::outfit:
            return root.addComponent<ShopTrackArmor>();
    }
    return nullptr;
}

// Name, bonus and take-off button of the rows that have them.
void WearableParts(ShopTrack& row, Text* name, Text* bonus, Button* remove) {
    // The name, bonus and remove fields belong to the separate classes and not to ShopTrack, hence
    // the casts. The bonus text goes to a differently named field in each class.
    if (auto* t = dynamic_cast<ShopTrackShield*>(&row))
        t->txtName = name, t->txtArmorHpExtral = bonus, t->buRemove = remove;
    if (auto* t = dynamic_cast<ShopTrackHat*>(&row))
        t->txtName = name, t->txtHpExtral = bonus, t->buRemove = remove;
    if (auto* t = dynamic_cast<ShopTrackArmor*>(&row))
        t->txtName = name, t->txtDamageExtral = bonus, t->buRemove = remove;
}

void BuildItemRow(GameObject& root, KIND kind) {
    Engine& engine = root.engine();
    art::registerMenuArt(engine.resources());
    root.addComponent<RectTransform>(Vec2{0, 0}, Vec2{}, kItemCard);
    auto* track = root.addComponent<Image>(kWhite, Art(engine, art::kTrackBlue));
    // The button sits on the root, so the whole card is the choose button; the pictures on it
    // switch off their raycast target to let presses through.
    root.addComponent<Button>();
    Transform& card = root.transform();
    ShopTrack* row = AddTrack(root, kind);
    row->imaTrack = track;
    row->buChoose = root.getComponent<Button>();
    row->spriTrackBlue = Art(engine, art::kTrackBlue);
    row->sprTrackYellow = Art(engine, art::kTrackYellow);

    // Top to bottom: the name (not for bows), the picture, the stat line, the price; none of
    // them reaches into the next.
    const bool wearable = kind != KIND::weapon;
    // Wearables need room for the name, so their picture starts lower and is smaller: 94 - 2 - 28
    // = 64 high with its middle at 60. A weapon's picture is 94 - 2 - 18 = 74 high with its middle
    // at 55.
    const float iconTop = wearable ? 28.0f : 18.0f;
    const float iconSize = kStatTop - 2.0f - iconTop;
    const float iconMiddle = iconTop + iconSize / 2.0f;

    // The place takes the top edge, so half the size is taken off the middle: 60 - 58 = 2 for a
    // wearable. It is made before the icon and so turns behind it.
    GameObject* ray =
        Node(engine, card, "objRay", {{0.5f, 0.0f}, {0, iconMiddle - kRaySize / 2.0f}, {kRaySize, kRaySize}});
    ray->addComponent<SpinningImage>(Art(engine, art::kRay));
    row->objRay = ray->ref();
    ray->setActive(false);

    // A little left of the middle: the lock's padlock takes the top-right corner.
    Text* name =
        wearable ? Label(engine, card, "txtName", "", 18, {{0.5f, 0.0f}, {-8, 4}, {104, 24}}) : nullptr;
    auto* icon = Node(engine, card, "imaIcon", {{0.5f, 0.0f}, {0, iconTop}, {iconSize, iconSize}})
                     ->addComponent<Image>(kWhite);
    // The box is square but the art may not be; this keeps a long bow from being stretched.
    icon->setPreserveAspect(true);
    icon->setRaycastTarget(false);
    row->imaIcon = icon;

    Panel(engine, card, "Stats", {{0.5f, 0.0f}, {0, kStatTop}, {138, 22}}, kShade)->setRaycastTarget(false);
    Label(engine, card, "txtCaption", StatCaption(kind), 16, {{0.0f, 0.0f}, {10, kStatTop}, {40, 22}},
          kTextLight, TextAnchor::MiddleLeft);
    row->txtValue = Label(engine, card, "txtValue", "0", 18, {{0.0f, 0.0f}, {46, kStatTop}, {50, 22}},
                          kTextGold, TextAnchor::MiddleLeft);
    Text* bonus = wearable ? Label(engine, card, "txtBonus", "", 16, {{1.0f, 0.0f}, {-8, kStatTop}, {56, 22}},
                                   Color{0.6f, 1.0f, 0.6f, 1}, TextAnchor::MiddleRight)
                           : nullptr;
    Panel(engine, card, "PriceStrip", {{0.5f, 1.0f}, {0, -6}, {130, 26}}, kShade)->setRaycastTarget(false);
    row->txtPrice = Label(engine, card, "txtPrice", "", 20, {{0.5f, 1.0f}, {0, -6}, {130, 26}}, kTextGold);

    auto* lock =
        Node(engine, card, "imaLock", {{0.5f, 0.0f}, {0, 6}, {140, 100}})->addComponent<Image>(kWhite);
    lock->setSprite(Art(engine, art::kLockOverlay));
    // The overlay covers much of the card, so it must not catch the presses meant for the button
    // beneath.
    lock->setRaycastTarget(false);
    row->imaLock = lock;
    row->txtRequestLevel = Label(engine, card, "txtRequestLevel", "", 18,
                                 {{0.5f, 0.0f}, {0, kStatTop - 24.0f}, {140, 22}}, kLevelRed);

    Button* remove = nullptr;
    if (wearable) {
        // Has the same place and size as the price strip and is made after it, so while shown it
        // takes the presses there. It starts hidden, leaving the strip to the price.
        GameObject* strip = Node(engine, card, "buRemove", {{0.5f, 1.0f}, {0, -6}, {130, 26}});
        strip->addComponent<Image>(kRemove);
        remove = strip->addComponent<Button>();
        strip->setActive(false);
    }
    WearableParts(*row, name, bonus, remove);
    // Built last so that the question covers everything else on the card, the remove strip
    // included.
    BuyingFrame(engine, card, *row);
}

}  // namespace

// Nothing is built yet: the kind is captured by value, so the builder still has it after this call
// returns. The kind is also part of the name, so the templates of different kinds can be told
// apart.
Template ItemRow(KIND kind) {
    return Template{"ShopTrack_" + std::string(toString(kind)),
                    [kind](GameObject& root) { BuildItemRow(root, kind); }};
}

// Widths follow the given place, but the picture keeps its size of 96 and the heights are fixed.
// Unlike an item card, the root has no button of its own; buying goes through the plate at the
// bottom.
ShopTrackSupport* SupportRow(Engine& engine, Transform& parent, TheEnumManager::SUPPORT kind,
                             const Place& place) {
    art::registerMenuArt(engine.resources());
    GameObject* root = Node(engine, parent, "ShopTrackSupport_" + std::string(toString(kind)), place);
    root->addComponent<Image>(kWhite, Art(engine, art::kSupportCard));
    auto* row = root->addComponent<ShopTrackSupport>();
    row->eSupport = kind;
    Transform& card = root->transform();
    const float w = place.size.x;
    row->txtName = Label(engine, card, "txtName", "", 26, {{0.5f, 0.0f}, {0, 26}, {w - 20, 34}}, kTextGold);
    auto* icon =
        Node(engine, card, "imaIcon", {{0.5f, 0.0f}, {0, 100}, {96, 96}})->addComponent<Image>(kWhite);
    icon->setPreserveAspect(true);
    row->imaIcon = icon;
    row->txtValue = Label(engine, card, "txtValue", "0+1", 24, {{1.0f, 0.0f}, {-18, 140}, {64, 30}});
    // Below the picture (which ends at 196) and above the price plate: room for three lines.
    Text* content = Label(engine, card, "txtContent", "", 18, {{0.5f, 0.0f}, {0, 204}, {w - 28, 80}});
    // Wrapping lets the description use the full 80 of height. In a card 370 high the text ends at
    // 284 and the plate starts at 370 - 24 - 50 = 296.
    content->setWrap(true);
    row->txtContent = content;
    // A pale plate, so the price reads in white and in red alike.
    Button* buy =
        TextButton(engine, card, "buBuy", "", {{0.5f, 1.0f}, {0, -24}, {w - 60, 50}}, kBuyPlate, 28);
    auto* coin = Node(engine, buy->gameObject().transform(), "imaCoin", {{0.0f, 0.5f}, {24, 0}, {30, 30}})
                     ->addComponent<Image>(kWhite, Art(engine, art::kCoin));
    // The coin is a child lying on the plate; without this it could catch a press meant for the
    // buy button.
    coin->setRaycastTarget(false);
    // The price is the button's own label, created empty above, so there is no separate text
    // object for it.
    row->txtPrive = buy->label();
    row->buBuy = buy;
    return row;
}

}  // namespace shop_rows
