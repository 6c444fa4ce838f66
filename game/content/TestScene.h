#pragma once
// The gallery scene for screenshots and render checks: a background with its ground and
// platforms, the four fighters dressed in their outfits, a Chinese label and an English one.
#include <string>

namespace nock {
class Engine;
class Camera;
}  // namespace nock

inline constexpr const char* kTestSceneName = "TestScene";

// Builds the scene into the current one (the camera included) and returns its camera.
nock::Camera* buildTestScene(nock::Engine& engine, int backgroundIndex = 0);

// Registers the scene under kTestSceneName, built on background `backgroundIndex`.
void registerTestScene(nock::Engine& engine, int backgroundIndex = 0);
