#pragma once
// The four request bodies as the server reads them. Reading checks everything before anything
// is stored: exactly one JSON value, a bounded nesting depth, every field present with its type
// and within its size, and a gameinfo that is itself a JSON object.

#include <stdexcept>
#include <string>
#include <string_view>

namespace nock::server {

constexpr int kMaxJsonDepth = 32;
constexpr size_t kMaxBodyBytes = size_t{64} << 10;
constexpr size_t kMaxUidBytes = 128;
constexpr size_t kMaxActionTextBytes = 1024;  // details of a game action, adId of an ad action

struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LoginRequest {
    int channelId = 0;
    int gameId = 0;
    std::string uid;
};

struct UpdateRequest {
    std::string uid;
    std::string gameinfo;
};

// A game action (text = details) or an ad action (text = adId).
struct ActionRequest {
    std::string uid;
    int type = 0;
    std::string text;
};

// Deepest nesting of arrays and objects, ignoring brackets inside strings. Runs before parsing,
// so a hostile body cannot drive the parser deep.
int jsonDepth(std::string_view text);

// 1 to kMaxUidBytes of letters, digits and "-_.:@": an id fit for logs, keys and paths.
bool validUid(std::string_view uid);

// Each throws BadRequest with a short reason.
LoginRequest readLoginRequest(const std::string& body);
UpdateRequest readUpdateRequest(const std::string& body);
ActionRequest readGameActionRequest(const std::string& body);
ActionRequest readAdActionRequest(const std::string& body);

// The player's statistics: a JSON object carried as one string, like the record.
inline constexpr size_t kMaxStatsBytes = 16 * 1024;
struct StatsRequest {
    std::string uid;
    std::string stats;
};
StatsRequest readStatsRequest(const std::string& body);
// A body that only names the player.
std::string readUidRequest(const std::string& body);

}  // namespace nock::server
