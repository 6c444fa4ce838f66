/*
 * Maps raw 64-bit draws to ranges. All calls share one sequence, so an added or moved call can
 * change every later number.
 */
#include "engine/core/Random.h"

namespace nock {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first: INT_MIN to INT_MAX spans 4294967295, too much for an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = gen_();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both ends can come up.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(gen_() >> 40) / static_cast<double>(kSteps));
}

float Random::range(float minInclusive, float maxInclusive) {
    float t = value();
    // Returned directly, because the formula below could round to just beside maxInclusive.
    if (t >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        float x = range(-1.0f, 1.0f);
        float y = range(-1.0f, 1.0f);
        // Points in the square's corners are drawn again; about 79% pass.
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace nock
