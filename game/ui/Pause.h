#pragma once
// The battle's pause dialog. The battle stands still while it is open (any popup stops game time).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
}

class Pause : public nock::Component {
  public:
    nock::Ref<nock::Button> buBack, buMenu, buSetting, buReplay, buTutorial;

    void awake() override;
    void onEnable() override;
    void SetButton(nock::Button* button);
};
