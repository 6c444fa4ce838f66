#pragma once
// The long-lived audio objects of the first scene, as the scene editor would hold them.
#include "engine/core/Template.h"

// An object with the shared effects source and TheSoundManager, its list filled from "Sounds/".
nock::Template soundManagerTemplate();

// An object with a looping music source and MusicManager, its tracks taken from "Music/".
nock::Template musicManagerTemplate();

// Volume of the music source: under the effects, which play at full volume.
constexpr float kMusicVolume = 0.8f;
