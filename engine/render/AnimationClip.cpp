/*
 * Turns play time into property values: track() sorts the keys once, which sample() relies on for
 * its binary search.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace nock {

float AnimationTrack::sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns guarantee a key on both sides of t. Keys (0, 10) and (2, 30) at t = 0.5
    // give f = 0.25 and the value 15.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * f;
}

AnimationClip& AnimationClip::track(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

float AnimationClip::wrap(float t) const {
    if (length_ <= 0.0f) return 0.0f;
    if (!loop_) return std::clamp(t, 0.0f, length_);
    // fmod keeps the sign: with length 2, t = -0.5 stays -0.5 and becomes 1.5.
    float w = std::fmod(t, length_);
    return w < 0 ? w + length_ : w;
}

}  // namespace nock
