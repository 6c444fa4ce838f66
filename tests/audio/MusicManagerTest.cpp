// MusicManager: a random looping track, kept while it runs, the "Music" switch, scene loads.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "AudioTestKit.h"
#include "game/audio/MusicManager.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/core/TheEventManager.h"

namespace {

using namespace nock;
using audiotest::Counter;
using audiotest::runFor;
using audiotest::StoredSwitch;
using audiotest::toneClip;

// The music of these tests is short stand-in tracks, so nothing long is rendered.
struct MusicManagerTest : ::testing::Test {
    void SetUp() override { TheEventManager::OnSoundOnOff.add(&onOff, &Counter::Hit); }
    // The event is reached through the class and not the fixture, so it can outlive this test. The
    // counter must be removed with the same object and method it was added with, or the event
    // would keep a pointer to a destroyed Counter.
    void TearDown() override { TheEventManager::OnSoundOnOff.remove(&onOff, &Counter::Hit); }

    // Builds a manager on its own object with the given number of 2 s tracks. The manager starts
    // playing during instantiate(), so callers find the first voice in played()[0] as soon as this
    // returns, and a test that wants a stored preference to count must write it before the call.
    MusicManager* make(std::size_t tracks = 3) {
        Template tmpl{
            "Music", [tracks](GameObject& obj) {
                obj.addComponent<AudioSource>()->setLoop(true);
                auto* music = obj.addComponent<MusicManager>();
                // The tracks are added after the manager component, so this works only because the
                // manager picks its track once this function has filled the list.
                for (std::size_t i = 0; i < tracks; ++i) {
                    music->LIST_SOUND_TRACK.push_back(toneClip(("track_" + std::to_string(i)).c_str(), 2.0f));
                }
            }};
        return engine.instantiate(tmpl)->getComponent<MusicManager>();
    }
    // The clip names of the music that is sounding and can be heard.
    std::vector<std::string> audible() const { return device.audibleNow(); }

    Engine engine;
    // Depends on engine being declared above it. Installing the device here, before a test calls
    // make(), means the first track is already recorded.
    SilentAudioDevice& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
    Counter onOff;
};

TEST_F(MusicManagerTest, StartsALoopingTrackOnCreation) {
    MusicManager* music = make();
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_TRUE(device.played()[0].loop);
    runFor(engine, 5.0f);  // longer than the track: it loops
    EXPECT_TRUE(music->audioSource()->isPlaying());
    EXPECT_EQ(audible().size(), 1u);
}

TEST_F(MusicManagerTest, PlayWhileRunningKeepsTheTrack) {
    MusicManager* music = make();
    const VoiceId first = device.played()[0].voice;
    for (int i = 0; i < 10; ++i) music->Play();
    EXPECT_EQ(device.played().size(), 1u);
    // The unchanged count shows that no new voice was started, and this lookup shows that the old
    // one was not stopped either.
    EXPECT_TRUE(device.voice(first));
}

TEST_F(MusicManagerTest, AfterStopPlayMayPickAnotherTrack) {
    MusicManager* music = make();
    std::set<std::string> picked;
    // Play() keeps a running track, so each round stops first to force a new pick. If picks are
    // even and independent, the chance of missing one of three tracks in 30 rounds is about 3 *
    // (2/3)^30, or roughly 1 in 64,000.
    for (int i = 0; i < 30; ++i) {
        music->Stop();
        EXPECT_TRUE(audible().empty());
        music->Play();
        ASSERT_EQ(audible().size(), 1u);
        picked.insert(audible()[0]);
    }
    EXPECT_EQ(picked.size(), 3u) << "every track gets its turn";
}

TEST_F(MusicManagerTest, PlayHardAlwaysRestarts) {
    MusicManager* music = make();
    music->PlayHard();
    music->PlayHard();
    // One start from make() and one from each PlayHard() call.
    EXPECT_EQ(device.played().size(), 3u);
    EXPECT_EQ(audible().size(), 1u) << "one track at a time";
}

TEST_F(MusicManagerTest, MuteSilencesTheTrackWhichRunsOnAndPostsNothing) {
    MusicManager* music = make();
    // Taken after make(), so posts made during creation do not count against the mute calls.
    const int posts = onOff.posts;
    music->Mute(true);
    EXPECT_TRUE(audible().empty());
    EXPECT_TRUE(music->audioSource()->isPlaying());
    EXPECT_EQ(engine.prefs().getString("Music"), "off");
    music->Mute(false);
    EXPECT_EQ(audible().size(), 1u);
    EXPECT_EQ(engine.prefs().getString("Music"), "on");
    EXPECT_EQ(onOff.posts, posts) << "no event for the music switch";
}

TEST_F(MusicManagerTest, RunsOnAcrossSceneLoads) {
    MusicManager* music = make();
    const VoiceId voice = device.played()[0].voice;
    engine.scenes().add("Gameplay", [](Engine& e) { e.createObject("Field"); });
    engine.scenes().load("Gameplay");
    // The checks come after the flush, so a manager taken down by the scene load would be noticed.
    engine.flush();
    ASSERT_EQ(MusicManager::Instance.get(), music);
    music->Play();  // what the battle does on creation
    EXPECT_TRUE(device.voice(voice)) << "the same track runs on";
    EXPECT_EQ(device.played().size(), 1u);
}

TEST_F(MusicManagerTest, DuplicateDestroysItselfAndStartsNoSecondTrack) {
    MusicManager* first = make();
    // Held as a Ref because the object is expected to be gone after the flush. A Ref then tests
    // false, where a raw pointer would dangle.
    Ref<GameObject> second = engine.instantiate(musicManagerTemplate())->ref();
    engine.flush();
    EXPECT_FALSE(second);
    EXPECT_EQ(MusicManager::Instance.get(), first);
    EXPECT_EQ(device.played().size(), 1u);
}

TEST_F(MusicManagerTest, EmptyTrackListIsReportedAndPlaysNothing) {
    // Set up before make(), so the message is caught whether creation or the explicit Play() logs
    // it.
    LogCapture log;
    MusicManager* music = make(0);
    music->Play();
    EXPECT_TRUE(device.played().empty());
    EXPECT_TRUE(log.contains("MusicManager: no music tracks"));
}

// A track still being made elsewhere starts once it is there, not on a frame that waits for it;
// asking again meanwhile picks no second one, and a stop meanwhile means it never starts.
TEST(MusicWaitTest, ATrackStillBeingMadeStartsOnceItIsThere) {
    // Each round has its own engine, which is gone before the next round starts. A manager left
    // over from the first round would make the second one a duplicate that destroys itself.
    for (const bool stopMeanwhile : {false, true}) {
        Engine engine;
        auto& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
        bool made = false;
        auto track = std::make_shared<AudioClip>(
            "late", 8000, [] { return std::vector<float>(8000, 0.25f); }, [&made] { return made; });
        Template tmpl{"Music", [track](GameObject& obj) {
                          obj.addComponent<AudioSource>()->setLoop(true);
                          obj.addComponent<MusicManager>()->LIST_SOUND_TRACK.push_back(track);
                      }};
        MusicManager* music = engine.instantiate(tmpl)->getComponent<MusicManager>();
        runFor(engine, 0.5f);
        // Asks a second time while the first request is still waiting. The single start expected
        // further down shows that the two requests do not add up.
        music->Play();
        EXPECT_TRUE(device.played().empty()) << stopMeanwhile;
        EXPECT_FALSE(track->generated()) << "nobody waited for it";
        if (stopMeanwhile) music->Stop();
        made = true;
        runFor(engine, 0.1f);
        // An assertion and not an expectation, because played()[0] is read next and must exist.
        ASSERT_EQ(device.played().size(), stopMeanwhile ? 0u : 1u);
        if (!stopMeanwhile) {
            EXPECT_EQ(device.played()[0].clip, "late");
            EXPECT_TRUE(music->audioSource()->isPlaying());
        }
    }
}

class MusicSwitchTable : public MusicManagerTest, public ::testing::WithParamInterface<StoredSwitch> {};

TEST_P(MusicSwitchTable, StartsFromTheStoredValueAndWritesItBack) {
    const StoredSwitch& c = GetParam();
    // Has to happen before make(), since the manager reads the switch as it is created. The absent
    // case leaves the key unset, while the empty string is really stored, so the two are tested
    // apart.
    if (c.stored) engine.prefs().setString("Music", *c.stored);
    MusicManager* music = make();
    EXPECT_EQ(music->Mute(), c.muted);
    EXPECT_EQ(music->GetValueMuteFormData(), c.muted);
    EXPECT_EQ(engine.prefs().getString("Music"), c.written);
    ASSERT_EQ(device.played().size(), 1u) << "the music starts either way";
    // The record shows the state at the start, so a stored "off" must mute the track from its
    // first moment and not shortly after. A stored "OFF" starts unmuted and is written back as
    // "on".
    EXPECT_EQ(device.played()[0].muted, c.muted);
}

INSTANTIATE_TEST_SUITE_P(Prefs, MusicSwitchTable, ::testing::ValuesIn(audiotest::kStoredSwitches),
                         audiotest::storedSwitchName);

TEST(MusicTemplateTest, TheGamesTracksLoopUnderTheEffects) {
    Engine engine;
    auto& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
    registerSounds(engine.resources());
    MusicManager* music = engine.instantiate(musicManagerTemplate())->getComponent<MusicManager>();
    EXPECT_EQ(music->LIST_SOUND_TRACK.size(), musicTrackPaths().size());
    EXPECT_TRUE(music->audioSource()->loop());
    // With nothing stored the sound manager's source sits at 1.0, so any value below that puts the
    // music under the effects.
    EXPECT_LT(music->audioSource()->volume(), 1.0f);
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_TRUE(device.played()[0].loop);
}

}  // namespace
