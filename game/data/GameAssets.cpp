/*
 * Describes where to look for the assets and which marker file identifies the folder, then returns
 * the search result as a string.
 */
#include "game/data/GameAssets.h"

#include "engine/platform/AssetFolder.h"

#ifndef NOCK_INSTALLED_ASSETS
#define NOCK_INSTALLED_ASSETS "../share/nock/assets"
#endif

std::string GameAssetsDir() {
    nock::AssetFolderSearch search;
    search.envVar = "NOCK_ASSETS";
    search.besideExecutable = {NOCK_INSTALLED_ASSETS};
    search.buildFallback = NOCK_ASSETS_DIR;
    search.marker = "game_info.json";
    return nock::findAssetFolder(search, nock::executableFolder()).string();
}
