#pragma once
// Game information: links, addresses and advertising ids, all settings of the build.
// Read from assets/game_info.json; every field is optional and unknown keys are ignored.
#include <optional>
#include <string>
#include <string_view>

struct InfoGame {
    std::string NAME_GAME;
    std::string strLinkMoreGame;
    std::string strLinkLike;
    std::string strFacebook;
    std::string strPolicy;
    std::string sprLogoPNG;  // picture path
    std::string strAddress;
    std::string strEmailReport;
    std::string strEmailContact;
    std::string strAdsA_IdPublisher;
    std::string strAdsA_Id_Banner;
    std::string strAdsA_Id_Interstitital;
    std::string strAdsA_Id_VideoReward;
    std::string strTestDevicesId;
    std::string strAdsC;

    // Nothing (and the fault in *error) when the text is not a JSON object of strings.
    static std::optional<InfoGame> FromJson(std::string_view text, std::string* error = nullptr);
    static std::optional<InfoGame> LoadFile(const std::string& path, std::string* error = nullptr);
    static std::string DefaultPath();  // game_info.json in the game's asset folder

    bool operator==(const InfoGame&) const = default;
};
