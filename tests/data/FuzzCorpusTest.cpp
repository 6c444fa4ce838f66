// Every saved fuzz input (seeds, and each finding of scripts/fuzz.sh) replayed through the same
// check the fuzz target runs, so a decoder fault found once stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "fuzz/FuzzChecks.h"

namespace {

namespace fs = std::filesystem;

fs::path corpusFolder() {
    return fs::path(NOCK_ASSETS_DIR).parent_path() / "fuzz" / "corpus";
}

TEST(FuzzCorpus, EverySavedInputPassesItsDecodersCheck) {
    nock::LogCapture quiet;  // the decoders log what they refuse
    for (const auto& target : fuzz_checks::Targets()) {
        SCOPED_TRACE(target.name);
        const fs::path folder = corpusFolder() / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        int inputs = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(target.check(text.str()), "") << entry.path();
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << "every target keeps at least its seeds";
    }
}

}  // namespace
