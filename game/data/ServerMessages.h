#pragma once
// The bodies of the game server's four operations, keys in the order of the wire format.
// Note the login answer's `uid` is the server's number while every request's `uid` is the
// account's string.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// Compact text; a byte that is not UTF-8 becomes U+FFFD instead of throwing.
std::string dumpJson(const nlohmann::ordered_json& j);

struct LoginUserEntity {
    int channelId = 0;
    int gameId = 0;
    std::string uid;

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
};

struct LoginUserRspData {
    int uid = 0;
    std::string name;
    int channelId = 0;
    int gameId = 0;
    int status = 0;
    std::string gameinfo;
    std::string regIp;

    nlohmann::ordered_json ToJsonObject() const;
};

struct LoginUserRspEntity {
    int resultCode = 0;
    std::string message;
    std::optional<LoginUserRspData> data;  // nothing when the answer has no `data` object

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
    // Nothing when the text is not a JSON object with an integer `resultCode`, or when `data`
    // holds a `gameinfo` that is not a string. Other fields are read when they have their type
    // and are otherwise left alone: the game only relies on resultCode, data and gameinfo.
    static std::optional<LoginUserRspEntity> FromJson(std::string_view text);
};

struct UpdateUserEntity {
    std::string uid;
    std::string gameinfo;  // the record's text form, carried as one JSON string

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
};

struct GameActionEntity {
    std::string uid;
    int type = 0;
    std::string details;

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
};

struct AdActionEntity {
    std::string uid;
    int type = 0;
    std::string adId;

    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
};
