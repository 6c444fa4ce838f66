// The game's entry point: the command line, then the game.
#include <iostream>

#include "game/content/GameApp.h"
#include "game/content/GameOptions.h"

int main(int argc, char** argv) {
    GameOptions opts;
    if (auto code = parseGameOptions(argc, argv, opts, std::cout, std::cerr)) return *code;
    return runGame(opts);
}
