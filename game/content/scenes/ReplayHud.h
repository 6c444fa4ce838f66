#pragma once
// The instant replay's pieces of the battle screen: the offer button and the cover shown while
// a replay plays (a slim frame, the caption, and a transparent body that takes every press, so
// no aim starts on the paused field).
#include "engine/core/Ref.h"

namespace nock {
class Button;
class Engine;
class GameObject;
class Transform;
}  // namespace nock

struct ReplayHud {
    nock::Ref<nock::Button> button;
    nock::Ref<nock::GameObject> cover;
};

ReplayHud BuildReplayHud(nock::Engine& engine, nock::Transform& canvas);
