// The game's entry point: the command line, the game server (the --server URL or one started
// in this process), then the game. (The browser's: nock_web_main.cpp.)
#include <iostream>

#include "game/content/GameApp.h"
#include "game/content/GameOptions.h"
#include "game/data/DataFolder.h"
#include "game/data/GameServerLink.h"

int main(int argc, char** argv) {
    GameOptions opts;
    if (auto code = parseGameOptions(argc, argv, opts, std::cout, std::cerr)) return *code;
    if (!opts.writeIcon.empty()) return writeIcon(opts.writeIcon, opts.iconSize);
    // Made before the game and kept until it has ended: the data manager's last save at quit
    // still reaches the embedded server.
    GameServerLink serverLink;
    serverLink.open(opts.server, defaultDataFolder(opts.dataDir));
    return runGame(opts);
}
