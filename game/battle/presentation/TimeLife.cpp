#include "game/battle/presentation/TimeLife.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void TimeLife::awake() {
    _wait = nock::WaitForSeconds{fTimelife};
    // Taken once: the time scale of the moment the effect was made.
    _waitScale = nock::WaitForSeconds{fTimelife * time().timeScale()};
}

void TimeLife::onEnable() {
    startCoroutine(IeLife());
}

nock::Routine TimeLife::IeLife() {
    co_await (bUnscaleTime ? _waitScale : _wait);
    if (eActive == ACTIVE::ACTIVE) {
        gameObject().setActive(false);
    } else {
        engine().destroy(&gameObject());
    }
}
