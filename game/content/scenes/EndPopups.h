#pragma once
// The end-of-level popups and the video-reward board: victory (light rays, new-best badge, the
// coin count), game over (the continue-by-video element) and the four gifts of supports.
namespace nock {
class Engine;
class GameObject;
}  // namespace nock

void BuildVictoryPopup(nock::Engine& engine, nock::GameObject& popup);
void BuildGameoverPopup(nock::Engine& engine, nock::GameObject& popup);
void BuildVideoRewardPopup(nock::Engine& engine, nock::GameObject& popup);
