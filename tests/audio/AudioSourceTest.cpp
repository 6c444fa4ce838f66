// Audio sources on the silent device: overlapping one-shots, mute, volume, loop, stop, lifetime.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"

namespace {

using namespace nock;
using audiotest::runFor;
using audiotest::toneClip;

// Each test gets its own engine and reads results back from the silent device: played() keeps
// every voice started, with the settings it started with, while audibleNow() lists what can be
// heard at that moment. Members initialise in declaration order, so engine has to come first and
// the device has to be installed before the source is created. Casting to a reference throws if
// another kind of device was installed, so no test runs on with a null pointer.
struct AudioSourceTest : ::testing::Test {
    Engine engine;
    SilentAudioDevice& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
    GameObject* obj = engine.createObject("speaker");
    AudioSource* source = obj->addComponent<AudioSource>();
    std::shared_ptr<AudioClip> coin = toneClip("coin", 0.5f);
    std::shared_ptr<AudioClip> track = toneClip("track", 1.0f);
};

TEST_F(AudioSourceTest, OneShotsInTheSameTickOverlap) {
    source->playOneShot(coin);
    source->playOneShot(coin);
    EXPECT_EQ(device.countPlayed("coin"), 2u);
    EXPECT_EQ(device.audibleNow().size(), 2u);
    EXPECT_EQ(source->oneShotsPlaying(), 2u);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's own clip";
}

TEST_F(AudioSourceTest, ManyOneShotsNeverCutEachOtherOff) {
    for (int i = 0; i < 100; ++i) source->playOneShot(coin);
    EXPECT_EQ(device.audibleNow().size(), 100u);
}

// A clip still being made is not waited for: it counts as playing until it is there, then ends
// once its length has passed since it was asked for.
TEST_F(AudioSourceTest, AOneShotOfAClipStillBeingMadeDoesNotWaitForIt) {
    // The clip's ready check reads this same bool, so setting it here makes the clip ready. Asking
    // for the samples any earlier adds a test failure.
    auto made = std::make_shared<bool>(false);
    source->playOneShot(audiotest::toneMadeLater("late", 0.5f, made));
    runFor(engine, 1.0f);
    EXPECT_EQ(source->oneShotsPlaying(), 1u);
    *made = true;
    // The clip is 0.5 s long but only 0.05 s passes after it becomes ready. The one-shot can be
    // over by now only if its time ran from the playOneShot call.
    runFor(engine, 0.05f);
    EXPECT_EQ(source->oneShotsPlaying(), 0u);
    EXPECT_EQ(device.countPlayed("late"), 1u);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLength) {
    source->playOneShot(coin);
    // The two runs bracket the 0.5 s length: still playing at 0.45 s, over by 0.55 s. The margin
    // keeps the test independent of the exact tick on which the voice ends.
    runFor(engine, 0.45f);
    EXPECT_EQ(source->oneShotsPlaying(), 1u);
    runFor(engine, 0.1f);
    EXPECT_EQ(source->oneShotsPlaying(), 0u);
    EXPECT_TRUE(device.audibleNow().empty());
}

TEST_F(AudioSourceTest, MuteIsRecordedAndSilencesWhatIsAlreadySounding) {
    source->playOneShot(coin);
    source->setMute(true);
    EXPECT_TRUE(device.audibleNow().empty()) << "muting the source silences its playing sounds";
    EXPECT_EQ(source->oneShotsPlaying(), 1u) << "muted sounds play on, unheard";

    source->playOneShot(coin);
    ASSERT_EQ(device.played().size(), 2u);
    // The record holds the mute state at the start of the voice, so the first entry stays unmuted
    // even though that voice has since been silenced.
    EXPECT_FALSE(device.played()[0].muted);
    EXPECT_TRUE(device.played()[1].muted);

    // Both voices come back, including the one that started muted, because no time has passed and
    // neither has ended.
    source->setMute(false);
    EXPECT_EQ(device.audibleNow().size(), 2u);
}

TEST_F(AudioSourceTest, VolumeScalesOneShotsAndFollowsChanges) {
    source->setVolume(0.5f);
    source->playOneShot(coin, 0.5f);
    ASSERT_EQ(device.played().size(), 1u);
    // Source volume times the one-shot's own volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device.played()[0].volume, 0.25f);
    source->setVolume(2.0f);  // clamped
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // The one-shot keeps its own factor when the source changes: 1.0 * 0.5 = 0.5. The running
    // voice is looked up by its id.
    EXPECT_FLOAT_EQ(device.voice(device.played()[0].voice)->volume, 0.5f);
    source->setVolume(0.0f);
    EXPECT_TRUE(device.audibleNow().empty());
}

TEST_F(AudioSourceTest, LoopPlaysOnPastItsLengthUntilStopped) {
    source->setClip(track);
    source->setLoop(true);
    source->play();
    runFor(engine, 3.0f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device.audibleNow().empty());
}

TEST_F(AudioSourceTest, PlayWithoutLoopEndsAndPlayAgainRestarts) {
    source->setClip(track);
    source->play();
    source->play();  // restarts: the first voice goes
    EXPECT_EQ(device.played().size(), 2u);
    EXPECT_EQ(device.audibleNow().size(), 1u);
    runFor(engine, 1.05f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
    source->setClip(track);
    source->play();
    source->playOneShot(coin);
    source->stop();
    EXPECT_TRUE(device.audibleNow().empty());
    EXPECT_EQ(source->oneShotsPlaying(), 0u);
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourcePlaysNothing) {
    obj->setActive(false);
    source->playOneShot(coin);
    // Active again before the second half, so only the disabled component can hold play() back.
    obj->setActive(true);
    source->setEnabled(false);
    source->setClip(track);
    source->play();
    EXPECT_TRUE(device.played().empty());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    source->setClip(track);
    source->setLoop(true);
    source->play();
    source->playOneShot(coin);
    obj->setActive(false);
    EXPECT_TRUE(device.audibleNow().empty());

    // Starts the loop again so there is a sound for the destruction to end. Without it the last
    // check would pass on the silence left by setActive(false).
    obj->setActive(true);
    source->play();
    engine.destroy(obj);
    engine.flush();
    EXPECT_TRUE(device.audibleNow().empty());
}

TEST_F(AudioSourceTest, NullClipIsIgnored) {
    source->playOneShot(nullptr);
    // The fixture sets no clip on the source, so this covers play() with nothing to play.
    source->play();
    EXPECT_TRUE(device.played().empty());
}

TEST(AudioServiceTest, SourceWithoutAServiceFallsBackToTheSilentDevice) {
    Engine engine;
    auto* source = engine.createObject("speaker")->addComponent<AudioSource>();
    source->playOneShot(toneClip("click", 0.1f));
    SilentAudioDevice* device = SilentAudioDevice::of(engine);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->countPlayed("click"), 1u);
}

TEST(AudioServiceTest, HeadlessInstallIsSilentAndQuiet) {
    // Capturing starts before the engine exists, so lines logged while it is built or the device
    // is installed count too.
    LogCapture log;
    Engine engine;
    AudioDevice& device = installAudio(engine, /*headless=*/true);
    EXPECT_TRUE(device.silent());
    EXPECT_TRUE(log.lines().empty());
}

TEST(AudioClipTest, GeneratorRunsOnceOnFirstUse) {
    int runs = 0;
    AudioClip clip("lazy", 100, [&runs] {
        ++runs;
        return std::vector<float>(250, 0.1f);
    });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(clip.generated());
    // 250 samples at a rate of 100 give 2.5 s. After both queries the generator has run once, so
    // its result is kept between them.
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
    EXPECT_EQ(clip.sampleCount(), 250u);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(clip.generated());
}

TEST(AudioClipTest, LoadFindsTheClipByPath) {
    Resources resources;
    resources.add<AudioClip>("Sounds/beep", toneClip("beep", 0.1f));
    ASSERT_NE(AudioClip::load(resources, "Sounds/beep"), nullptr);
    EXPECT_EQ(AudioClip::load(resources, "Sounds/beep")->name(), "beep");
    EXPECT_EQ(AudioClip::load(resources, "Sounds/missing"), nullptr);
}

}  // namespace
