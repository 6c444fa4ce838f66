#pragma once
// The one seedable generator of a run; the mapping to ranges is our own, so a seed gives the
// same numbers on every platform.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace nock {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { this->seed(seed); }

    void seed(std::uint64_t s) { gen_.seed(s); }
    int range(int minInclusive, int maxExclusive);        // [a, b); a when b <= a
    float range(float minInclusive, float maxInclusive);  // [a, b]
    float value();                                        // [0, 1]
    Vec2 insideUnitCircle();                              // uniform over the disc
    std::uint64_t nextU64() { return gen_(); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace nock
