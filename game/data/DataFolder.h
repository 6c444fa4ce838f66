#pragma once
// The persistent data folder of the device: the account file, the embedded server's database and
// the old "PlayerData.xml" live here. --data-dir sets it; otherwise it follows XDG.
#include <filesystem>
#include <string>

// The folder in use; the default one until set.
const std::filesystem::path& persistentDataPath();
void setPersistentDataPath(std::filesystem::path folder);

// dataDir when given, else $XDG_DATA_HOME/nock or ~/.local/share/nock.
std::filesystem::path defaultDataFolder(const std::string& dataDir = {});
