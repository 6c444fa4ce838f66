#pragma once
// The offline badge on a canvas, at `place` (see OfflineBadge).
#include "game/content/scenes/UiBuild.h"

void BuildOfflineBadge(nock::Engine& engine, nock::Transform& canvas, const ui_build::Place& place);
