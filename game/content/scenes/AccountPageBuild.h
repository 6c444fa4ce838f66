#pragma once
// The account transfer page inside the settings popup, and its button on the "更多设置" page.
namespace nock {
class Engine;
class GameObject;
}  // namespace nock
class AccountPage;
class MoreSettings;

AccountPage* BuildAccountPage(nock::Engine& engine, nock::GameObject& settingPopup, MoreSettings& more);
