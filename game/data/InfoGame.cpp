/*
 * Turns JSON text into an InfoGame made up of plain strings. LoadFile reads a file's bytes and
 * hands them to FromJson, which parses them and then walks one list of key and member pairs to
 * fill the result. A step that fails returns nothing and, when the caller passed an error string,
 * puts a message starting with "game info: " into it.
 */
#include "game/data/InfoGame.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/JsonText.h"
#include "game/data/GameAssets.h"

namespace {
// A member left out of this list would stay empty and its key would be ignored without a fault, so
// a new field needs a line here too.
template <class Info, class Visit>
void visitInfoFields(Info& info, Visit&& v) {
    v("NAME_GAME", info.NAME_GAME);
    v("strLinkMoreGame", info.strLinkMoreGame);
    v("strLinkLike", info.strLinkLike);
    v("strFacebook", info.strFacebook);
    v("strPolicy", info.strPolicy);
    v("sprLogoPNG", info.sprLogoPNG);
    v("strAddress", info.strAddress);
    v("strEmailReport", info.strEmailReport);
    v("strEmailContact", info.strEmailContact);
    v("strAdsA_IdPublisher", info.strAdsA_IdPublisher);
    v("strAdsA_Id_Banner", info.strAdsA_Id_Banner);
    v("strAdsA_Id_Interstitital", info.strAdsA_Id_Interstitital);
    v("strAdsA_Id_VideoReward", info.strAdsA_Id_VideoReward);
    v("strTestDevicesId", info.strTestDevicesId);
    v("strAdsC", info.strAdsC);
}
}  // namespace

std::optional<InfoGame> InfoGame::FromJson(std::string_view text, std::string* error) {
    std::string fault;
    const auto root = nock::parseJsonText(text, &fault);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "game info: " + (fault.empty() ? std::string("not a JSON object") : fault);
        return std::nullopt;
    }
    InfoGame info;
    visitInfoFields(info, [&](const char* key, std::string& value) {
        const auto found = root.find(key);
        // The walk cannot be stopped from in here, so after the first fault the remaining fields
        // return at once and the first message is the one reported.
        if (found == root.end() || !fault.empty()) return;
        if (!found->is_string()) {
            fault = std::string("game info: ") + key + " must be a string";
            return;
        }
        value = found->get<std::string>();
    });
    if (!fault.empty()) {
        if (error) *error = fault;
        return std::nullopt;
    }
    return info;
}

std::optional<InfoGame> InfoGame::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        if (error) *error = "game info: cannot read " + path;
        return std::nullopt;
    }
    return FromJson(text.str(), error);
}

std::string InfoGame::DefaultPath() {
    return GameAssetsDir() + "/game_info.json";
}
