#pragma once
// Where a program's data files are, wherever it was started from: a folder named by an
// environment variable, else the installed layout beside the executable (<prefix>/bin/nock finds
// <prefix>/share/nock/assets), else the build's own source folder. A folder counts only if it
// holds the marker file, so a half-removed install falls through to the next one.
#include <filesystem>
#include <string>
#include <vector>

namespace nock {

struct AssetFolderSearch {
    std::string envVar;                                   // empty: not asked
    std::vector<std::filesystem::path> besideExecutable;  // relative to the executable's folder
    std::filesystem::path buildFallback;
    std::string marker;  // a file every real asset folder holds
};

// The first folder that holds the marker; the fallback when none does (its absence is then
// reported by whoever opens the files).
std::filesystem::path findAssetFolder(const AssetFolderSearch& search,
                                      const std::filesystem::path& executableFolder);

// The running program's folder (empty when the system cannot tell).
std::filesystem::path executableFolder();

}  // namespace nock
