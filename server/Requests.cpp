/*
 * Turns request bodies into checked structs, throwing BadRequest at the first thing that does not
 * fit. Each reader passes the raw text through parseObject(), which measures the depth before it
 * parses, and then picks fields with uidField(), intField() and boundedTextField(). Braced
 * initialisers evaluate from left to right, so the field order in a reader decides which error is
 * reported when several fields are wrong. No state is kept between calls.
 */
#include "server/Requests.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace nock::server {
namespace {

using nlohmann::json;

json parseObject(const std::string& text, const char* what) {
    // The parser takes a NUL byte for the end of its input and would accept whatever follows; a
    // NUL has no place in JSON text, so it is refused before parsing.
    if (text.find('\0') != std::string::npos) throw BadRequest(std::string(what) + " holds a NUL byte");
    if (jsonDepth(text) > kMaxJsonDepth) {
        throw BadRequest(std::string(what) + " is nested deeper than " + std::to_string(kMaxJsonDepth));
    }
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) throw BadRequest(std::string(what) + " is not valid JSON");
    if (!value.is_object()) throw BadRequest(std::string(what) + " is not a JSON object");
    return value;
}

// The reference points into body and holds only while that object lives; textField() and
// intField() copy the value out before they return.
const json& field(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end()) throw BadRequest(std::string("missing field ") + key);
    return *it;
}

// A NUL cannot live in a text column of every backend, so it is refused everywhere alike.
std::string textField(const json& body, const char* key) {
    const json& v = field(body, key);
    if (!v.is_string()) throw BadRequest(std::string("field ") + key + " must be a string");
    std::string s = v.get<std::string>();
    if (s.find('\0') != std::string::npos) {
        throw BadRequest(std::string("field ") + key + " holds a NUL character");
    }
    return s;
}

std::string boundedTextField(const json& body, const char* key, size_t maxBytes) {
    std::string s = textField(body, key);
    if (s.size() > maxBytes) {
        throw BadRequest(std::string("field ") + key + " is longer than " + std::to_string(maxBytes) +
                         " bytes");
    }
    return s;
}

std::string uidField(const json& body) {
    std::string uid = textField(body, "uid");
    if (uid.empty()) throw BadRequest("field uid is empty");
    if (!validUid(uid)) {
        throw BadRequest("field uid must be 1 to " + std::to_string(kMaxUidBytes) +
                         " letters, digits or -_.:@");
    }
    return uid;
}

int intField(const json& body, const char* key) {
    const json& v = field(body, key);
    // The parser stores a non-negative integer as unsigned and a negative one as signed, so each
    // kind gets its own range test and no comparison wraps. 2147483647 passes, 2147483648 fails,
    // and 1.0 fails because it is a float.
    const bool fits = (v.is_number_integer() && !v.is_number_unsigned() &&
                       v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int>::max()) ||
                      (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<int>::max());
    if (!fits) throw BadRequest(std::string("field ") + key + " must be a 32-bit integer");
    return static_cast<int>(v.get<int64_t>());
}

ActionRequest readAction(const std::string& body, const char* textKey) {
    const json j = parseObject(body, "body");
    return ActionRequest{uidField(j), intField(j, "type"), boundedTextField(j, textKey, kMaxActionTextBytes)};
}

}  // namespace

bool validUid(std::string_view uid) {
    if (uid.empty() || uid.size() > kMaxUidBytes) return false;
    return std::all_of(uid.begin(), uid.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == ':' || c == '@';
    });
}

// One pass tracks whether it is inside a string and whether the last character was an escaping
// backslash, so in ["\"["] the escaped quote does not end the string and the result is 1.
// Malformed text is not refused here; parseObject() leaves that to the parser.
int jsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

LoginRequest readLoginRequest(const std::string& body) {
    const json j = parseObject(body, "body");
    return LoginRequest{intField(j, "channelId"), intField(j, "gameId"), uidField(j)};
}

UpdateRequest readUpdateRequest(const std::string& body) {
    const json j = parseObject(body, "body");
    UpdateRequest r{uidField(j), boundedTextField(j, "gameinfo", kMaxBodyBytes)};
    // Called for its checks alone: the parsed value is dropped and r keeps the text as it came. To
    // the outer body gameinfo is just a string, so its own nesting is first measured here.
    parseObject(r.gameinfo, "gameinfo");
    return r;
}

ActionRequest readGameActionRequest(const std::string& body) {
    return readAction(body, "details");
}

ActionRequest readAdActionRequest(const std::string& body) {
    return readAction(body, "adId");
}

StatsRequest readStatsRequest(const std::string& body) {
    const json j = parseObject(body, "body");
    StatsRequest req{uidField(j), boundedTextField(j, "stats", kMaxStatsBytes)};
    parseObject(req.stats, "field stats");
    return req;
}

std::string readUidRequest(const std::string& body) { return uidField(parseObject(body, "body")); }

}  // namespace nock::server
