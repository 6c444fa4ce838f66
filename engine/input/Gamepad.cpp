/*
 * Folds one tick's events into the state of the pad being read, the front of pads_; button and
 * axis events from other pads are dropped. Pressed and plug flags last until the next apply(),
 * while held buttons and axes carry over, so apply() must run even on a tick without events.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace nock {

float PadState::axis(PadAxis a) const {
    const float v = rawAxis(a);
    const float m = std::abs(v);
    if (m <= kDeadZone) return 0.0f;
    // Rescaling avoids a jump at the edge of the dead zone: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    const float scaled = std::min(1.0f, (m - kDeadZone) / (1.0f - kDeadZone));
    return v < 0.0f ? -scaled : scaled;
}

void PadState::clearState() {
    held_.fill(false);
    pressed_.fill(false);
    axes_.fill(0.0f);
}

void PadState::apply(const std::vector<PadEvent>& events) {
    pressed_.fill(false);
    plugged_ = unplugged_ = false;
    for (const PadEvent& e : events) {
        // Worked out anew for each event, since an earlier one may have changed the front pad.
        const bool active = connected() && e.pad == pads_.front();
        switch (e.type) {
            case PadEvent::Type::Connected:
                if (std::find(pads_.begin(), pads_.end(), e.pad) == pads_.end()) {
                    pads_.push_back(e.pad);
                    plugged_ = true;
                }
                break;
            case PadEvent::Type::Disconnected: {
                auto at = std::find(pads_.begin(), pads_.end(), e.pad);
                if (at == pads_.end()) break;
                pads_.erase(at);
                unplugged_ = true;
                // The pad that took over starts from rest: nothing it did before counts.
                if (active) clearState();
                break;
            }
            case PadEvent::Type::Button:
                if (!active || e.button == PadButton::Count) break;
                // Only a change from released counts as a press; a release later in the same tick
                // leaves pressed_ set, so a quick tap still registers.
                if (e.pressed && !held_[index(e.button)]) pressed_[index(e.button)] = true;
                held_[index(e.button)] = e.pressed;
                break;
            case PadEvent::Type::Axis:
                if (!active || e.axis == PadAxis::Count) break;
                // A NaN from a broken driver reads as rest.
                axes_[static_cast<std::size_t>(e.axis)] =
                    std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
                break;
        }
    }
}

}  // namespace nock
