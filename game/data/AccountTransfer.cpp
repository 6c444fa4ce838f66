/*
 * Check decodes a recovery code and asks the server about its account; Apply then makes this
 * device use that account. Apply does not repeat the check, so call it with the account from a
 * Result whose ok is true.
 */
#include "game/data/AccountTransfer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/data/HttpHelper.h"
#include "game/data/RecoveryCode.h"
#include "game/data/TheDataManager.h"
#include "game/data/WendralSdkManager.h"

namespace account_transfer {

// `done` must hold a callable, as it is invoked without a test.
void Check(nock::Engine& engine, const std::string& code, std::function<void(const Result&)> done) {
    const recovery_code::Decoded decoded = recovery_code::Decode(code);
    if (!decoded.account) {
        done({false, {}, decoded.error});
        return;
    }
    nock::HttpClient* http = engine.service<nock::HttpClient>();
    if (!http) {
        done({false, {}, kNoServerText});
        return;
    }
    const LocalAccountProvider::Account account = *decoded.account;
    // Sent with the code's secret, and never logged: it is the key to the account.
    const nock::HttpHeaders headers = {{"Content-Type", "application/json"},
                                       {"Authorization", "Bearer " + account.secret}};
    const std::string body = nlohmann::json{{"uid", account.id}}.dump();
    nock::logLine("account transfer: asking the server about account " + account.id);
    // The request can finish after Check has returned, so the callback holds its own copies of
    // account and done.
    http->post(HttpHelper::baseUrl + kCheckPath, body, headers, [account, done](const nock::HttpResponse& r) {
        if (r.ok)
            done({true, account, {}});
        else if (r.status == 401 || r.status == 403)
            done({false, {}, kUnknownText});
        else
            done({false, {}, kNoServerText});
    });
}

bool Apply(nock::Engine& engine, const LocalAccountProvider::Account& account) {
    auto* local = dynamic_cast<LocalAccountProvider*>(&WendralSdkManager::Get(engine).getActivityClass());
    // Also false when the provider in use is not a LocalAccountProvider.
    if (!local || !local->adoptAccount(account)) return false;
    nock::logLine("account transfer: this device now plays as " + account.id);
    engine.prefs().setString("uid", account.id);
    engine.prefs().save();
    // Comes after the uid is stored, so a login started here already has the new one available.
    if (TheDataManager* data = TheDataManager::Instance.get()) data->Init();
    return true;
}

}  // namespace account_transfer
