// The generator's ranges and repeatability.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "tests/common/CaseName.h"

namespace nock::test {
namespace {

struct IntRange {
    int a, b;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntRange.
void PrintTo(const IntRange& r, std::ostream* os) {
    *os << "from " << r.a << " to " << r.b;
}

class IntRangeTable : public ::testing::TestWithParam<IntRange> {};

TEST_P(IntRangeTable, StaysHalfOpenAndReachesEveryValue) {
    auto [a, b] = GetParam();
    // A fixed seed makes a failure repeat on the next run.
    Random rng(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = rng.range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which overflows int.
    const long long span = static_cast<long long>(b) - a;
    // Only a small span can be filled by 4000 draws. From 1 to 9 there are 8 values, so about 500
    // draws each.
    if (span <= 20) {
        EXPECT_EQ(static_cast<long long>(seen.size()), span);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTable,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 4}, IntRange{1, 9},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{-5, -4}),
                         PrintedCaseName{});

TEST(Random, EmptyIntRangeGivesItsStart) {
    Random rng(1);
    EXPECT_EQ(rng.range(5, 5), 5);
    // A reversed range counts as empty too.
    EXPECT_EQ(rng.range(5, 2), 5);
}

TEST(Random, FloatRangeIsClosedAndCoversItsSpan) {
    Random rng(3);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // 20000 draws over a width of 5 put about 40 in each outer 0.01, so missing an end is very
    // unlikely.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(rng.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, InsideUnitCircleFillsTheDisc) {
    Random rng(11);
    int quadrants[4] = {};
    int outerRing = 0;
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        Vec2 p = rng.insideUnitCircle();
        ASSERT_LE(p.sqrLength(), 1.0f + 1e-6f);
        // The comparisons add up to an index: x = -0.5, y = 0.5 gives 0 + 2 = 2.
        quadrants[(p.x >= 0) + 2 * (p.y >= 0)]++;
        // 0.25 is half the radius, squared.
        if (p.sqrLength() > 0.25f) ++outerRing;
    }
    // About 2000 points per quadrant, give or take 400.
    for (int q : quadrants) EXPECT_NEAR(q, n / 4, n / 20);
    // Uniform over the area: three quarters lie beyond half the radius.
    EXPECT_NEAR(outerRing, n * 3 / 4, n / 20);
}

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(42), b(42), c(43);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.range(0.0f, 1.0f) + static_cast<float>(a.range(0, 100)));
        sb.push_back(b.range(0.0f, 1.0f) + static_cast<float>(b.range(0, 100)));
        sc.push_back(c.range(0.0f, 1.0f) + static_cast<float>(c.range(0, 100)));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Reseeding must drop all progress: the next draws equal the first entry, not the 51st.
    a.seed(42);
    EXPECT_EQ(a.range(0.0f, 1.0f) + static_cast<float>(a.range(0, 100)), sa[0]);
}

}  // namespace
}  // namespace nock::test
