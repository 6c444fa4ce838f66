/*
 * Logs the player in through an exchangeable account provider and passes the account id to the
 * data manager. login waits briefly and then goes through callLogin; the provider's answer lands
 * in loginCallback, which either loads the player or starts retryLogin. That cycle goes on for as
 * long as the answer is "fail".
 */
#include "game/data/WendralSdkManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/DataFolder.h"
#include "game/data/LocalAccountProvider.h"
#include "game/data/TheDataManager.h"

using namespace nock;

WendralSdkManager& WendralSdkManager::Get(Engine& engine) {
    return findOrCreateInstance(engine, Instance, "WendralSdkManager", /*persistent=*/true);
}

void WendralSdkManager::awake() {
    claimPersistentInstance(Instance, *this);
}

void WendralSdkManager::onDestroy() {
    Instance.release(*this);
}

AccountProvider& WendralSdkManager::getActivityClass() {
    // Made on first use, so a provider set beforehand is kept and no local one is built. After
    // setActivityClass with null, the next call makes a local one again.
    if (!jc) jc = std::make_unique<LocalAccountProvider>(persistentDataPath());
    return *jc;
}

void WendralSdkManager::setActivityClass(std::unique_ptr<AccountProvider> provider) {
    // The previous provider is destroyed here, so a reference taken earlier from getActivityClass
    // must not be used afterwards.
    jc = std::move(provider);
}

bool WendralSdkManager::isLogin() {
    return getActivityClass().isLogin();
}

void WendralSdkManager::logout() {
    getActivityClass().logout();
}

Routine WendralSdkManager::login() {
    // Real time: the level-1 tutorial holds game time at 0, and the login must not wait for it.
    co_await WaitForSecondsRealtime{kLoginDelay};
    callLogin();
}

void WendralSdkManager::callLogin() {
    getActivityClass().login([this](const std::string& data) { loginCallback(data); });
}

Routine WendralSdkManager::retryLogin(float delay) {
    // Real time: a paused game still gets its login.
    co_await WaitForSecondsRealtime{delay};
    callLogin();
}

void WendralSdkManager::loginCallback(const std::string& data) {
    if (data == "fail") {
        char line[96];
        std::snprintf(line, sizeof line, "loginCallback==fail, asking again in %.1f s",
                      static_cast<double>(fRetryDelay));
        logLine(line);
        // This retry gets the current delay and the doubling is for the next one: 0.2 s, 0.4, 0.8
        // and so on to 25.6, then 30 each time.
        startCoroutine(retryLogin(fRetryDelay));
        fRetryDelay = std::min(fRetryDelay * 2.0f, kMaxRetryDelay);
        return;
    }
    // A successful answer resets the delay, so a later failure starts again from the short wait.
    fRetryDelay = kLoginDelay;
    if (TheDataManager* data_manager = TheDataManager::Instance.get()) {
        data_manager->LoadDataPlayer(data);
    } else {
        logLine("loginCallback==: no data manager to load the player");
    }
}
