/*
 * Collects frames and arrow positions for each running shot. Begin opens a shot, Mark makes it
 * notable, and End or a failed lookup starts its tail; Capture closes it when the tail or
 * kMaxTicks runs out. Finish keeps only the latest notable clip.
 */
#include "game/battle/replay/ShotRecorder.h"

#include <algorithm>

void ShotRecorder::Begin(Key arrow) {
    // A parked arrow launched again: its earlier flight is over.
    for (Shot& shot : _shots)
        if (shot.arrow == arrow) Finish(shot);
    std::erase_if(_shots, [arrow](const Shot& s) { return s.arrow == arrow; });
    Shot shot;
    shot.arrow = arrow;
    _shots.push_back(std::move(shot));
}

void ShotRecorder::Mark(Key arrow) {
    for (Shot& shot : _shots)
        if (shot.arrow == arrow) shot.notable = true;
}

void ShotRecorder::End(Key arrow) {
    for (Shot& shot : _shots)
        if (shot.arrow == arrow) shot.flying = false;
}

bool ShotRecorder::IsRunning(Key arrow) const {
    return std::any_of(_shots.begin(), _shots.end(), [arrow](const Shot& s) { return s.arrow == arrow; });
}

void ShotRecorder::Capture(const ReplayFramePtr& frame, const Locate& where) {
    for (Shot& shot : _shots) {
        if (shot.flying) {
            if (std::optional<nock::Vec2> at = where(shot.arrow))
                shot.lastFocus = *at;
            else
                shot.flying = false;
        }
        // Shots in flight together share the same frame through the pointer.
        shot.clip.frames.push_back(frame);
        shot.clip.focus.push_back(shot.lastFocus);
        if (!shot.flying) --shot.tailLeft;
    }
    std::erase_if(_shots, [this](Shot& s) {
        const bool done = s.tailLeft <= 0 || static_cast<int>(s.clip.frames.size()) >= kMaxTicks;
        if (done) Finish(s);
        return done;
    });
}

void ShotRecorder::Finish(Shot& shot) {
    if (!shot.notable || shot.clip.frames.empty()) return;
    _last = std::move(shot.clip);
    ++_serial;
}

void ShotRecorder::Clear() {
    _shots.clear();
    // The serial is not reset, so a caller comparing it still sees the next clip as new.
    _last.reset();
}
