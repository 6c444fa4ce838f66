/*
 * Turns the JSON settings text into an AdsSettings, all or nothing. Active loads the file once
 * through LoadFile and FromJson, which starts from the defaults and overwrites the keys it finds.
 * The readers run in one && chain, so the first fault stops it and is the one left in *error.
 */
#include "game/ads/AdsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "game/data/GameAssets.h"

namespace {

using nlohmann::json;

// Returns false in every case, so a reader can record its fault and fail in one statement; error
// may be null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

template <class T>
bool Read(const json& doc, const char* key, T& out, std::string* error) {
    auto it = doc.find(key);
    // A missing key is a success and leaves the default in out.
    if (it == doc.end()) return true;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        return Fail(error, std::string("wrong type for ") + key);
    }
    return true;
}

// Whole numbers are accepted where a time is expected ("fVideoSeconds": 0).
bool ReadSeconds(const json& doc, const char* key, float& out, std::string* error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_number()) return Fail(error, std::string("wrong type for ") + key);
    const double v = it->get<double>();
    // Both ends are allowed: 0 and 600 pass, -1 and 600.5 are refused.
    if (!(v >= 0.0 && v <= 600.0)) return Fail(error, std::string("out of range: ") + key);
    out = static_cast<float>(v);
    return true;
}

}  // namespace

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text, std::string* error) {
    // The false turns off parse exceptions; bad text gives a discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    AdsSettings s;
    const bool ok =
        Read(doc, "bShowAdsA", s.bShowAdsA, error) && Read(doc, "bShowAdsC", s.bShowAdsC, error) &&
        Read(doc, "bTestAdsA", s.bTestAdsA, error) && Read(doc, "strRewardSlotB", s.strRewardSlotB, error) &&
        Read(doc, "strInterstitialSlotB", s.strInterstitialSlotB, error) &&
        Read(doc, "strVendorBridge", s.strVendorBridge, error) &&
        Read(doc, "strVendorRewardSlot", s.strVendorRewardSlot, error) &&
        Read(doc, "strVendorInterstitialSlot", s.strVendorInterstitialSlot, error) &&
        Read(doc, "iFreeCoinAmount", s.iFreeCoinAmount, error) &&
        ReadSeconds(doc, "fLoadSeconds", s.fLoadSeconds, error) &&
        ReadSeconds(doc, "fVideoSeconds", s.fVideoSeconds, error);
    // By now s may be half filled, so it is dropped whole.
    if (!ok) return std::nullopt;
    if (s.iFreeCoinAmount < 0) {
        Fail(error, "out of range: iFreeCoinAmount");
        return std::nullopt;
    }
    return s;
}

std::optional<AdsSettings> AdsSettings::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), error);
}

std::string AdsSettings::DefaultPath() {
    return GameAssetsDir() + "/ads_settings.json";
}

AdsSettings& AdsSettings::Active() {
    // Initialised on the first call only. Callers get a reference to this one object, so a change
    // made through it is seen by every later call.
    static AdsSettings active = [] {
        std::string error;
        if (auto loaded = LoadFile(DefaultPath(), &error)) return *loaded;
        nock::logLine("AdsSettings: " + error + "; using the defaults");
        return AdsSettings{};
    }();
    return active;
}
