#pragma once
// The volume sliders of the settings page, put on the two audio managers' sources: effects at
// the slider's share of full volume, music at its share of the volume the scene gave it. They
// sit beside the mute switches, which stay as they are.
namespace nock {
class Engine;
}

namespace AudioVolume {

void Apply(nock::Engine& engine);

}  // namespace AudioVolume
