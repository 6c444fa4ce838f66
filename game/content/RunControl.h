#pragma once
// Ends a run after a set amount of game time (--quit-after). Lives across scene loads.
#include "engine/core/Component.h"

class RunControl : public nock::Component {
public:
    explicit RunControl(double quitAfterSeconds) : quitAfter_(quitAfterSeconds) {}
    void update() override;

private:
    double quitAfter_;
};

