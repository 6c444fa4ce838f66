#pragma once
// The ten battle backgrounds as templates "Bgs/bg_0" .. "Bgs/bg_9": sky, hills, drifting clouds
// and the solid ground the fallen fighters land on, from the pictures of the art library.
namespace nock {
class Engine;
}

constexpr const char* kBackgroundTemplatePrefix = "Bgs/bg_";

// Needs the art library in the resources (art::registerArt).
void RegisterBackgrounds(nock::Engine& engine);
