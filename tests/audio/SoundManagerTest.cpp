// TheSoundManager: effects by name on one shared source, the "Sound" switch, delayed and random plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "AudioTestKit.h"
#include "game/audio/TheSoundManager.h"
#include "game/content/sound/AudioTemplates.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/core/TheEventManager.h"

namespace {

using namespace nock;
using SOUND = TheSoundManager::SOUND;
using audiotest::Counter;
using audiotest::runFor;
using audiotest::StoredSwitch;

// Runs TheSoundManager in a real Engine whose audio device is silent and records what it is asked
// to play. SetUp registers the clips and hooks a counter to the switch event; a test then calls
// make() to create the manager, triggers sounds through the static functions and reads the result
// from the device. Stored preferences must be set before make(), because the manager takes its
// starting state from them. The manager's Instance and the event are static, so they reach beyond
// a single fixture.
struct SoundManagerTest : ::testing::Test {
    explicit SoundManagerTest(EngineConfig config = {}) : engine(std::move(config)) {}
    void SetUp() override {
        registerSounds(engine.resources());
        // Added before any manager exists, so that the post made on creation is counted too.
        TheEventManager::OnSoundOnOff.add(&onOff, &Counter::Hit);
    }
    // The event outlives the fixture; left in place, the handler would point at a destroyed
    // counter when a later test posts.
    void TearDown() override { TheEventManager::OnSoundOnOff.remove(&onOff, &Counter::Hit); }

    TheSoundManager* make() {
        GameObject* obj = engine.instantiate(soundManagerTemplate());
        // The pointer is not owned by the caller: the component belongs to the object made in the
        // engine and is valid only while that object lives.
        return obj->getComponent<TheSoundManager>();
    }

    Engine engine;
    // Uses engine in its initialiser, so it has to be declared after it. The cast to a reference
    // throws if the headless device is of another type.
    SilentAudioDevice& device = dynamic_cast<SilentAudioDevice&>(installAudio(engine, /*headless=*/true));
    Counter onOff;
};

TEST_F(SoundManagerTest, PlaySoundBeforeTheManagerExistsDoesNothing) {
    // Holds only if no manager from an earlier test is still reachable through the static
    // Instance.
    ASSERT_FALSE(TheSoundManager::Instance);
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    TheSoundManager::PlaySound(SOUND::sfx_coin, 0.1f);
    TheSoundManager::PlayHumanHitWeapon();
    EXPECT_TRUE(device.played().empty());
}

TEST_F(SoundManagerTest, ListHoldsEveryMembersClipInMemberOrder) {
    TheSoundManager* manager = make();
    ASSERT_EQ(manager->LIST_SOUND.size(), 42u);
    for (std::size_t i = 0; i < manager->LIST_SOUND.size(); ++i) {
        const auto& entry = manager->LIST_SOUND[i];
        // The position in the list equals the member's number, which is what allows LIST_SOUND to
        // be indexed with toInt further down.
        EXPECT_EQ(toInt(entry.eSound), static_cast<int>(i));
        ASSERT_NE(entry.auAudioClip, nullptr) << toString(entry.eSound);
        EXPECT_EQ(entry.auAudioClip->name(), toString(entry.eSound));
    }
    EXPECT_EQ(manager->LIST_SOUND.back().auAudioClip->name(), "sfx_drop_shield");
}

TEST_F(SoundManagerTest, PlaysTheMembersClip) {
    make();
    TheSoundManager::PlaySound(SOUND::ui_click_back);
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_EQ(device.played()[0].clip, "ui_click_back");
    EXPECT_FLOAT_EQ(device.played()[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, TwoCallsInOneFrameOverlap) {
    make();
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    EXPECT_EQ(device.countPlayed("sfx_coin"), 2u);
    // No frame is run between the calls, so both coins must still be sounding; a source that
    // restarted its clip would show one.
    EXPECT_EQ(device.audibleNow().size(), 2u);
}

TEST_F(SoundManagerTest, MutedEffectsPlayUnheardAndMutingSilencesThoseSounding) {
    TheSoundManager* manager = make();
    TheSoundManager::PlaySound(SOUND::sfx_explosion);
    manager->Mute(true);
    EXPECT_TRUE(device.audibleNow().empty());
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    ASSERT_EQ(device.played().size(), 2u);
    // A muted play is neither dropped nor put off: it starts at once with the flag set, which is
    // why unmuting below makes both sounds audible.
    EXPECT_TRUE(device.played()[1].muted);
    manager->Mute(false);
    EXPECT_EQ(device.audibleNow().size(), 2u);
}

TEST_F(SoundManagerTest, DelayedPlayWaitsRealTimeEvenWhileThePopupHoldsGameTime) {
    make();
    // Game time stands still from here, so a delay counted in scaled time would never run out.
    engine.time().setTimeScale(0.0f);
    TheSoundManager::PlaySound(SOUND::ui_show_popup, 0.5f);
    // The two runs end at 0.45 s and 0.55 s, on either side of the 0.5 s delay.
    runFor(engine, 0.45f);
    EXPECT_EQ(device.countPlayed("ui_show_popup"), 0u);
    runFor(engine, 0.1f);
    EXPECT_EQ(device.countPlayed("ui_show_popup"), 1u);
}

TEST_F(SoundManagerTest, HumanHitPlaysEachBloodSoundEquallyOften) {
    make();
    constexpr int kCalls = 8000;
    for (int i = 0; i < kCalls; ++i) {
        TheSoundManager::PlayHumanHitWeapon();
        if (i % 16 == 15) engine.step();  // let the sounds end, as in a battle
    }
    std::map<std::string, int> counts;
    for (const PlayedSound& s : device.played()) ++counts[s.clip];
    // Checked before the loop below, because operator[] would add a missing name with a count of
    // zero.
    ASSERT_EQ(counts.size(), 8u);
    double chi2 = 0.0;
    for (int r = 1; r <= 8; ++r) {
        const int n = counts["sfx_body_blood_" + std::to_string(r)];
        // 8000 calls over eight sounds give 1000 expected each. If every count were off by 50,
        // each would add 2500 / 1000 = 2.5, in total 20, which passes; off by 60 each would total
        // 28.8 and fail.
        chi2 += (n - 1000.0) * (n - 1000.0) / 1000.0;
    }
    EXPECT_LT(chi2, 24.3) << "7 degrees of freedom, p = 0.001";
}

TEST_F(SoundManagerTest, DuplicateDestroysItselfAndTheFirstStays) {
    TheSoundManager* first = make();
    const int posts = onOff.posts;
    // Kept as a Ref, which turns false once the object is gone, where a raw pointer would dangle.
    Ref<GameObject> second = engine.instantiate(soundManagerTemplate())->ref();
    engine.flush();
    EXPECT_EQ(TheSoundManager::Instance.get(), first);
    EXPECT_FALSE(second) << "the duplicate's object is destroyed";
    EXPECT_EQ(onOff.posts, posts) << "the duplicate must not touch the switch";
}

TEST_F(SoundManagerTest, SurvivesSceneLoads) {
    TheSoundManager* manager = make();
    engine.scenes().add("Other", [](Engine& e) { e.createObject("Stuff"); });
    engine.scenes().load("Other");
    engine.flush();
    // The same pointer as before the load, so the manager was carried over and not created afresh.
    ASSERT_EQ(TheSoundManager::Instance.get(), manager);
    TheSoundManager::PlaySound(SOUND::ui_click_next);
    EXPECT_EQ(device.countPlayed("ui_click_next"), 1u);
}

TEST_F(SoundManagerTest, CheckPlayingSoundLooksAtTheSourcesOwnClipOnly) {
    TheSoundManager* manager = make();
    TheSoundManager::PlaySound(SOUND::sfx_coin);
    EXPECT_FALSE(manager->CheckPlayingSound(SOUND::sfx_coin)) << "one-shots do not set the clip";
    // One-shots leave the source's clip unset; setting it by hand is what gives CheckPlayingSound
    // something to compare.
    manager->audioSource()->setClip(manager->LIST_SOUND[toInt(SOUND::sfx_coin)].auAudioClip);
    EXPECT_TRUE(manager->CheckPlayingSound(SOUND::sfx_coin));
    EXPECT_FALSE(manager->CheckPlayingSound(SOUND::sfx_axe));
}

TEST_F(SoundManagerTest, PostsOnSoundOnOffOnCreationAndEverySet) {
    TheSoundManager* manager = make();
    EXPECT_EQ(onOff.posts, 1);
    manager->Mute(true);
    manager->Mute(true);
    manager->Mute(false);
    // One post on creation plus three sets. The second Mute(true) changes nothing and still
    // counts.
    EXPECT_EQ(onOff.posts, 4);
}

// Takes WithParamInterface, not TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class SoundSwitchTable : public SoundManagerTest, public ::testing::WithParamInterface<StoredSwitch> {};

TEST_P(SoundSwitchTable, StartsFromTheStoredValueAndWritesItBack) {
    const StoredSwitch& c = GetParam();
    // An empty optional leaves the key unset, which covers a first start with nothing stored.
    if (c.stored) engine.prefs().setString("Sound", *c.stored);
    TheSoundManager* manager = make();
    EXPECT_EQ(manager->Mute(), c.muted);
    EXPECT_EQ(manager->GetValueMuteFormData(), c.muted);
    // No setter was called, so creating the manager must itself write the value back.
    EXPECT_EQ(engine.prefs().getString("Sound"), c.written);
}

INSTANTIATE_TEST_SUITE_P(Prefs, SoundSwitchTable, ::testing::ValuesIn(audiotest::kStoredSwitches),
                         audiotest::storedSwitchName);

struct SoundPrefsFileTest : SoundManagerTest {
    // Static because it runs before the base class, and thus the engine, is constructed.
    static EngineConfig config() {
        EngineConfig c;
        // The process id keeps test processes running at the same time from sharing a file; the
        // removal below clears one left under a reused id.
        c.prefsFile = std::filesystem::temp_directory_path() /
                      ("nock-audio-" + std::to_string(::getpid()) + "-sound.json");
        std::filesystem::remove(c.prefsFile);
        return c;
    }
    SoundPrefsFileTest() : SoundManagerTest(config()) {}
    // The engine belongs to the base class and is destroyed after this body, so its config can
    // still be read here.
    ~SoundPrefsFileTest() override { std::filesystem::remove(engine.config().prefsFile); }
};

TEST_F(SoundPrefsFileTest, TheSwitchIsOnDiskAtOnce) {
    TheSoundManager* manager = make();
    manager->Mute(true);
    // A second Preferences object loads the file afresh, so the value comes from disk and not from
    // the engine's memory. No frame runs after Mute, so the write cannot wait for one.
    EXPECT_EQ(Preferences(engine.config().prefsFile).getString("Sound"), "off");
    manager->Mute(false);
    EXPECT_EQ(Preferences(engine.config().prefsFile).getString("Sound"), "on");
}

}  // namespace
