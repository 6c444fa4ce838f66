// The write budgets of the service (actions per player, new ids per address, each per minute) and
// the bounded cache of bindings, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/GameService.h"
#include "server/RateLimiter.h"
#include "tests/server/RequestBodies.h"
#include "tests/server/TempDir.h"

namespace nock::testing {
namespace {

using nlohmann::json;
using server::GameService;
using server::Reply;

std::string actionBody(const std::string& uid, int n) {
    return json{{"uid", uid}, {"type", 5}, {"details", "level " + std::to_string(n)}}.dump();
}

// The service reads the time from now_ through the lambda, so a test lets a minute pass by adding
// to it. Members are destroyed in reverse order: the service goes before the storage it was given,
// and the storage before the directory that holds its file.
class ServiceLimitsTest : public ::testing::Test {
  protected:
    void start(server::ServiceLimits limits) {
        db_ = server::openStorage("sqlite:" + (dir_.path() / "limits.db").string());
        service_ = std::make_unique<GameService>(
            *db_, [this] { return now_; }, limits);
    }
    // The secret follows from the uid, so a second login of one id presents the same secret.
    // Logins that name no address share one address's budget.
    Reply login(const std::string& uid, const std::string& address = "10.0.0.1") {
        return service_->login(loginBody(uid), "Bearer secret-" + uid, address);
    }

    TempDir dir_;
    std::unique_ptr<server::Storage> db_;
    std::unique_ptr<GameService> service_;
    int64_t now_ = 1'000'000;
};

TEST_F(ServiceLimitsTest, ActionsPastTheBudgetGet429UntilTheMinuteIsOver) {
    start({.actionsPerPlayerPerMinute = 5, .newIdsPerAddressPerMinute = 0});
    ASSERT_EQ(login("a").status, 200);
    ASSERT_EQ(login("b").status, 200);
    const int64_t a = db_->findPlayer("a")->id;
    // Even i sends a game action (0, 2, 4) and odd i an ad action (1, 3); together they use up the
    // one budget of 5.
    for (int i = 0; i < 5; ++i) {
        const Reply r = i % 2 ? service_->addAdAction(json{{"uid", "a"}, {"type", 1}, {"adId", "v"}}.dump(),
                                                      "Bearer secret-a")
                              : service_->addGameAction(actionBody("a", i), "Bearer secret-a");
        ASSERT_EQ(r.status, 200) << i;
    }
    // At 20 s into the window that opened with the first action, 40 of its 60 s remain, the retry
    // time expected below.
    now_ += 20'000;
    const Reply refused = service_->addGameAction(actionBody("a", 99), "Bearer secret-a");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(json::parse(refused.body)["resultCode"], 429);
    EXPECT_EQ(refused.retryAfterSeconds, 40);
    // Another player has a budget of its own, and the record itself is not an action.
    EXPECT_EQ(service_->addGameAction(actionBody("b", 0), "Bearer secret-b").status, 200);
    EXPECT_EQ(
        service_->updateGameinfo(json{{"uid", "a"}, {"gameinfo", "{}"}}.dump(), "Bearer secret-a").status,
        200);
    // A request without the right secret spends nothing of a's budget.
    now_ += 40'000;
    // Ten refusals are twice the budget, so the accepted action after them shows that they were
    // not counted.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(service_->addGameAction(actionBody("a", i), "Bearer wrong").status, 401);
    EXPECT_EQ(service_->addGameAction(actionBody("a", 6), "Bearer secret-a").status, 200);
    EXPECT_EQ(db_->gameActions(a).size(), 4u);  // 3 of the first minute, 1 of the second
}

TEST_F(ServiceLimitsTest, NewIdsPerAddressAreLimitedButKnownPlayersAlwaysLogIn) {
    start({.actionsPerPlayerPerMinute = 0, .newIdsPerAddressPerMinute = 3});
    for (int i = 0; i < 3; ++i) ASSERT_EQ(login("p" + std::to_string(i)).status, 200);
    const Reply refused = login("p3");
    EXPECT_EQ(refused.status, 429);
    EXPECT_GT(refused.retryAfterSeconds, 0);
    EXPECT_FALSE(db_->findPlayer("p3"));
    EXPECT_EQ(login("p0").status, 200) << "a returning player is not a new id";
    EXPECT_EQ(login("q0", "10.0.0.2").status, 200) << "another address has its own budget";
    // Exactly one window later the address may bring new ids again. The five players counted at
    // the end are p0 to p2, q0 and p3.
    now_ += server::RateLimiter::kWindowMs;
    EXPECT_EQ(login("p3").status, 200);
    EXPECT_EQ(db_->playerCount(), 5);
}

TEST_F(ServiceLimitsTest, AnIpv6HostCannotDodgeTheLimitByChangingItsAddress) {
    start({.actionsPerPlayerPerMinute = 0, .newIdsPerAddressPerMinute = 2});
    // The first three share their upper 64 bits, the first four groups, so the third exceeds the
    // budget of 2; v3 differs in the fourth group and is counted separately.
    EXPECT_EQ(login("v0", "2001:db8:1:2::1").status, 200);
    EXPECT_EQ(login("v1", "2001:db8:1:2:ffff::9").status, 200);
    EXPECT_EQ(login("v2", "2001:db8:1:2:1234:5678:9abc:def0").status, 429);
    EXPECT_EQ(login("v3", "2001:db8:1:3::1").status, 200);
}

TEST(AddressBucket, GroupsIpv6By64AndKeepsIpv4) {
    struct Case {
        const char* address;
        const char* bucket;
    };
    // Short and full spellings of one network must give the same text, or each would get its own
    // budget. A mapped IPv4 address becomes plain IPv4, and text that is no address comes back
    // unchanged.
    const Case cases[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"2001:db8:1:2::1", "2001:0db8:0001:0002::/64"},
        {"2001:0db8:0001:0002:ffff:0:0:1", "2001:0db8:0001:0002::/64"},
        {"::ffff:10.1.2.3", "10.1.2.3"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) EXPECT_EQ(server::addressBucket(c.address), c.bucket) << c.address;
}

TEST(RateLimiterKeys, AFullTableRefusesNewKeysUntilOldWindowsPass) {
    server::RateLimiter limiter(10, /*maxKeys=*/3);
    for (const char* key : {"a", "b", "c"}) EXPECT_EQ(limiter.acquire(key, 0), 0);
    // The keys a, b and c fill the three places with windows opened at 0, so d is refused though
    // it has used nothing. Once those windows end, d finds a place.
    EXPECT_GT(limiter.acquire("d", 1000), 0);
    EXPECT_EQ(limiter.acquire("a", 2000), 0) << "keys already counted go on";
    EXPECT_EQ(limiter.acquire("d", server::RateLimiter::kWindowMs), 0);
}

// Logins of many long ids: the cache stays within its bytes, and forgetting costs nothing but a
// lookup: every player is still served with its own binding.
TEST_F(ServiceLimitsTest, TheBindingCacheStaysWithinItsBytes) {
    constexpr size_t kBudget = 8192;
    start({.actionsPerPlayerPerMinute = 0, .newIdsPerAddressPerMinute = 0, .rememberedBytes = kBudget});
    std::vector<std::string> uids;
    // Each id is 124 bytes long, so 300 of them take 37,200 bytes, over four times the budget: the
    // cache cannot hold them all.
    for (int i = 0; i < 300; ++i) {
        uids.push_back(std::string(120, 'x') + std::to_string(1000 + i));
        ASSERT_EQ(login(uids.back()).status, 200);
        ASSERT_LE(service_->rememberedBytes(), kBudget);
    }
    EXPECT_GT(service_->rememberedBytes(), 0u);
    for (const auto& uid : uids) {
        const std::string update = json{{"uid", uid}, {"gameinfo", "{}"}}.dump();
        EXPECT_EQ(service_->updateGameinfo(update, "Bearer secret-" + uid).status, 200);
        // Wrong for every player, the first included because of the added x. Sent right after the
        // correct secret, it shows that one accepted request does not let the next through.
        EXPECT_EQ(service_->updateGameinfo(update, "Bearer secret-" + uids[0] + "x").status, 401);
    }
}

}  // namespace
}  // namespace nock::testing
