#pragma once
// The coin board of the menu: shows the player's coins and opens the shop when tapped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
class Text;
}  // namespace nock

class GemBoard : public nock::Component {
  public:
    nock::Ref<nock::Button> buThis;
    nock::Ref<nock::Text> txtValue;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void CallShop();
    void HandleUpdateInfo();
};
