#pragma once
// The tints the shop's pictures switch between.
#include "engine/core/Math.h"

inline constexpr nock::Color kWhite{1, 1, 1, 1};  // the picture as drawn
