#pragma once
// The shop popup's content: the four support rows and the close button.
namespace nock {
class Engine;
class GameObject;
}  // namespace nock

void BuildShopPopup(nock::Engine& engine, nock::GameObject& popup);
