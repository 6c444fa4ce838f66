#pragma once
// The build's advertising settings: which networks are on, the slot ids of the networks that are
// not in the game-information record, the free-coin amount and the stand-in networks' timings.
// Read from assets/ads_settings.json; every key is optional. The command line may change the
// active settings before the game starts (--ad-seconds, --ad-load-seconds).
#include <optional>
#include <string>
#include <string_view>

struct AdsSettings {
    bool bShowAdsA = true;
    // Rewards are paid for the right kind only while network C is on (it records the kind).
    bool bShowAdsC = true;
    bool bTestAdsA = false;
    // Network B plays every video and interstitial the player sees.
    std::string strRewardSlotB = "local-b-reward";
    std::string strInterstitialSlotB = "local-b-interstitial";
    // Network D, the vendor's service kit.
    std::string strVendorBridge = "com.nock.vendor.AdsBridge";
    std::string strVendorRewardSlot = "local-d-reward";
    std::string strVendorInterstitialSlot = "local-d-interstitial";
    // Coins a free-coin video pays (the menu's free-coin button).
    int iFreeCoinAmount = 100;
    // Stand-in networks: real seconds a load takes and a rewarded video lasts.
    float fLoadSeconds = 1.0f;
    float fVideoSeconds = 5.0f;

    // Nothing (and the fault in *error) when the text is not a JSON object or a value has the
    // wrong type; negative times and amounts are refused too.
    static std::optional<AdsSettings> FromJson(std::string_view text, std::string* error = nullptr);
    static std::optional<AdsSettings> LoadFile(const std::string& path, std::string* error = nullptr);
    static std::string DefaultPath();  // the build's assets/ads_settings.json

    // The settings in force: the file's on first use (the defaults above when it is missing or
    // bad, with a log line), then whatever the command line or a test changed.
    static AdsSettings& Active();
};
