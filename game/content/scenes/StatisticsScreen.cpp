/*
 * Builds the statistics tab as a tree of widgets under the menu canvas and hands the changing ones
 * to the StatisticsPanel component. Fixed captions get their translated text here, while the
 * totals, weapons, best and note labels start empty and the bars start as 4 px stubs. The panel
 * component is added before the widgets, because its fields are filled in as they are made. Later
 * children lie over earlier ones, so backgrounds come first.
 */
#include "game/content/scenes/StatisticsScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/StatsRecord.h"
#include "game/data/Texts.h"
#include "game/ui/StatisticsPanel.h"

using namespace nock;
using namespace ui_build;

namespace {
constexpr Color kBack{0.10f, 0.08f, 0.06f, 0.95f};
constexpr Color kChartBack{0.03f, 0.03f, 0.03f, 0.6f};
constexpr Color kGuide{1.0f, 1.0f, 1.0f, 0.18f};
// A bar is 46 px wide in a 62 px step, which leaves a 16 px gap to the next one.
constexpr float kBarWidth = 46.0f;
constexpr float kBarStep = 62.0f;
}  // namespace

GameObject* BuildStatisticsPanel(Engine& engine, Transform& canvas) {
    GameObject* area = Node(engine, canvas, "StatisticsPanel", {{0.0f, 0.0f}, {22, 96}, {1236, 530}});
    Stretched(engine, area->transform(), "Back")->addComponent<Image>(kBack);
    Transform& t = area->transform();
    auto* panel = area->addComponent<StatisticsPanel>();

    Label(engine, t, "txtTitle", tr("stats.title"), 32, {{0.0f, 0.0f}, {24, 10}, {200, 46}}, kTextGold,
          TextAnchor::MiddleLeft);
    panel->txtTotals = Label(engine, t, "txtTotals", "", 25, {{0.0f, 0.0f}, {24, 58}, {1190, 76}}, kTextLight,
                             TextAnchor::UpperLeft);
    Label(engine, t, "txtWeaponsTitle", tr("stats.weapons"), 24, {{0.0f, 0.0f}, {24, 140}, {300, 34}},
          kTextGold, TextAnchor::MiddleLeft);
    panel->txtWeapons = Label(engine, t, "txtWeapons", "", 20, {{0.0f, 0.0f}, {24, 176}, {700, 150}},
                              kTextLight, TextAnchor::UpperLeft);
    Label(engine, t, "txtBestTitle", tr("stats.best"), 24, {{0.0f, 0.0f}, {780, 140}, {300, 34}}, kTextGold,
          TextAnchor::MiddleLeft);
    panel->txtBest = Label(engine, t, "txtBest", "", 20, {{0.0f, 0.0f}, {780, 176}, {430, 150}}, kTextLight,
                           TextAnchor::UpperLeft);

    // The chart: one bar per recent battle on a baseline, with a guide at 50 % and 100 %.
    const float chartWidth = kBarStep * static_cast<float>(StatsRecord::kRecentBattles) + 24.0f;
    // The chart's pieces are anchored to the bottom-left corner, so negative y offsets go up. The
    // backing starts 10 px below the bars' baseline of -26 and is 20 px taller than the chart.
    Panel(engine, t, "ChartBack", {{0.0f, 1.0f}, {24, -16}, {chartWidth, StatisticsPanel::kChartHeight + 20}},
          kChartBack)
        ->setRaycastTarget(false);
    // Measured from the same -26 as the bars: level 0.5 puts the line half of kChartHeight above
    // the baseline. Change both offsets together.
    for (float level : {0.5f, 1.0f})
        Panel(engine, t, "Guide",
              {{0.0f, 1.0f}, {24, -26 - level * StatisticsPanel::kChartHeight}, {chartWidth, 2}}, kGuide)
            ->setRaycastTarget(false);
    for (std::size_t i = 0; i < StatsRecord::kRecentBattles; ++i) {
        Image* bar = Panel(engine, t, "Bar" + std::to_string(i),
                           {{0.0f, 1.0f}, {36 + kBarStep * static_cast<float>(i), -26}, {kBarWidth, 4}},
                           Color{0.36f, 0.72f, 0.30f, 1});
        bar->setRaycastTarget(false);
        // Pushed from left to right, so the index in imaBars is also the bar's place in the chart.
        panel->imaBars.emplace_back(bar);
    }
    // The backing ends at 24 + chartWidth, so this x leaves a 6 px gap beside it.
    Label(engine, t, "txtChart100", "100%", 18,
          {{0.0f, 1.0f}, {chartWidth + 30, -16 - StatisticsPanel::kChartHeight}, {80, 24}}, kTextLight,
          TextAnchor::MiddleLeft);
    Label(engine, t, "txtChart50", "50%", 18,
          {{0.0f, 1.0f}, {chartWidth + 30, -16 - 0.5f * StatisticsPanel::kChartHeight}, {80, 24}}, kTextLight,
          TextAnchor::MiddleLeft);
    panel->txtChartNote = Label(engine, t, "txtChartNote", "", 22,
                                {{0.0f, 1.0f}, {24, -StatisticsPanel::kChartHeight - 40}, {chartWidth, 32}},
                                kTextGold, TextAnchor::MiddleLeft);
    return area;
}
