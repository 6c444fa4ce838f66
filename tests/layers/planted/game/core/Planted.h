#pragma once
// A formula file that reaches up into the screens: the layer check must name this include.
#include "game/ui/TheUiManager.h"
