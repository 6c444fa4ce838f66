#pragma once
// The popup canvas of the first scene: TheUiManager with one popup per POP_UP kind, in kind
// order. It survives scene loads; a second one (a later start-up) destroys itself.
namespace nock {
class Engine;
class GameObject;
}  // namespace nock

constexpr const char* kPopupCanvasName = "CanvasPopup";

nock::GameObject* CreatePopupCanvas(nock::Engine& engine);
