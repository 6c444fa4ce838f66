// Battle after battle in one process, the game with its own embedded server as a first run has
// it: memory stays flat once the first battles have warmed the caches up. The normal suite
// plays a few; NOCK_SOAK_BATTLES=1000 (scripts/long-tests.sh, under the sanitizers with leak
// checking) plays a thousand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/data/TheDataManager.h"
#include "tests/faults/HeadlessGame.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

constexpr int kDefaultBattles = 20;
constexpr int kWarmUpBattles = 5;  // the first battles build the pools, art and caches
constexpr int kWarmUpLong = 10;
constexpr long kGrowthBoundKiB = 8L * 1024;

int battlesAsked() {
    const char* env = std::getenv("NOCK_SOAK_BATTLES");
    return env ? std::max(kDefaultBattles, std::atoi(env)) : kDefaultBattles;
}

struct Sample {
    long rss = 0;   // KiB
    long heap = 0;  // KiB
};

TEST(Soak, MemoryStaysFlatBattleAfterBattle) {
    const int battles = battlesAsked();
    const int warmUp = battles > kDefaultBattles ? kWarmUpLong : kWarmUpBattles;
    TempDir dir;
    std::vector<Sample> samples;  // after each battle
    samples.reserve(static_cast<size_t>(battles));
    GameRunOptions o;
    o.dataDir = dir.path();
    o.battles = battles;
    o.afterBattle = [&](int played) {
        samples.push_back({residentKiB(), heapInUseKiB()});
        if (played % 100 == 0)
            std::printf("soak: battle %d, resident %ld KiB, heap %ld KiB\n", played, samples.back().rss,
                        samples.back().heap);
    };
    HeadlessGame game(o);
    // A battle takes well under a second headless; sanitizers make it a few.
    ASSERT_TRUE(game.play(30.0 + 10.0 * battles));
    ASSERT_EQ(static_cast<int>(samples.size()), battles);
    // Memory comes and goes within a battle (sounds made on a worker, the pools at a crowded
    // moment), so compare floors: the least after the warm-up and the least near the end. A
    // leak lifts every later sample, the floor with them.
    const size_t window = std::max<size_t>(3, (samples.size() - static_cast<size_t>(warmUp)) / 5);
    const auto floorOf = [&](size_t from) {
        Sample low = samples[from];
        for (size_t i = from; i < from + window; ++i) {
            low.rss = std::min(low.rss, samples[i].rss);
            low.heap = std::min(low.heap, samples[i].heap);
        }
        return low;
    };
    const Sample base = floorOf(static_cast<size_t>(warmUp));
    const Sample last = floorOf(samples.size() - window);
    Sample peak = base;
    for (const Sample& s : samples) {
        peak.rss = std::max(peak.rss, s.rss);
        peak.heap = std::max(peak.heap, s.heap);
    }
    std::printf(
        "soak: %d battles; least after battle %d: resident %ld KiB, heap %ld KiB; least in the last %zu: "
        "resident %ld KiB, heap %ld KiB; most: resident %ld KiB, heap %ld KiB\n",
        battles, warmUp, base.rss, base.heap, window, last.rss, last.heap, peak.rss, peak.heap);
    RecordProperty("rss_growth_kib", std::to_string(last.rss - base.rss));
    RecordProperty("heap_growth_kib", std::to_string(last.heap - base.heap));
    EXPECT_LT(last.heap - base.heap, kGrowthBoundKiB)
        << "the heap grew from battle " << warmUp << " to " << battles;
    // AddressSanitizer keeps freed blocks resident in its quarantine on purpose.
    if (!underAddressSanitizer()) {
        EXPECT_LT(last.rss - base.rss, kGrowthBoundKiB)
            << "memory grew from battle " << warmUp << " to " << battles;
    }
    EXPECT_TRUE(game.data() && game.data()->canSave) << "the run kept its server record";
}

}  // namespace
}  // namespace nock::testing
