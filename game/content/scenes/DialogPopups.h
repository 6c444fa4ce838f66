#pragma once
// The small dialogs of the popup canvas: settings, about box, rating, daily check-in, reward,
// and the desktop build's quit confirmation. Each builder dresses an empty popup object.
namespace nock {
class Engine;
class GameObject;
class Transform;
}  // namespace nock

void BuildSettingPopup(nock::Engine& engine, nock::GameObject& popup);
void BuildAboutUsPopup(nock::Engine& engine, nock::GameObject& popup);
void BuildRatePopup(nock::Engine& engine, nock::GameObject& popup);
void BuildCheckInPopup(nock::Engine& engine, nock::GameObject& popup);
void BuildRewardPopup(nock::Engine& engine, nock::GameObject& popup);

// An inactive QuitConfirm under `canvas` (the popup canvas), or the one already there.
nock::GameObject* CreateQuitConfirm(nock::Engine& engine, nock::Transform& canvas);
