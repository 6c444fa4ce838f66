/*
 * Turns the stats keeper's record into the text blocks and bar chart of the statistics panel. The
 * three text builders work only from the record passed to them, while Refresh fetches it and fills
 * the labels and bars. Refresh also notes the keeper's version, and update compares that number
 * each frame, so texts are rebuilt only after a change.
 */
#include "game/ui/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/StatsKeeper.h"
#include "game/data/Texts.h"

namespace {

// Rounds to the nearest whole percent: a share of 0.456 becomes "46%".
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + "%";
}

std::string Metres(float units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(units));
    return tr("stats.metres", buf);
}

constexpr std::size_t kWeaponLines = 5;
constexpr std::size_t kBestLines = 6;

}  // namespace

std::string StatisticsPanel::TotalsText(const StatsRecord& r) {
    const WeaponStats t = r.Total();
    return tr("stats.totals", t.shots, t.hits, Percent(StatsRecord::Accuracy(t.shots, t.hits)),
              Percent(StatsRecord::HeadshotShare(t)), Metres(t.longestKill), t.deflected);
}

std::string StatisticsPanel::WeaponsText(const StatsRecord& r) {
    std::vector<std::pair<int, WeaponStats>> used(r.weapons.begin(), r.weapons.end());
    // Sorted by shots, most used first; the stable sort leaves bows with equal shots in the
    // record's order. Only the first five lines are then written.
    std::stable_sort(used.begin(), used.end(),
                     [](const auto& a, const auto& b) { return a.second.shots > b.second.shots; });
    std::string out;
    for (std::size_t i = 0; i < used.size() && i < kWeaponLines; ++i) {
        const auto& [kind, w] = used[i];
        if (!out.empty()) out += "\n";
        // Kinds count from 0 in the record, so kind 0 is shown as number 1.
        out += tr("stats.weapon_line", kind + 1, w.shots, w.hits,
                  Percent(StatsRecord::Accuracy(w.shots, w.hits)), Percent(StatsRecord::HeadshotShare(w)),
                  Metres(w.longestKill));
    }
    return out.empty() ? tr("stats.no_battles") : out;
}

std::string StatisticsPanel::BestText(const StatsRecord& r) {
    std::vector<std::pair<std::string, int>> best(r.bestScores.begin(), r.bestScores.end());
    std::stable_sort(best.begin(), best.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < best.size() && i < kBestLines; ++i) {
        const std::string& key = best[i].first;
        // The part before the colon picks the mode and the rest is the label: "nightmare:3" gives
        // the nightmare text and "3". A key without a colon is shown whole, and a prefix other
        // than "nightmare" counts as campaign.
        const auto colon = key.find(':');
        const std::string mode =
            key.substr(0, colon) == "nightmare" ? tr("stats.nightmare") : tr("stats.campaign");
        if (!out.empty()) out += "\n";
        out += tr("stats.best_line", mode, colon == std::string::npos ? key : key.substr(colon + 1),
                  best[i].second);
    }
    return out.empty() ? "—" : out;
}

void StatisticsPanel::onEnable() {
    _shownVersion = UINT64_MAX;
    Refresh();
}

void StatisticsPanel::update() {
    const StatsKeeper* keeper = StatsKeeper::Instance.get();
    // Tests for a different version, not a higher one, so a number that goes back also causes a
    // redraw.
    if (keeper && keeper->Version() != _shownVersion) Refresh();
}

void StatisticsPanel::Refresh() {
    const StatsKeeper* keeper = StatsKeeper::Instance.get();
    // Without a keeper an empty record is shown, which brings up the texts for no battles and an
    // empty chart.
    const StatsRecord r = keeper ? keeper->Shown() : StatsRecord{};
    _shownVersion = keeper ? keeper->Version() : 0;
    if (nock::Text* t = txtTotals.get()) t->setText(TotalsText(r));
    if (nock::Text* t = txtWeapons.get()) t->setText(WeaponsText(r));
    if (nock::Text* t = txtBest.get()) t->setText(BestText(r));
    if (nock::Text* t = txtChartNote.get())
        t->setText(r.recent.empty() ? tr("stats.chart_empty") : tr("stats.chart", r.recent.size()));
    // Bar i stands for entry i of the recent list. Bars beyond the list are switched off, and
    // entries beyond the bars are not drawn.
    for (std::size_t i = 0; i < imaBars.size(); ++i) {
        nock::Image* bar = imaBars[i].get();
        if (!bar) continue;
        const bool used = i < r.recent.size();
        bar->gameObject().setActive(used);
        if (!used) continue;
        const float share = StatsRecord::Accuracy(r.recent[i].shots, r.recent[i].hits);
        // Only the height follows the accuracy, with a floor of 4 so that a battle without a hit
        // still shows a stub.
        if (auto* rt = bar->gameObject().getComponent<nock::RectTransform>())
            rt->setSize({rt->size().x, std::max(4.0f, share * kChartHeight)});
        // A share of 0.7 is drawn green, one of 0.5 amber.
        bar->setColor(share >= 0.6f ? nock::Color{0.36f, 0.72f, 0.30f, 1}
                                    : nock::Color{0.86f, 0.62f, 0.22f, 1});
    }
}
