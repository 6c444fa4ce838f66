// Preferences: round trip through the file, atomic writes, corrupt files set aside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace nock::test {
namespace {

namespace fs = std::filesystem;

// Every test works on a path of its own, and nothing exists there until the test writes or saves.
struct PreferencesTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        // The process id keeps separate runs apart, and the test's name keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() / ("nock-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed may have left files here that would
        // load as if this test had saved them.
        fs::remove_all(dir);
        // "sub" is not created here, so a test that saves first also checks that save() makes the
        // missing folder.
        file = dir / "sub" / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a Preferences opens the file. Binary mode keeps control bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Copies the raw bytes through the stream buffer. A missing file and an empty one both give an
    // empty string, so callers check existence separately.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PreferencesTest, RoundTripThroughTheFile) {
    {
        Preferences p(file);
        EXPECT_FALSE(p.hasKey("uid"));
        p.setString("uid", "abc-123");
        p.setInt("firsttime", 1);
        p.setString("Sound", "off");
        p.setInt("neg", -7);
        // Set and deleted before the save, so the key must not reach the file.
        p.deleteKey("Sound");
        ASSERT_TRUE(p.save());
        EXPECT_FALSE(p.dirty());
    }
    // A second object on the same path: what it knows can only have come from the file.
    Preferences q(file);
    EXPECT_EQ(q.getString("uid"), "abc-123");
    EXPECT_EQ(q.getInt("firsttime"), 1);
    EXPECT_EQ(q.getInt("neg"), -7);
    EXPECT_FALSE(q.hasKey("Sound"));
    EXPECT_EQ(q.getString("Sound", "on"), "on");
    // The wrong type reads as the default, as a missing key does.
    EXPECT_EQ(q.getInt("uid", 42), 42);
    EXPECT_EQ(q.getString("firsttime", "x"), "x");
    // A leftover .tmp would mean the new text was written but not renamed into place.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(PreferencesTest, NothingChangedWritesNothing) {
    Preferences p(file);
    // With nothing to save, save() still reports success, and it must not create the file.
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(fs::exists(file));
    p.setInt("a", 1);
    p.save();
    fs::remove(file);
    p.setInt("a", 1);  // same value: not a change
    EXPECT_FALSE(p.dirty());
}

struct BadFile {
    const char* name;
    const char* text;
};

// The fixture derives from plain Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class CorruptTable : public PreferencesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CorruptTable, IsSetAsideWithALogLineAndDefaultsUsed) {
    write(GetParam().text);
    // The capture has to be in place before the constructor below, which loads the file and logs.
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.hasKey("uid"));
    EXPECT_EQ(p.getInt("firsttime", 5), 5);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("set aside"), std::string::npos);
    // The suffix is added to the whole name, giving prefs.json.corrupt, rather than replacing the
    // extension.
    fs::path aside = file.string() + ".corrupt";
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(read(aside), GetParam().text);  // kept as it was, for a look later
    // With the bad file moved away, the path is free again and an ordinary save must work.
    p.setString("uid", "fresh");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(Preferences(file).getString("uid"), "fresh");
}

// The last row is valid JSON whose top level is an array, so parsing alone is not enough to accept
// a file. The row names become part of the test names, where GoogleTest allows only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, CorruptTable,
                         ::testing::Values(BadFile{"truncated", "{\"uid\": \"abc\", \"first"},
                                           BadFile{"empty", ""}, BadFile{"garbage", "\x01\x02not json"},
                                           BadFile{"not_an_object", "[1, 2, 3]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ValuesOfOtherKindsAreIgnoredWithALogLineEach) {
    // "a" and "b" are usable. A fraction, an array and a number above 2147483647 are not, which
    // makes the three log lines counted below.
    write(R"({"a": 1, "b": "two", "c": 1.5, "d": [1], "e": 99999999999})");
    LogCapture log;
    Preferences p(file);
    EXPECT_EQ(p.getInt("a"), 1);
    EXPECT_EQ(p.getString("b"), "two");
    EXPECT_FALSE(p.hasKey("c"));
    EXPECT_FALSE(p.hasKey("d"));
    EXPECT_FALSE(p.hasKey("e"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("\"e\" holds 99999999999"));
    // Unlike a corrupt file, one with some unusable values stays where it is.
    EXPECT_TRUE(fs::exists(file));
}

// Integers are read exactly or not at all: 2^64 - 1 once read as -1, while 2^63 was dropped.
TEST_F(PreferencesTest, IntegersAreReadExactlyOrLeftOut) {
    // An empty value means the key must be absent after reading.
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Both ends of int are kept and their neighbours dropped. 4294967295 would become -1 if cut to
    // 32 bits. 1e3 and -0.0 are whole numbers in value but written as floating point, so they are
    // left out too.
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"0", 0},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967295", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"1e3", std::nullopt},
        {"-0.0", std::nullopt},
    };
    for (const Case& c : cases) {
        Preferences p;
        // Reading succeeds even when the number is dropped: one unusable value does not spoil the
        // text.
        ASSERT_TRUE(p.readText(std::string(R"({"n": )") + c.text + "}")) << c.text;
        EXPECT_EQ(p.hasKey("n"), c.value.has_value()) << c.text;
        if (c.value) {
            // The default 7 is no row's expected value, so falling back to it cannot pass for a
            // correct read.
            EXPECT_EQ(p.getInt("n", 7), *c.value) << c.text;
        }
    }
}

TEST_F(PreferencesTest, TextWithANulByteOrDeepNestingIsSetAside) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL. As a plain C string the first case would end
    // there and be a valid object. The third is well formed, but nests 100 arrays.
    const std::string cases[] = {
        "{\"uid\": \"a\"}\0{\"uid\": \"b\"}"s, "{\"uid\": \"a\"\0}"s,
        "{\"uid\": \"a\", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}"};
    for (const std::string& text : cases) {
        write(text);
        LogCapture log;
        Preferences p(file);
        EXPECT_FALSE(p.hasKey("uid"));
        EXPECT_TRUE(log.contains("set aside"));
        EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
    }
}

// A file cut short at any byte, or with any byte flipped, never crashes the start: either it
// still reads as a whole, or it is set aside and the game starts from defaults.
TEST_F(PreferencesTest, EveryTruncationAndFlippedByteStartsCleanly) {
    Preferences good(file);
    good.setString("uid", "0123456789abcdef0123456789abcdef");
    good.setInt("firsttime", 1);
    good.setString("Sound", "off");
    ASSERT_TRUE(good.save());
    const std::string whole = read(file);
    // Loads one damaged text and judges it by what became of the file: still in place means it
    // must parse, moved means the log, the copy and the defaults must all agree.
    const auto check = [&](const std::string& text, const std::string& what) {
        write(text);
        // Clears the copy from the previous round, so the one read below belongs to this text.
        fs::remove(file.string() + ".corrupt");
        LogCapture log;
        Preferences p(file);
        if (fs::exists(file)) {
            EXPECT_TRUE(p.readText(text)) << what;  // kept: it still reads as a whole
        } else {
            EXPECT_TRUE(log.contains("set aside")) << what;
            EXPECT_EQ(read(file.string() + ".corrupt"), text) << what;
            EXPECT_FALSE(p.hasKey("uid")) << what;
        }
    };
    // Starts at 0, the empty file, and stops one byte short of the whole text.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        check(whole.substr(0, cut), "cut at " + std::to_string(cut));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Some flips leave valid JSON: 0x20 turns 'a' (0x61) into 'A' (0x41) inside a string. That
        // is why check accepts both outcomes.
        for (unsigned char bit : {0x01, 0x20, 0x80}) {
            std::string flipped = whole;
            flipped[at] = static_cast<char>(flipped[at] ^ bit);
            check(flipped, "byte " + std::to_string(at) + " ^ " + std::to_string(bit));
        }
    }
}

// A file made read-only is still read, and saving replaces it (the rename needs only the folder).
TEST_F(PreferencesTest, ReadOnlyFileIsReadAndReplacedOnSave) {
    Preferences first(file);
    first.setString("uid", "keep");
    ASSERT_TRUE(first.save());
    // Replaces all permission bits, so even the owner can no longer open the file for writing.
    fs::permissions(file, fs::perms::owner_read);
    Preferences p(file);
    EXPECT_EQ(p.getString("uid"), "keep");
    p.setInt("firsttime", 1);
    EXPECT_TRUE(p.save());
    Preferences again(file);
    EXPECT_EQ(again.getString("uid"), "keep");
    EXPECT_EQ(again.getInt("firsttime"), 1);
}

TEST_F(PreferencesTest, FileDeletedMidRunIsWrittenAgainWithEveryValue) {
    Preferences p(file);
    p.setString("uid", "keep");
    ASSERT_TRUE(p.save());
    // Takes the folder too. "uid" has not changed since the last save, so writing only changed
    // keys would lose it.
    fs::remove_all(file.parent_path());
    p.setInt("firsttime", 1);
    ASSERT_TRUE(p.save());
    Preferences again(file);
    EXPECT_EQ(again.getString("uid"), "keep");
    EXPECT_EQ(again.getInt("firsttime"), 1);
}

TEST_F(PreferencesTest, UnwritableFolderFailsWithALogLine) {
    write("{}");
    fs::path blocked = dir / "sub" / "prefs.json" / "inside.json";  // a file where a folder must be
    Preferences p(blocked);
    p.setInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(p.save());
    // A failed save leaves the values marked as unsaved, so a later save() does not skip them.
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(log.contains("cannot write"));
}

TEST(PreferencesPath, DataDirThenXdgThenHome) {
    EXPECT_EQ(Preferences::defaultPath("/data/x"), fs::path("/data/x/prefs.json"));
    // getenv may return null, which std::string must not be built from. The values are copied
    // because the setenv calls below can invalidate the returned pointers.
    std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/me", 1);
    // Both variables are set here, so this shows that XDG_CONFIG_HOME goes before HOME.
    EXPECT_EQ(Preferences::defaultPath(), fs::path("/xdg/nock/prefs.json"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(Preferences::defaultPath(), fs::path("/home/me/.config/nock/prefs.json"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Preferences::defaultPath(), fs::path("/home/me/.config/nock/prefs.json"));
    // If it was unset or empty before, it stays unset from the call above.
    if (!oldXdg.empty()) ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace nock::test
