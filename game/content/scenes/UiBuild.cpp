/*
 * Builds the screens' widgets from a few shared steps: Node makes an object with a placed
 * rectangle, Stretched makes one that fills its parent, and the other builders add images, texts
 * or buttons to those. PopupFrame combines them into a popup's standard body. The builders return
 * plain pointers or references to objects created through the engine under the given parent.
 */
#include "game/content/scenes/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupDim.h"

using namespace nock;

namespace ui_build {

GameObject* Node(Engine& engine, Transform& parent, const std::string& name, const Place& place) {
    GameObject* obj = engine.createObject(name, &parent);
    obj->addComponent<RectTransform>(place.anchor, place.offset, place.size);
    return obj;
}

GameObject* Stretched(Engine& engine, Transform& parent, const std::string& name) {
    GameObject* obj = engine.createObject(name, &parent);
    obj->addComponent<RectTransform>()->stretch();
    return obj;
}

Image* Panel(Engine& engine, Transform& parent, const std::string& name, const Place& place, Color color) {
    return Node(engine, parent, name, place)->addComponent<Image>(color);
}

Text* Label(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
            float fontSize, const Place& place, Color color, TextAnchor alignment) {
    return Node(engine, parent, name, place)->addComponent<Text>(text, fontSize, color, alignment);
}

// The Image and the Button sit on the same object, and the caption is a stretched child, so it
// follows the button's size. The caption is always kTextLight; `color` tints the background.
Button* TextButton(Engine& engine, Transform& parent, const std::string& name, const std::string& label,
                   const Place& place, Color color, float fontSize) {
    GameObject* obj = Node(engine, parent, name, place);
    obj->addComponent<Image>(color);
    auto* button = obj->addComponent<Button>();
    GameObject* text = Stretched(engine, obj->transform(), "Text");
    text->addComponent<Text>(label, fontSize, kTextLight);
    return button;
}

// Adds the popup's own RectTransform, so pass an object that has none yet. The dimmer, the edge
// and the panel are siblings created from back to front.
Transform& PopupFrame(Engine& engine, GameObject& popup, const std::string& title, Vec2 panelSize) {
    popup.addComponent<RectTransform>()->stretch();
    GameObject* dim = Stretched(engine, popup.transform(), "Dim");
    auto* dimmer = dim->addComponent<PopupDim>();
    // PopupDim needs the image it controls, so the pointer is set as soon as the image exists.
    dimmer->imaDim = dim->addComponent<Image>(kDim);
    // 8 px larger than the panel around the same centre, which shows as a 4 px border on each
    // side.
    Panel(engine, popup.transform(), "Frame", {{0.5f, 0.5f}, {}, panelSize + Vec2{8, 8}}, kPanelEdge);
    Image* panel = Panel(engine, popup.transform(), "Panel", {{0.5f, 0.5f}, {}, panelSize}, kPanel);
    Transform& body = panel->gameObject().transform();
    Label(engine, body, "Title", title, 46.0f, {{0.5f, 0.0f}, {0, 50}, {panelSize.x - 40, 70}}, kTextGold);
    return body;
}

}  // namespace ui_build
