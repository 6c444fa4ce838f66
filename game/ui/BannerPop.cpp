/*
 * Runs the pop as one coroutine started on every enable.
 */
#include "game/ui/BannerPop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void BannerPop::onEnable() {
    startCoroutine(IePop());
}

nock::Routine BannerPop::IePop() {
    nock::Transform& t = transform();
    const double begin = time().realtimeAsDouble();
    for (;;) {
        // Capped at 1, so a late frame cannot overshoot the final size: from a start scale of 1.5,
        // half of kSettleSeconds gives 1.25.
        const float k =
            std::min(1.0f, static_cast<float>(time().realtimeAsDouble() - begin) / kSettleSeconds);
        const float s = fStartScale + (1.0f - fStartScale) * k;
        t.setLocalScale({s, s});
        if (k >= 1.0f) break;
        co_await nock::NextFrame{};
    }
    if (fLife <= 0.0f) co_return;
    co_await nock::WaitForSecondsRealtime{fLife};
    gameObject().setActive(false);
}
