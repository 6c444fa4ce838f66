// Finding the asset folder: the environment's, the installed layout beside the executable, or
// the build's source folder, each only when it holds the marker file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/AssetFolder.h"

namespace nock {
namespace {

namespace fs = std::filesystem;

struct AssetFolderTest : ::testing::Test {
    void SetUp() override {
        // One folder per process and test: ctest runs these side by side, other checkouts too.
        root = fs::path(::testing::TempDir()) /
               ("nock_asset_folder_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "source" / "assets");
        search.envVar = "NOCK_TEST_ASSETS";
        search.besideExecutable = {"../share/nock/assets"};
        search.buildFallback = root / "source" / "assets";
        search.marker = "game_info.json";
        unsetenv(search.envVar.c_str());
    }
    void TearDown() override {
        unsetenv(search.envVar.c_str());
        fs::remove_all(root);
    }
    fs::path Folder(const fs::path& path, bool withMarker) {
        fs::create_directories(path);
        if (withMarker) std::ofstream(path / "game_info.json") << "{}";
        return path;
    }
    fs::path Exe() const { return root / "prefix" / "bin"; }

    fs::path root;
    AssetFolderSearch search;
};

TEST_F(AssetFolderTest, AnInstalledGameFindsTheShareFolderBesideItsProgram) {
    const fs::path installed = Folder(root / "prefix" / "share" / "nock" / "assets", true);
    EXPECT_EQ(findAssetFolder(search, Exe()), installed);
}

TEST_F(AssetFolderTest, WithoutAnInstallTheBuildsSourceFolderServes) {
    EXPECT_EQ(findAssetFolder(search, Exe()), search.buildFallback);
    // An install whose files were removed does not count.
    Folder(root / "prefix" / "share" / "nock" / "assets", false);
    EXPECT_EQ(findAssetFolder(search, Exe()), search.buildFallback);
    EXPECT_EQ(findAssetFolder(search, {}), search.buildFallback);
}

TEST_F(AssetFolderTest, TheEnvironmentWinsWhenItNamesARealAssetFolder) {
    const fs::path installed = Folder(root / "prefix" / "share" / "nock" / "assets", true);
    const fs::path mine = Folder(root / "mine", true);
    setenv(search.envVar.c_str(), mine.c_str(), 1);
    EXPECT_EQ(findAssetFolder(search, Exe()), mine);
    setenv(search.envVar.c_str(), (root / "nowhere").c_str(), 1);
    EXPECT_EQ(findAssetFolder(search, Exe()), installed);
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTestProgram) {
    const fs::path folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace nock
