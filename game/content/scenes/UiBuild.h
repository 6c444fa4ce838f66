#pragma once
// Small builders for the screens' widgets, in the canvas's 1280x720 reference pixels (origin
// top-left, y down). Each makes one object under `parent` and returns its main component.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace nock {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace nock

namespace ui_build {

struct Place {
    nock::Vec2 anchor{0.5f, 0.5f};
    nock::Vec2 offset{};
    nock::Vec2 size{100, 100};
};

// The game's UI colours.
inline constexpr nock::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr nock::Color kPanel{0.16f, 0.13f, 0.10f, 0.94f};
inline constexpr nock::Color kPanelEdge{0.85f, 0.66f, 0.30f, 1.0f};
inline constexpr nock::Color kButton{0.30f, 0.55f, 0.24f, 1.0f};
inline constexpr nock::Color kButtonQuiet{0.42f, 0.36f, 0.30f, 1.0f};
inline constexpr nock::Color kTextLight{0.98f, 0.95f, 0.88f, 1.0f};
inline constexpr nock::Color kTextGold{1.0f, 0.84f, 0.35f, 1.0f};

// The panel of the full pages (account transfer, more settings).
inline constexpr nock::Vec2 kPanelSize{1080, 684};

nock::GameObject* Node(nock::Engine& engine, nock::Transform& parent, const std::string& name,
                       const Place& place);
// Fills the parent.
nock::GameObject* Stretched(nock::Engine& engine, nock::Transform& parent, const std::string& name);
nock::Image* Panel(nock::Engine& engine, nock::Transform& parent, const std::string& name, const Place& place,
                   nock::Color color);
nock::Text* Label(nock::Engine& engine, nock::Transform& parent, const std::string& name,
                  const std::string& text, float fontSize, const Place& place, nock::Color color = kTextLight,
                  nock::TextAnchor alignment = nock::TextAnchor::MiddleCenter);
nock::Button* TextButton(nock::Engine& engine, nock::Transform& parent, const std::string& name,
                         const std::string& label, const Place& place, nock::Color color = kButton,
                         float fontSize = 30.0f);

// A popup body: a dimmer over the whole screen that takes every press, and a framed panel with
// a title; under another popup only the dimmer draws. Returns the panel, to which the popup's
// widgets are added.
nock::Transform& PopupFrame(nock::Engine& engine, nock::GameObject& popup, const std::string& title,
                            nock::Vec2 panelSize);

}  // namespace ui_build
