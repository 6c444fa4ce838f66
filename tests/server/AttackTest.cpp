// Another device trying to read or change a player's data over HTTP: every endpoint with wrong,
// missing, malformed and other players' secrets, and with guessed ids. Nothing succeeds, and the
// victim's row and actions are byte for byte what they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/GameServer.h"
#include "tests/server/HttpProbe.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using nlohmann::json;

const std::string kVictim = "0f3a9c2e7b1d4e5f8a6b0c9d2e1f3a4b";
const std::string kVictimSecret = "victim-secret-4f1e";
const std::string kRecord = R"({"uid":"0f3a9c2e7b1d4e5f8a6b0c9d2e1f3a4b","iCoin":9000})";

struct Endpoint {
    const char* path;
    std::function<std::string(const std::string& uid)> body;
};

const std::vector<Endpoint>& endpoints() {
    static const std::vector<Endpoint> all = {
        {"/game/api/user/login",
         [](const std::string& uid) {
             return json{{"channelId", 1}, {"gameId", 1}, {"uid", uid}}.dump();
         }},
        {"/game/api/user/updateGameinfo",
         [](const std::string& uid) {
             return json{{"uid", uid}, {"gameinfo", R"({"iCoin":1})"}}.dump();
         }},
        {"/game/api/game/add",
         [](const std::string& uid) {
             return json{{"uid", uid}, {"type", 5}, {"details", "stolen"}}.dump();
         }},
        {"/game/api/ad/add",
         [](const std::string& uid) {
             return json{{"uid", uid}, {"type", 1}, {"adId", "stolen"}}.dump();
         }},
    };
    return all;
}

class AttackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server::ServerOptions options;
        options.threads = 2;
        options.log = [](const std::string&) {};
        server_ = std::make_unique<server::GameServer>(
            server::openStorage("sqlite:" + (dir_.path() / "attack.db").string()), options);
        ASSERT_TRUE(server_->start("127.0.0.1", 0));
        // The victim has a record and some actions; the attacker is a real player too.
        HttpProbe victim(server_->port());
        for (const auto& e : endpoints()) {
            const std::string body = std::string(e.path).find("updateGameinfo") != std::string::npos
                                         ? json{{"uid", kVictim}, {"gameinfo", kRecord}}.dump()
                                         : e.body(kVictim);
            ASSERT_EQ(victim.exchange(postRequest(e.path, body, bearer(kVictimSecret)))->status, 200)
                << e.path;
        }
        HttpProbe attacker(server_->port());
        ASSERT_EQ(attacker
                      .exchange(postRequest(endpoints()[0].path, endpoints()[0].body("attacker"),
                                            bearer("attacker-secret")))
                      ->status,
                  200);
    }

    struct Snapshot {
        server::PlayerRow row;
        std::vector<server::ActionRow> games, ads;
        bool operator==(const Snapshot& o) const {
            auto same = [](const std::vector<server::ActionRow>& a, const std::vector<server::ActionRow>& b) {
                if (a.size() != b.size()) return false;
                for (size_t i = 0; i < a.size(); ++i) {
                    if (a[i].playerId != b[i].playerId || a[i].type != b[i].type || a[i].text != b[i].text ||
                        a[i].createdAtMs != b[i].createdAtMs) {
                        return false;
                    }
                }
                return true;
            };
            return row.id == o.row.id && row.uid == o.row.uid && row.tokenHash == o.row.tokenHash &&
                   row.gameinfo == o.row.gameinfo && row.regIp == o.row.regIp &&
                   row.createdAtMs == o.row.createdAtMs && row.updatedAtMs == o.row.updatedAtMs &&
                   same(games, o.games) && same(ads, o.ads);
        }
    };
    Snapshot victim() {
        auto& db = server_->storage();
        const auto row = db.findPlayer(kVictim);
        return {*row, db.gameActions(row->id), db.adActions(row->id)};
    }

    TempDir dir_;
    std::unique_ptr<server::GameServer> server_;
};

TEST_F(AttackTest, NoSecretButTheVictimsOwnReachesTheVictim) {
    const Snapshot before = victim();
    ASSERT_EQ(before.row.gameinfo, kRecord);
    const std::vector<std::pair<const char*, std::string>> credentials = {
        {"another player's secret", bearer("attacker-secret")},
        {"no header", ""},
        {"empty bearer", "Authorization: Bearer \r\n"},
        {"scheme only", "Authorization: Bearer\r\n"},
        {"basic scheme", "Authorization: Basic dmljdGltLXNlY3JldC00ZjFl\r\n"},
        {"secret with a tail", bearer(kVictimSecret + "x")},
        {"secret cut short", bearer(kVictimSecret.substr(0, kVictimSecret.size() - 1))},
        {"two secrets", "Authorization: Bearer " + kVictimSecret + " " + kVictimSecret + "\r\n"},
        {"the secret's hash", bearer(before.row.tokenHash)},
        {"secret in another header", "X-Authorization: Bearer " + kVictimSecret + "\r\n"},
        {"secret in the query", "X-Query: ?token=" + kVictimSecret + "\r\n"},
    };
    int served = 0;
    HttpProbe probe(server_->port());
    for (const auto& [name, header] : credentials) {
        for (const auto& e : endpoints()) {
            SCOPED_TRACE(std::string(name) + " on " + e.path);
            const auto r = probe.exchange(postRequest(e.path, e.body(kVictim), header));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 401) << r->body;
            EXPECT_EQ(r->body.find("iCoin"), std::string::npos) << "record leaked";
            served += r->status == 200;
        }
    }
    EXPECT_EQ(served, 0);
    EXPECT_TRUE(victim() == before);
}

// Ids next to the victim's, with the attacker's own secret: a login of an id nobody has makes a
// new player, which is no harm; nothing touches the victim.
TEST_F(AttackTest, GuessedIdsNeverReachTheVictim) {
    const Snapshot before = victim();
    std::string upper = kVictim;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<std::string> guesses = {
        std::to_string(before.row.id), upper, kVictim + "0", kVictim.substr(1), kVictim + ".", "attacker",
    };
    HttpProbe probe(server_->port());
    for (const auto& uid : guesses) {
        for (const auto& e : endpoints()) {
            SCOPED_TRACE(uid + " on " + e.path);
            const auto r = probe.exchange(postRequest(e.path, e.body(uid), bearer("attacker-secret")));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->body.find("9000"), std::string::npos) << "victim's record leaked";
            if (r->status == 200 && std::string(e.path).find("login") != std::string::npos) {
                EXPECT_NE(json::parse(r->body)["data"]["uid"], before.row.id);
            }
        }
    }
    EXPECT_TRUE(victim() == before);
}

}  // namespace
}  // namespace nock::testing
