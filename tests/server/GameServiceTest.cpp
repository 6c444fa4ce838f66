// What the server answers and what it stores, for good and bad requests, on every backend.
#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/Requests.h"
#include "server/TokenHash.h"
#include "tests/server/Backends.h"

namespace nock::testing {
namespace {

using nlohmann::json;
using server::GameService;
using server::Reply;

// Calls GameService directly, with no HTTP in between, and checks both the reply and the rows it
// leaves in the database. Most tests start from knownPlayer, which binds the secret in kAuth to
// device-a and stores a record with 200 coins. The refusal tests then send bad secrets or bad
// bodies and compare the database with that starting state. Time comes from a counter in the
// fixture, so stored times can be compared without waiting.
const std::string kAuth = "Bearer secret-of-device-a";
const std::string kOtherAuth = "Bearer secret-of-someone-else";

// The uid goes in unescaped, so it must not hold a quote or a backslash. The table of malformed
// bodies builds its quote case with json for that reason.
std::string loginText(const std::string& uid) {
    return R"({"channelId":1,"gameId":1,"uid":")" + uid + "\"}";
}

std::string saveText(const std::string& uid, const std::string& gameinfo) {
    return json{{"uid", uid}, {"gameinfo", gameinfo}}.dump();
}

class GameServiceTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before a database is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        db_ = open();
        // Each reading of the clock is one higher than the last, the first being 1001, so a later
        // call always gets a later time.
        service_ = std::make_unique<GameService>(*db_, [this] { return ++now_; });
    }

    // Logs device-a in and stores a first record, as a returning player would have.
    int64_t knownPlayer() {
        const Reply r = service_->login(loginText("device-a"), kAuth, "127.0.0.1");
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(service_->updateGameinfo(saveText("device-a", R"({"iCoin":200})"), kAuth).status, 200);
        // The action queries take this numeric row id, not the uid text that clients send.
        return db_->findPlayer("device-a")->id;
    }

    // Declared before service_, so it is destroyed after the service that was built on it.
    std::unique_ptr<server::Storage> db_;
    std::unique_ptr<GameService> service_;
    int64_t now_ = 1000;
};

TEST_P(GameServiceTest, NewPlayerGetsANumericIdAndAnEmptyRecord) {
    const Reply r = service_->login(loginText("device-a"), kAuth, "127.0.0.1");
    ASSERT_EQ(r.status, 200);
    // ordered_json keeps the keys in the order of the text. Plain json would sort them, and the
    // check of the key order below would prove nothing.
    const auto answer = nlohmann::ordered_json::parse(r.body);
    EXPECT_EQ(answer["resultCode"], 200);
    const auto& data = answer["data"];
    EXPECT_TRUE(data["uid"].is_number_integer());
    // The uid in the answer is the database id, not the string the client logged in with.
    EXPECT_EQ(data["uid"], db_->findPlayer("device-a")->id);
    EXPECT_EQ(data["gameinfo"], "");
    EXPECT_EQ(data["channelId"], 1);
    std::vector<std::string> keys;
    for (const auto& [key, value] : data.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"uid", "name", "channelId", "gameId", "status", "gameinfo",
                                              "regIp"}));
}

TEST_P(GameServiceTest, LoginReturnsTheStoredRecordText) {
    knownPlayer();
    // The keys are deliberately not in alphabetical order: a server that parsed the record and
    // dumped it again with plain json would put iCoin before uid and fail the comparison.
    const std::string record = R"({"eGAME_MODE":1,"uid":"device-a","iCoin":999})";
    ASSERT_EQ(service_->updateGameinfo(saveText("device-a", record), kAuth).status, 200);
    const auto answer = json::parse(service_->login(loginText("device-a"), kAuth, "").body);
    EXPECT_EQ(answer["data"]["gameinfo"], record);
}

TEST_P(GameServiceTest, ActionsAreStoredWithTheServerTime) {
    const int64_t id = knownPlayer();
    EXPECT_EQ(service_->addGameAction(R"({"uid":"device-a","type":7,"details":""})", kAuth).status, 200);
    EXPECT_EQ(service_->addAdAction(R"({"uid":"device-a","type":3,"adId":"video"})", kAuth).status, 200);
    const auto games = db_->gameActions(id);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].type, 7);
    // The counter starts at 1000 and is raised before it is read, so any time taken from it is
    // above 1000.
    EXPECT_GT(games[0].createdAtMs, 1000);
    const auto ads = db_->adActions(id);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].text, "video");
    EXPECT_GT(ads[0].createdAtMs, games[0].createdAtMs);
}

TEST_P(GameServiceTest, TheBoundSecretIsStoredOnlyAsItsHash) {
    knownPlayer();
    const auto row = db_->findPlayer("device-a");
    // What gets hashed is the secret alone, without the "Bearer " in front of it.
    EXPECT_EQ(row->tokenHash, server::hashToken("secret-of-device-a"));
    EXPECT_EQ(row->tokenHash.find("secret"), std::string::npos);
}

// Every way a request can lack the right secret: 401 with JSON, nothing read or written.
TEST_P(GameServiceTest, WrongOrMissingSecretIsRefusedAndChangesNothing) {
    const int64_t id = knownPlayer();
    struct Case {
        const char* name;
        std::string auth;
        std::string uid;
    };
    // The secret with a tail would pass a check that compared only the beginning. The unknown
    // player comes with a well-formed secret, so it shows that saves and actions never create a
    // player; only a login may.
    const std::vector<Case> cases = {
        {"other secret", kOtherAuth, "device-a"},        {"no header", "", "device-a"},
        {"not bearer", "Basic c2VjcmV0", "device-a"},    {"empty bearer", "Bearer ", "device-a"},
        {"secret with a tail", kAuth + "x", "device-a"}, {"unknown player", kAuth, "never-logged-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A login of an unknown id with a secret is a first login; the others must fail.
        if (c.uid == "device-a") {
            const Reply login = service_->login(loginText(c.uid), c.auth, "");
            EXPECT_EQ(login.status, 401);
            EXPECT_EQ(json::parse(login.body)["resultCode"], 401);
            EXPECT_EQ(login.body.find("iCoin"), std::string::npos) << "record leaked";
        }
        // The list is built in full before the first pass, so all three requests have run by the
        // time the first reply is checked.
        for (const Reply& r :
             {service_->updateGameinfo(saveText(c.uid, R"({"iCoin":1})"), c.auth),
              service_->addGameAction(json{{"uid", c.uid}, {"type", 5}, {"details", ""}}.dump(), c.auth),
              service_->addAdAction(json{{"uid", c.uid}, {"type", 1}, {"adId", ""}}.dump(), c.auth)}) {
            EXPECT_EQ(r.status, 401) << r.body;
            EXPECT_TRUE(json::parse(r.body).contains("message"));
        }
    }
    // The refused updates carried 1 coin, so the 200 still being there shows that none of them was
    // written.
    EXPECT_EQ(db_->findPlayer("device-a")->gameinfo, R"({"iCoin":200})");
    EXPECT_TRUE(db_->gameActions(id).empty());
    EXPECT_TRUE(db_->adActions(id).empty());
    EXPECT_EQ(db_->playerCount(), 1);
}

// nested(2) gives "[[]]". Put inside an object, the text is one level deeper than the argument.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Bodies the server must refuse with 400 and a JSON answer, storing nothing.
TEST_P(GameServiceTest, MalformedBodiesAreRefusedAndChangeNothing) {
    const int64_t id = knownPlayer();
    enum Op { Login, Update, Game, Ad };
    struct Case {
        const char* name;
        Op op;
        // A std::string rather than a C string, so that a body can hold a NUL and go on after it.
        std::string body;
    };
    // Several rows sit one step past a limit: nested(32) inside an object makes 33 levels, 129 is
    // one more than the longest uid, 1025 one more than the longest text, and -2147483649 one
    // below the smallest 32-bit integer. 4294967301 is 2^32 + 5, so a server that cut it down to
    // 32 bits would see the valid type 5. The invalid UTF-8 is written by hand, because dump()
    // throws on such bytes.
    const std::vector<Case> cases = {
        {"not json", Update, "{uid: device-a"},
        {"empty body", Update, ""},
        {"array body", Update, R"(["device-a"])"},
        {"uid missing", Update, R"({"gameinfo":"{}"})"},
        {"uid a number", Update, R"({"uid":5,"gameinfo":"{}"})"},
        {"uid empty", Login, R"({"channelId":1,"gameId":1,"uid":""})"},
        {"channelId a string", Login, R"({"channelId":"1","gameId":1,"uid":"device-a"})"},
        {"gameId missing", Login, R"({"channelId":1,"uid":"device-a"})"},
        {"gameinfo missing", Update, R"({"uid":"device-a"})"},
        {"gameinfo an object, not text", Update, R"({"uid":"device-a","gameinfo":{"iCoin":1}})"},
        {"gameinfo an array", Update, saveText("device-a", "[1,2]")},
        {"gameinfo a number", Update, saveText("device-a", "12")},
        {"gameinfo empty", Update, saveText("device-a", "")},
        {"gameinfo not json", Update, saveText("device-a", "{\"iCoin\":")},
        {"gameinfo nested 33", Update, saveText("device-a", "{\"a\":" + nested(32) + "}")},
        {"body nested 33", Game, R"({"uid":"device-a","type":5,"details":"","x":)" + nested(32) + "}"},
        {"type a string", Game, R"({"uid":"device-a","type":"5","details":""})"},
        {"type a fraction", Game, R"({"uid":"device-a","type":5.5,"details":""})"},
        {"type beyond 32 bits", Game, R"({"uid":"device-a","type":4294967301,"details":""})"},
        {"type below 32 bits", Game, R"({"uid":"device-a","type":-2147483649,"details":""})"},
        {"details missing", Game, R"({"uid":"device-a","type":5})"},
        {"details null", Game, R"({"uid":"device-a","type":5,"details":null})"},
        {"NUL in details", Game, R"({"uid":"device-a","type":5,"details":"a\u0000b"})"},
        {"adId missing", Ad, R"({"uid":"device-a","type":1})"},
        {"bad utf-8", Ad, "{\"uid\":\"device-a\",\"type\":1,\"adId\":\"\xC3\x28\"}"},
        {"garbage after a NUL", Login, loginText("device-a") + std::string(1, '\0') + "garbage"},
        {"NUL inside the body", Update, std::string(R"({"uid":"device-a",)") + '\0' + R"("gameinfo":"{}"})"},
        {"NUL after the record", Update, saveText("device-a", std::string(R"({"iCoin":5})") + '\0' + "x")},
        {"two values", Game, R"({"uid":"device-a","type":5,"details":""} {})"},
        {"trailing garbage", Ad, R"({"uid":"device-a","type":1,"adId":""}x)"},
        {"uid of 129", Login, loginText(std::string(129, 'u'))},
        {"uid of 60000", Login, loginText(std::string(60000, 'u'))},
        {"uid with a space", Login, loginText("device a")},
        {"uid with a slash", Update, saveText("../device-a", "{}")},
        {"uid not ascii", Login, loginText("弓箭手")},
        {"uid with a quote", Game, json{{"uid", "device-a'"}, {"type", 5}, {"details", ""}}.dump()},
        {"details of 1025", Game,
         json{{"uid", "device-a"}, {"type", 5}, {"details", std::string(1025, 'd')}}.dump()},
        {"adId of 1025", Ad, json{{"uid", "device-a"}, {"type", 1}, {"adId", std::string(1025, 'a')}}.dump()},
    };
    // Every case is sent with the right secret for device-a, so a 400 can only come from the body,
    // and a 401 would fail the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r;
        switch (c.op) {
            case Login:
                r = service_->login(c.body, kAuth, "");
                break;
            case Update:
                r = service_->updateGameinfo(c.body, kAuth);
                break;
            case Game:
                r = service_->addGameAction(c.body, kAuth);
                break;
            case Ad:
                r = service_->addAdAction(c.body, kAuth);
                break;
        }
        EXPECT_EQ(r.status, 400) << r.body;
        // With exceptions turned off, a reply that is not JSON parses to a discarded value. The
        // next check then fails and prints the body, where a throw would hide it.
        const auto answer = json::parse(r.body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << r.body;
        EXPECT_EQ(answer["resultCode"], 400);
        EXPECT_FALSE(answer["message"].get<std::string>().empty());
    }
    EXPECT_EQ(db_->findPlayer("device-a")->gameinfo, R"({"iCoin":200})");
    EXPECT_TRUE(db_->gameActions(id).empty());
    EXPECT_TRUE(db_->adActions(id).empty());
    // A login creates a player when the uid is new, so a count of one shows that the refused
    // logins with odd uids created none.
    EXPECT_EQ(db_->playerCount(), 1);
}

TEST_P(GameServiceTest, FieldsAtTheirLimitsAreAccepted) {
    const std::string uid = std::string(120, 'a') + "-_.:@Z09";  // 128, every kind of character
    // Ties the hand-counted 120 + 8 characters to the server's own constant, so a changed limit
    // fails here and not in the login below.
    ASSERT_EQ(uid.size(), server::kMaxUidBytes);
    ASSERT_EQ(service_->login(loginText(uid), kAuth, "10.0.0.1").status, 200);
    EXPECT_EQ(service_
                  ->addGameAction(json{{"uid", uid}, {"type", 5}, {"details", std::string(1024, 'd')}}.dump(),
                                  kAuth)
                  .status,
              200);
    EXPECT_EQ(
        service_->addAdAction(json{{"uid", uid}, {"type", 1}, {"adId", std::string(1024, 'a')}}.dump(), kAuth)
            .status,
        200);
    const auto row = db_->findPlayer(uid);
    ASSERT_TRUE(row);
    // The full size shows that the text was stored uncut; at(0) throws if no action was stored.
    EXPECT_EQ(db_->gameActions(row->id).at(0).text.size(), 1024u);
}

TEST_P(GameServiceTest, NestingUpToTheLimitIsAccepted) {
    knownPlayer();
    const std::string gameinfo = "{\"a\":" + nested(31) + "}";  // 32 levels
    EXPECT_EQ(service_->updateGameinfo(saveText("device-a", gameinfo), kAuth).status, 200);
    EXPECT_EQ(db_->findPlayer("device-a")->gameinfo, gameinfo);
}

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
    struct Case {
        const char* text;
        int depth;
    };
    // The depth is the deepest point, not the number of brackets, so "[][][]" gives 1. In the
    // fifth text the escaped quote does not end the string, so the brackets after it are not
    // counted. In the sixth the backslash is itself escaped, the string does end, and [[]] counts
    // as 2, even though the text as a whole is not one JSON value.
    const Case cases[] = {
        {"1", 0},
        {"{}", 1},
        {R"({"a":[{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"\"[[[["})", 1},
        {R"({"a":"\\"}, [[]])", 2},
        {"[][][]", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(server::jsonDepth(c.text), c.depth) << c.text;
}

// A TEST_P suite runs only once it is instantiated. JsonDepth needs no database and is a plain
// TEST, so it is not tied to the backends.
NOCK_ALL_BACKENDS(GameServiceTest);

}  // namespace
}  // namespace nock::testing
