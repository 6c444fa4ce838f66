/*
 * Builds the JSON bodies sent to the game server and reads the login answer back. Each ToJson
 * passes its ToJsonObject through dumpJson, and because the type is ordered_json, the order of the
 * assignments is the order of the keys on the wire. FromJson goes the other way through readInt
 * and readString, which tell an absent field from one of the wrong type and leave it to the caller
 * to decide which of these refuse the answer.
 */
#include "game/data/ServerMessages.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

using Json = nlohmann::ordered_json;

std::string dumpJson(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Copies an int field when it is there with its type; true when absent or copied.
bool readInt(const Json& object, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    // An unsigned number above the long long range would turn negative in `v`:
    // 18446744073709551615 becomes -1 and would pass the range check below, so unsigned values are
    // compared in their own type first.
    if (it->is_number_unsigned() &&
        it->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
        return false;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// null reads as the empty string: the server writes it for a player it holds no record of.
bool readString(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Only the result for `gameinfo` is handed back. Any other field of the wrong type keeps its
// default from LoginUserRspData, and the login goes on. A null `gameinfo` counts as good and reads
// as empty.
LoginUserRspData readData(const Json& data, bool& gameinfoOk) {
    LoginUserRspData d;
    readInt(data, "uid", d.uid);
    readString(data, "name", d.name);
    readInt(data, "channelId", d.channelId);
    readInt(data, "gameId", d.gameId);
    readInt(data, "status", d.status);
    gameinfoOk = readString(data, "gameinfo", d.gameinfo);
    readString(data, "regIp", d.regIp);
    return d;
}

}  // namespace

Json LoginUserEntity::ToJsonObject() const {
    Json j;
    j["channelId"] = channelId;
    j["gameId"] = gameId;
    j["uid"] = uid;
    return j;
}

Json LoginUserRspData::ToJsonObject() const {
    Json j;
    j["uid"] = uid;
    j["name"] = name;
    j["channelId"] = channelId;
    j["gameId"] = gameId;
    j["status"] = status;
    j["gameinfo"] = gameinfo;
    j["regIp"] = regIp;
    return j;
}

Json LoginUserRspEntity::ToJsonObject() const {
    Json j;
    j["resultCode"] = resultCode;
    j["message"] = message;
    // Without data the key is left out altogether, not written as null.
    if (data) j["data"] = data->ToJsonObject();
    return j;
}

std::optional<LoginUserRspEntity> LoginUserRspEntity::FromJson(std::string_view text) {
    const Json j = nock::parseJsonText<Json>(text);
    if (!j.is_object()) return std::nullopt;
    LoginUserRspEntity answer;
    const auto code = j.find("resultCode");
    // readInt also returns true for an absent field, so the presence of `resultCode` has to be
    // checked separately.
    if (code == j.end() || !readInt(j, "resultCode", answer.resultCode)) return std::nullopt;
    readString(j, "message", answer.message);
    const auto data = j.find("data");
    // A `data` that is absent, null or not an object still gives an answer, with `data` unset;
    // callers must check it before use.
    if (data != j.end() && data->is_object()) {
        bool gameinfoOk = true;
        answer.data = readData(*data, gameinfoOk);
        if (!gameinfoOk) return std::nullopt;
    }
    return answer;
}

Json UpdateUserEntity::ToJsonObject() const {
    Json j;
    j["uid"] = uid;
    j["gameinfo"] = gameinfo;
    return j;
}

Json GameActionEntity::ToJsonObject() const {
    Json j;
    j["uid"] = uid;
    j["type"] = type;
    j["details"] = details;
    return j;
}

Json AdActionEntity::ToJsonObject() const {
    Json j;
    j["uid"] = uid;
    j["type"] = type;
    j["adId"] = adId;
    return j;
}

std::string LoginUserEntity::ToJson() const {
    return dumpJson(ToJsonObject());
}
std::string LoginUserRspEntity::ToJson() const {
    return dumpJson(ToJsonObject());
}
std::string UpdateUserEntity::ToJson() const {
    return dumpJson(ToJsonObject());
}
std::string GameActionEntity::ToJson() const {
    return dumpJson(ToJsonObject());
}
std::string AdActionEntity::ToJson() const {
    return dumpJson(ToJsonObject());
}
