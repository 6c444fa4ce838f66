#pragma once
// The second settings page (MoreSettings), built inside the settings popup: switches on the
// left, the layout, preview and sliders on the right, and the way back.
class MoreSettings;
namespace nock {
class Engine;
class GameObject;
}  // namespace nock

MoreSettings* BuildMoreSettingsPage(nock::Engine& engine, nock::GameObject& settingPopup);
