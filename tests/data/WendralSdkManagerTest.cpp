// The account bridge: the SDK's answers, and a "fail" answer asked again with a growing delay
// instead of at once without end.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/WendralSdkManager.h"

namespace {

using namespace nock;

// An account service that fails a given number of logins, then succeeds.
class ScriptedAccount final : public AccountProvider {
  public:
    // The frame list belongs to the test and must outlive this object, which keeps only the
    // pointer.
    ScriptedAccount(int failures, std::vector<int64_t>* loginFrames, Engine& engine)
        : failures_(failures), frames_(loginFrames), engine_(engine) {}
    bool isLogin() override { return loggedIn_; }
    // Notes the frame before answering, and answers before returning, so a recorded call has
    // already had its result delivered.
    void login(LoginAnswer answer) override {
        frames_->push_back(engine_.time().frameCount());
        if (failures_ > 0) {
            --failures_;
            answer("fail");
            return;
        }
        loggedIn_ = true;
        answer("device-1");
    }
    void logout() override { loggedIn_ = false; }
    std::string bearerSecret() const override { return loggedIn_ ? "s" : ""; }

  private:
    int failures_;
    std::vector<int64_t>* frames_;
    Engine& engine_;
    bool loggedIn_ = false;
};

TEST(WendralSdkManager, FailedLoginIsAskedAgainAfterADoublingDelay) {
    Engine engine;
    std::vector<int64_t> frames;
    WendralSdkManager& sdk = WendralSdkManager::Get(engine);
    sdk.setActivityClass(std::make_unique<ScriptedAccount>(5, &frames, engine));
    LogCapture log;
    sdk.startCoroutine(sdk.login());
    // Five failures and a success make six calls. They need about 12 + 12 + 24 + 48 + 96 + 192 =
    // 384 ticks, well inside the limit of 600, which only keeps a broken retry from looping
    // forever.
    for (int i = 0; i < 60 * 10 && frames.size() < 6; ++i) engine.step();

    ASSERT_EQ(frames.size(), 6u);
    // 0.2 s before the first call, then 0.2, 0.4, 0.8, 1.6, 3.2 s between the calls (in ticks).
    const std::vector<int64_t> gaps = {12, 24, 48, 96, 192};
    EXPECT_NEAR(static_cast<double>(frames[0]), 12.0, 1.0);
    for (size_t i = 0; i < gaps.size(); ++i) {
        // One tick of slack allows for rounding when a delay in seconds is turned into whole
        // ticks.
        EXPECT_NEAR(static_cast<double>(frames[i + 1] - frames[i]), static_cast<double>(gaps[i]), 1.0) << i;
    }
    EXPECT_TRUE(sdk.isLogin());
    EXPECT_FLOAT_EQ(sdk.retryDelay(), WendralSdkManager::kLoginDelay) << "success resets the delay";
    // This engine has no data manager; the login still completes and the lack of one is only
    // logged.
    EXPECT_TRUE(log.contains("no data manager"));
}

TEST(WendralSdkManager, LoginGoesAheadWhileAPopupHoldsGameTime) {
    Engine engine;
    std::vector<int64_t> frames;
    WendralSdkManager& sdk = WendralSdkManager::Get(engine);
    sdk.setActivityClass(std::make_unique<ScriptedAccount>(0, &frames, engine));
    // With game time at a standstill the first call must still come after about 12 ticks, so the
    // login delay has to count unscaled time.
    engine.time().setTimeScale(0.0f);
    sdk.startCoroutine(sdk.login());
    for (int i = 0; i < 30 && frames.empty(); ++i) engine.step();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(static_cast<double>(frames[0]), 12.0, 1.0);
    EXPECT_TRUE(sdk.isLogin());
}

TEST(WendralSdkManager, RetryDelayStopsGrowingAtThirtySeconds) {
    Engine engine;
    std::vector<int64_t> frames;
    WendralSdkManager& sdk = WendralSdkManager::Get(engine);
    sdk.setActivityClass(std::make_unique<ScriptedAccount>(1000, &frames, engine));
    // Answers go straight to the callback and the engine is never stepped. Starting from 0.2 s,
    // seven doublings give 25.6 s and an eighth would give 51.2 s, so twelve failures go well past
    // the cap.
    for (int i = 0; i < 12; ++i) sdk.loginCallback("fail");
    EXPECT_FLOAT_EQ(sdk.retryDelay(), WendralSdkManager::kMaxRetryDelay);
}

TEST(WendralSdkManager, BridgeSurvivesSceneLoadsAndDuplicatesGo) {
    Engine engine;
    engine.scenes().add("A", [](Engine& e) { e.createObject("Other"); });
    WendralSdkManager& sdk = WendralSdkManager::Get(engine);
    engine.scenes().load("A");
    engine.step();
    ASSERT_TRUE(WendralSdkManager::Instance);
    EXPECT_EQ(WendralSdkManager::Instance.get(), &sdk);
    GameObject* dup = engine.createObject("WendralSdkManager");
    // The bridge already exists, so this second one must give way and leave Get returning the
    // first.
    dup->addComponent<WendralSdkManager>();
    engine.step();
    EXPECT_EQ(&WendralSdkManager::Get(engine), &sdk);
}

}  // namespace
