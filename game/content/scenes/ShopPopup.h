#pragma once
// The shop popup's content: the four support rows, the close and the free-coin buttons.
namespace nock {
class Engine;
class GameObject;
}  // namespace nock

void BuildShopPopup(nock::Engine& engine, nock::GameObject& popup);
