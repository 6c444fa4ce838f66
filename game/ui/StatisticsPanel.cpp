#include "game/ui/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/StatsKeeper.h"

namespace {

std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + "%";
}

std::string Metres(float units) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f 米", static_cast<double>(units));
    return buf;
}

constexpr std::size_t kWeaponLines = 5;
constexpr std::size_t kBestLines = 6;

}  // namespace

std::string StatisticsPanel::TotalsText(const StatsRecord& r) {
    const WeaponStats t = r.Total();
    return "射击 " + std::to_string(t.shots) + "   命中 " + std::to_string(t.hits) + "   命中率 " +
           Percent(StatsRecord::Accuracy(t.shots, t.hits)) + "\n爆头占比 " +
           Percent(StatsRecord::HeadshotShare(t)) + "   最远击杀 " + Metres(t.longestKill) + "   拦截箭矢 " +
           std::to_string(t.deflected);
}

std::string StatisticsPanel::WeaponsText(const StatsRecord& r) {
    std::vector<std::pair<int, WeaponStats>> used(r.weapons.begin(), r.weapons.end());
    std::stable_sort(used.begin(), used.end(),
                     [](const auto& a, const auto& b) { return a.second.shots > b.second.shots; });
    std::string out;
    for (std::size_t i = 0; i < used.size() && i < kWeaponLines; ++i) {
        const auto& [kind, w] = used[i];
        if (!out.empty()) out += "\n";
        out += "弓 " + std::to_string(kind + 1) + ":  " + std::to_string(w.shots) + " 射 / " +
               std::to_string(w.hits) + " 中  " + Percent(StatsRecord::Accuracy(w.shots, w.hits)) +
               "  爆头 " + Percent(StatsRecord::HeadshotShare(w)) + "  最远 " + Metres(w.longestKill);
    }
    return out.empty() ? "还没有战斗记录" : out;
}

std::string StatisticsPanel::BestText(const StatsRecord& r) {
    std::vector<std::pair<std::string, int>> best(r.bestScores.begin(), r.bestScores.end());
    std::stable_sort(best.begin(), best.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < best.size() && i < kBestLines; ++i) {
        const std::string& key = best[i].first;
        const auto colon = key.find(':');
        const std::string mode = key.substr(0, colon) == "nightmare" ? "噩梦" : "战役";
        if (!out.empty()) out += "\n";
        out += mode + " 等级 " + (colon == std::string::npos ? key : key.substr(colon + 1)) + ":  " +
               std::to_string(best[i].second);
    }
    return out.empty() ? "—" : out;
}

void StatisticsPanel::onEnable() {
    _shownVersion = UINT64_MAX;
    Refresh();
}

void StatisticsPanel::update() {
    const StatsKeeper* keeper = StatsKeeper::Instance.get();
    if (keeper && keeper->Version() != _shownVersion) Refresh();
}

void StatisticsPanel::Refresh() {
    const StatsKeeper* keeper = StatsKeeper::Instance.get();
    const StatsRecord r = keeper ? keeper->Shown() : StatsRecord{};
    _shownVersion = keeper ? keeper->Version() : 0;
    if (nock::Text* t = txtTotals.get()) t->setText(TotalsText(r));
    if (nock::Text* t = txtWeapons.get()) t->setText(WeaponsText(r));
    if (nock::Text* t = txtBest.get()) t->setText(BestText(r));
    if (nock::Text* t = txtChartNote.get())
        t->setText(r.recent.empty() ? "最近战斗的命中率将显示在这里"
                                    : "最近 " + std::to_string(r.recent.size()) + " 场战斗的命中率");
    for (std::size_t i = 0; i < imaBars.size(); ++i) {
        nock::Image* bar = imaBars[i].get();
        if (!bar) continue;
        const bool used = i < r.recent.size();
        bar->gameObject().setActive(used);
        if (!used) continue;
        const float share = StatsRecord::Accuracy(r.recent[i].shots, r.recent[i].hits);
        if (auto* rt = bar->gameObject().getComponent<nock::RectTransform>())
            rt->setSize({rt->size().x, std::max(4.0f, share * kChartHeight)});
        bar->setColor(share >= 0.6f ? nock::Color{0.36f, 0.72f, 0.30f, 1}
                                    : nock::Color{0.86f, 0.62f, 0.22f, 1});
    }
}
