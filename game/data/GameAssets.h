#pragma once
// The game's asset folder (catalog, game information, level layouts): $NOCK_ASSETS, else the
// installed share folder beside the executable, else the source tree the game was built from.
#include <string>

std::string GameAssetsDir();
