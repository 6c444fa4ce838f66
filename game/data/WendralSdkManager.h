#pragma once
// The bridge to the account service. The publisher's closed SDK is replaced by the local account
// provider; the bridge keeps the SDK's three calls and its answer through loginCallback.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/data/AccountProvider.h"

namespace nock {
class Engine;
}

class WendralSdkManager : public nock::Component {
  public:
    static constexpr float kLoginDelay = 0.2f;
    // A "fail" answer is asked again after a delay that doubles up to this.
    static constexpr float kMaxRetryDelay = 30.0f;

    static inline nock::InstanceSlot<WendralSdkManager> Instance;

    // The bridge of the scene, or a new persistent object named after the class.
    static WendralSdkManager& Get(nock::Engine& engine);

    void awake() override;
    void onDestroy() override;

    // The account service; made on the first call (the local provider in the data folder).
    AccountProvider& getActivityClass();
    // Puts another account service behind the bridge (a test's, say).
    void setActivityClass(std::unique_ptr<AccountProvider> provider);

    bool isLogin();
    void logout();
    // Waits 0.2 s of game time, then asks the account service to log in; the answer comes to
    // loginCallback. Start it on this bridge.
    nock::Routine login();
    // The account id, or "fail".
    void loginCallback(const std::string& data);

    float retryDelay() const { return fRetryDelay; }

  private:
    void callLogin();
    nock::Routine retryLogin(float delay);

    std::unique_ptr<AccountProvider> jc;
    float fRetryDelay = kLoginDelay;
};
