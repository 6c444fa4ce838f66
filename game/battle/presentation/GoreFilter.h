#pragma once
// The reduced-gore switch on a blood effect: with it on, the effect shows nothing (no splash, no
// drops); its timer and its pool run on as ever.
#include "engine/core/Component.h"

class GoreFilter : public nock::Component {
  public:
    void onEnable() override;
};
