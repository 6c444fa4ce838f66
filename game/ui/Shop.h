#pragma once
// The shop popup (kind `shop`): the support rows and a close button. The item rows live on the
// menu's weapon and outfit tabs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class Shop : public nock::Component {
  public:
    nock::Ref<nock::Button> buClose;

    void start() override;
    void SetButton(nock::Button* button);
};
