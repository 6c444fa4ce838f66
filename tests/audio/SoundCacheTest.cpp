// The rendered sounds kept on disk: what is read back is bit for bit what was written, and a file
// of another synthesiser version, another rate, or a damaged one is never played.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <future>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/core/Background.h"
#include "engine/core/Resources.h"
#include "game/content/sound/MusicTracks.h"
#include "game/content/sound/SoundCache.h"
#include "game/content/sound/SoundEffects.h"
#include "game/content/sound/SoundLibrary.h"
#include "tests/server/TempDir.h"

namespace {

using nock::testing::TempDir;
using synth::CachedClip;
using synth::SoundCacheKey;

// Writes sets of clips to disk through writeSoundCache, reads them back through readSoundCache,
// and checks when the reader must answer with an empty optional instead. The first tests call the
// two functions directly on the small set from sampleSet, damaging files with readBytes and
// writeBytes. The SoundSetupTest cases go through registerSounds on a temporary folder, then
// compare the clips it hands out with a direct render and look at which files it left. A file
// counts only under the version and rate it was written with, so tests that plant a file must
// choose that key with care.
std::vector<CachedClip> sampleSet() {
    // 1e-30 and 0.333333 would not survive a format that rounded samples to integers. The empty
    // clip stands between two filled ones, so a reader that lost its place there would get music_c
    // wrong.
    return {{"sfx_a", 44100, {0.0f, 0.25f, -1.0f, 1e-30f, 0.333333f}},
            {"sfx_b", 44100, {}},
            {"music_c", 44100, {0.5f}}};
}

// Opened in binary mode so that no byte is translated on the way in. A file that cannot be opened
// gives an empty string, not an error.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the next
// read sees the new content. Truncation matters when the new bytes are fewer than the old ones.
void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SoundCacheTest, ReadsBackExactlyWhatWasWritten) {
    TempDir dir;
    // The test never creates "deeper", so the write can succeed only if writeSoundCache makes the
    // parent folder itself.
    const auto file = dir.path() / "deeper" / "set.bin";
    const SoundCacheKey key{"v1", 44100};
    ASSERT_TRUE(synth::writeSoundCache(file, key, sampleSet()));
    const auto back = synth::readSoundCache(file, key);
    ASSERT_TRUE(back.has_value());
    const auto want = sampleSet();
    ASSERT_EQ(back->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ((*back)[i].name, want[i].name);
        EXPECT_EQ((*back)[i].rate, want[i].rate);
        // Must stop the test on a mismatch: the memcmp below takes its length from the wanted clip
        // and would run past the end of a shorter one.
        ASSERT_EQ((*back)[i].samples.size(), want[i].samples.size());
        // Bit for bit (an empty set has no bytes to compare).
        EXPECT_TRUE(want[i].samples.empty() || std::memcmp((*back)[i].samples.data(), want[i].samples.data(),
                                                           want[i].samples.size() * sizeof(float)) == 0);
    }
    // Nothing is left beside it: the temporary file was renamed over the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(SoundCacheTest, AnotherVersionOrRateReadsAsAbsent) {
    TempDir dir;
    const auto file = dir.path() / "set.bin";
    ASSERT_TRUE(synth::writeSoundCache(file, {"v1", 44100}, sampleSet()));
    EXPECT_FALSE(synth::readSoundCache(file, {"v2", 44100}));
    // The version matches here and only the rate differs, so each half of the key is shown to
    // count by itself.
    EXPECT_FALSE(synth::readSoundCache(file, {"v1", 48000}));
    EXPECT_FALSE(synth::readSoundCache(dir.path() / "missing.bin", {"v1", 44100}));
}

TEST(SoundCacheTest, ADamagedFileReadsAsAbsent) {
    TempDir dir;
    const auto file = dir.path() / "set.bin";
    const SoundCacheKey key{"v1", 44100};
    ASSERT_TRUE(synth::writeSoundCache(file, key, sampleSet()));
    const std::string whole = readBytes(file);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    // Exclusive-or with a non-zero mask changes the byte whatever it held, so this copy cannot end
    // up equal to the original.
    flipped[whole.size() / 2] ^= 0x10;
    std::string sampleFlipped = whole;
    // The offset is counted from the end, so it depends on how the file ends. A changed sample
    // leaves names and lengths plausible, and the reader can refuse it only by checking the
    // content.
    sampleFlipped[whole.size() - 12] ^= 0x01;  // inside the last clip's sample
    // The entries cover different failures: too few bytes, the right length with wrong content,
    // and a complete valid file followed by extra bytes.
    const std::vector<Damage> damages = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 5)},
        {"only the header", whole.substr(0, 12)},
        {"a byte flipped", flipped},
        {"a sample's bit flipped", sampleFlipped},
        {"something else", std::string(whole.size(), 'x')},
        {"longer", whole + "tail"},
    };
    for (const Damage& d : damages) {
        // Each pass replaces the whole file, so damages do not add up from one case to the next.
        writeBytes(file, d.bytes);
        EXPECT_FALSE(synth::readSoundCache(file, key)) << d.what;
    }
}

// The game's own set-up: the first start renders and writes, a later one reads the cache.
class SoundSetupTest : public ::testing::Test {
  protected:
    std::shared_ptr<nock::AudioClip> effect(nock::Resources& r, const char* name) {
        return r.find<nock::AudioClip>(std::string("Sounds/") + name);
    }
    // GoogleTest builds a new fixture for each test, so no test finds a cache left by another. As
    // a member it also outlives the Resources and Background local to a test body.
    TempDir dir;
};

TEST_F(SoundSetupTest, AFirstStartWritesTheCacheAndALaterOnePlaysFromIt) {
    const SoundSetup setup{48000, dir.path(), nullptr};
    const auto file = dir.path() / "effects-48000.bin";
    {
        // This registry is gone before the file is altered, so the second start cannot get its
        // clips from it.
        nock::Resources first;
        registerSounds(first, setup);
        auto coin = effect(first, "sfx_coin");
        ASSERT_TRUE(coin);
        EXPECT_EQ(coin->sampleRate(), 48000);
        EXPECT_EQ(coin->samples(), synth::renderEffect("sfx_coin", 48000));
    }
    auto cached = synth::readSoundCache(file, {synth::synthVersion(), 48000});
    ASSERT_TRUE(cached);
    // Plant a mark in the cached coin: a later start that plays it read the file.
    for (CachedClip& c : *cached)
        if (c.name == "sfx_coin") c.samples.assign(3, 0.125f);
    // Saved under the current version and rate, so the later start has no reason to refuse it.
    // Three samples of 0.125 are no rendered coin, and finding them proves the file was used.
    ASSERT_TRUE(synth::writeSoundCache(file, {synth::synthVersion(), 48000}, *cached));
    nock::Resources later;
    registerSounds(later, setup);
    EXPECT_EQ(effect(later, "sfx_coin")->samples(), std::vector<float>(3, 0.125f));
}

TEST_F(SoundSetupTest, AStaleOrDamagedCacheIsRenderedAnewAndRewritten) {
    const SoundSetup setup{44100, dir.path(), nullptr};
    const auto file = dir.path() / "effects-44100.bin";
    const std::vector<float> mark(3, 0.125f);
    std::vector<CachedClip> stale;
    // The set names every sound, so a refusal must come from the version or the damage, not from a
    // missing clip.
    for (const auto& member : enumMembers<TheSoundManagerEnums::SOUND>())
        stale.push_back({std::string(member.name), 44100, mark});
    for (const std::string& writtenBy : {std::string("an older synthesiser"), std::string("damaged")}) {
        // The first pass writes a well-formed file under a foreign version. The second uses the
        // current version, so only the bit flipped below makes it unusable.
        ASSERT_TRUE(synth::writeSoundCache(
            file, {writtenBy == "damaged" ? synth::synthVersion() : writtenBy, 44100}, stale));
        if (writtenBy == "damaged") {
            std::string bytes = readBytes(file);
            bytes[bytes.size() / 3] ^= 0x40;
            writeBytes(file, bytes);
        }
        nock::Resources r;
        registerSounds(r, setup);
        EXPECT_EQ(effect(r, "sfx_coin")->samples(), synth::renderEffect("sfx_coin")) << writtenBy;
        EXPECT_TRUE(synth::readSoundCache(file, {synth::synthVersion(), 44100}))
            << writtenBy << ": rewritten";
    }
}

TEST_F(SoundSetupTest, MusicIsMadeAtTheOutputRateOnTheBackground) {
    nock::Background background;
    nock::Resources r;
    registerSounds(r, {48000, dir.path(), &background});
    const auto track = r.find<nock::AudioClip>("Music/" + std::string(synth::musicTracks()[0].name));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->sampleRate(), 48000);
    EXPECT_NEAR(track->length(), synth::musicTracks()[0].seconds(), 0.01f);
    // Nothing here waits for the worker explicitly: the test relies on the calls above not
    // returning before the track is made and its file written.
    EXPECT_TRUE(synth::readSoundCache(
        dir.path() / ("music-" + std::string(synth::musicTracks()[0].name) + "-48000.bin"),
        {synth::synthVersion(), 48000}));
}

TEST_F(SoundSetupTest, ATrackIsReadyOnceTheBackgroundHasMadeIt) {
    nock::Background background;
    std::promise<void> go;
    // share() gives a copyable future, so the lambda can be copied too. The job is posted ahead of
    // registerSounds, which puts the track's own job behind it in the queue.
    background.post([held = go.get_future().share()] { held.wait(); });  // keeps the worker busy
    nock::Resources r;
    registerSounds(r, {22050, dir.path(), &background});
    const auto track = r.find<nock::AudioClip>("Music/" + std::string(synth::musicTracks()[0].name));
    EXPECT_FALSE(track->ready());
    // Has to come before the wait below, or the worker would stay in its first job and the marker
    // job would never run.
    go.set_value();
    std::promise<void> after;
    background.post([&after] { after.set_value(); });
    after.get_future().wait();  // the worker has done all that was posted before
    EXPECT_TRUE(track->ready());
    // Asked before samples(), since that call is what takes the finished render.
    EXPECT_FALSE(track->generated()) << "ready, not yet taken";
    EXPECT_EQ(track->samples(), synth::renderTrack(0, 22050));
}

TEST_F(SoundSetupTest, ASilentOutputMakesATrackOnlyWhenItsSamplesAreAskedFor) {
    nock::Resources r;
    const std::string name(synth::musicTracks()[1].name);
    // With an output rate of 0 the sounds fall back to rates of their own: 44100 for the effects
    // file checked below, 22050 for this one.
    const auto file = dir.path() / ("music-" + name + "-22050.bin");
    {
        nock::Background background;
        registerSounds(r, {0, dir.path(), &background, /*musicAhead=*/false});
        EXPECT_FALSE(effect(r, "sfx_coin")->samples().empty());
    }  // the worker has stopped: whatever it was given is done
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "effects-44100.bin"));
    // Only meaningful before samples() is called, because that call renders the track and writes
    // this very file.
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto track = r.find<nock::AudioClip>("Music/" + name);
    EXPECT_TRUE(track->ready()) << "nothing else makes it: playing it may start at once";
    EXPECT_EQ(track->samples(), synth::renderTrack(1));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SoundSetupTest, AFolderThatCannotBeWrittenStillGivesTheSounds) {
    // A plain file stands where a parent folder is needed, so creating "cache" under it fails even
    // for a user whom permissions would not stop.
    writeBytes(dir.path() / "file", "not a folder");
    nock::Resources r;
    registerSounds(r, {0, dir.path() / "file" / "cache", nullptr});
    EXPECT_EQ(effect(r, "sfx_coin")->samples(), synth::renderEffect("sfx_coin"));
}

}  // namespace
