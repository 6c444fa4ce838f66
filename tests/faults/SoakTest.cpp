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
constexpr long kGrowthBoundKiB = 8 * 1024;

int battlesAsked() {
    const char* env = std::getenv("NOCK_SOAK_BATTLES");
    return env ? std::max(kDefaultBattles, std::atoi(env)) : kDefaultBattles;
}

TEST(Soak, MemoryStaysFlatBattleAfterBattle) {
    const int battles = battlesAsked();
    const int warmUp = battles > kDefaultBattles ? kWarmUpLong : kWarmUpBattles;
    TempDir dir;
    std::vector<long> rss;  // after each battle, in KiB
    rss.reserve(static_cast<size_t>(battles));
    GameRunOptions o;
    o.dataDir = dir.path();
    o.battles = battles;
    o.afterBattle = [&](int) { rss.push_back(residentKiB()); };
    HeadlessGame game(o);
    // A battle takes well under a second headless; sanitizers make it a few.
    ASSERT_TRUE(game.play(30.0 + 10.0 * battles));
    ASSERT_EQ(static_cast<int>(rss.size()), battles);
    const long base = rss[static_cast<size_t>(warmUp - 1)];
    long peak = base;
    for (size_t i = static_cast<size_t>(warmUp); i < rss.size(); ++i) peak = std::max(peak, rss[i]);
    std::printf(
        "soak: %d battles, resident %ld KiB after battle %d, %ld KiB at most after it, %ld KiB at the end\n",
        battles, base, warmUp, peak, rss.back());
    RecordProperty("rss_after_warm_up_kib", std::to_string(base));
    RecordProperty("rss_peak_kib", std::to_string(peak));
    EXPECT_LT(peak - base, kGrowthBoundKiB) << "memory grew from battle " << warmUp << " to " << battles;
    EXPECT_TRUE(game.data() && game.data()->canSave) << "the run kept its server record";
}

}  // namespace
}  // namespace nock::testing
