#pragma once
// The menu's statistics tab: the totals, a line per weapon used, the best scores, and a small
// chart of the accuracy of the last battles (one bar per battle, oldest on the left).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/StatsRecord.h"

namespace nock {
class Image;
class Text;
}  // namespace nock

class StatisticsPanel : public nock::Component {
  public:
    static constexpr float kChartHeight = 150.0f;  // reference pixels of a 100 % bar

    nock::Ref<nock::Text> txtTotals;
    nock::Ref<nock::Text> txtWeapons;
    nock::Ref<nock::Text> txtBest;
    nock::Ref<nock::Text> txtChartNote;
    std::vector<nock::Ref<nock::Image>> imaBars;  // StatsRecord::kRecentBattles of them

    void onEnable() override;
    void update() override;

    // The texts for a record, for the panel and its tests.
    static std::string TotalsText(const StatsRecord& r);
    static std::string WeaponsText(const StatsRecord& r);
    static std::string BestText(const StatsRecord& r);

  private:
    void Refresh();
    std::uint64_t _shownVersion = UINT64_MAX;
};
