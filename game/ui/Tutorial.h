#pragma once
// The tutorial card: how to aim and shoot. Opened on the first level and from the pause dialog.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class Tutorial : public nock::Component {
  public:
    nock::Ref<nock::Button> buClose;

    void awake() override;
    void SetButton(nock::Button* button);
};
