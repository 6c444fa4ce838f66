// Every sound of the game: present under "Sounds/" + name, audible, unclipped, of a sensible length,
// levelled with the others, and shaped like the event it marks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AudioTestKit.h"
#include "game/content/sound/Levels.h"
#include "game/content/sound/SoundEffects.h"
#include "game/content/sound/SoundLibrary.h"

namespace {

using TheSoundManagerEnums::SOUND;
using namespace audiotest;

// Measures the rendered clips and holds them to limits on length, peak, loudness and pitch. clipOf
// turns an enum member into its number and indexes soundEffectClips with it, so the measurements
// rest on the clips standing in member order, which the first test checks against the registered
// paths. EverySound repeats the general limits for each member, SoundCharacter checks a frequency
// range for chosen sounds, and the SoundShapeTest cases compare moments within a clip or one clip
// with another. A new member needs a recipe and must also pass the EverySound limits.
const nock::AudioClip& clipOf(SOUND sound) {
    // at() throws for a number past the last clip, so a member without a clip fails the test
    // instead of reading beyond the vector.
    return *soundEffectClips().at(static_cast<std::size_t>(toInt(sound)));
}

TEST(SoundLibraryTest, EveryMemberIsRegisteredUnderItsPathInMemberOrder) {
    nock::Resources resources;
    registerSounds(resources);
    // A fixed count, together with the last name checked below, pins the list: adding a member
    // means changing this number, and adding it at the end means changing that name too.
    ASSERT_EQ(soundEffectClips().size(), 42u);
    for (const auto& member : enumMembers<SOUND>()) {
        SCOPED_TRACE(std::string(member.name));
        auto clip = nock::AudioClip::load(resources, "Sounds/" + std::string(member.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), member.name);
        // Compares pointers, not content: the registry must hand out the same clip object that
        // soundEffectClips holds.
        EXPECT_EQ(clip, soundEffectClips()[static_cast<std::size_t>(toInt(member.value))]);
    }
    EXPECT_EQ(soundEffectClips().back()->name(), "sfx_drop_shield");
}

TEST(SoundLibraryTest, EveryMemberHasARecipeOfItsOwn) {
    std::set<std::string_view> recipes;
    for (const auto& recipe : synth::effectRecipes()) recipes.insert(recipe.name);
    for (const auto& member : enumMembers<SOUND>()) EXPECT_TRUE(recipes.count(member.name)) << member.name;
    // Every member was found among the names above, so equal sizes leave no room for a name that
    // is not a member.
    EXPECT_EQ(recipes.size(), enumMembers<SOUND>().size()) << "a recipe name is doubled or unknown";
}

TEST(SoundLibraryTest, NoTwoSoundsAreTheSame) {
    const auto& clips = soundEffectClips();
    for (std::size_t a = 0; a < clips.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a clip with itself: 42 clips
        // make 42 * 41 / 2 = 861 comparisons.
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            EXPECT_NE(clips[a]->samples(), clips[b]->samples())
                << clips[a]->name() << " vs " << clips[b]->name();
        }
    }
}

TEST(SoundLibraryTest, MusicTracksAreRegisteredUnderMusic) {
    nock::Resources resources;
    registerSounds(resources);
    const auto paths = musicTrackPaths();
    ASSERT_GE(paths.size(), 3u);
    for (const std::string& path : paths) EXPECT_NE(nock::AudioClip::load(resources, path), nullptr) << path;
}

class EverySound : public ::testing::TestWithParam<SOUND> {};

TEST_P(EverySound, IsAudibleUnclippedAndOfSensibleLength) {
    const nock::AudioClip& clip = clipOf(GetParam());
    const auto& s = clip.samples();
    EXPECT_EQ(clip.sampleRate(), synth::kEffectRate);
    EXPECT_GE(clip.length(), 0.05f);
    EXPECT_LE(clip.length(), 2.5f);
    // The small allowance is for float rounding when a clip is scaled to the ceiling.
    EXPECT_LE(synth::peakOf(s), synth::kEffectPeakCeiling + 1e-4f) << "clipped or too hot";
    EXPECT_GT(synth::peakOf(s), 0.1f) << "nearly silent";
    // Starts and ends on silence: no click when it begins or is over.
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
}

TEST_P(EverySound, IsLevelledWithTheOthers) {
    const nock::AudioClip& clip = clipOf(GetParam());
    const float loudness = synth::loudnessDb(clip.samples(), clip.sampleRate());
    // The band is 2 dB to either side of the target, so two sounds that both pass may still lie up
    // to 4 dB apart.
    EXPECT_NEAR(loudness, synth::kEffectLoudnessDb, 2.0f);
}

// The lambda is called on the spot to build the list from the enum, so a new member is tested
// without an edit here. Member names are identifiers and therefore valid as test names.
INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn([] {
                             std::vector<SOUND> all;
                             for (const auto& m : enumMembers<SOUND>()) all.push_back(m.value);
                             return all;
                         }()),
                         [](const auto& info) { return std::string(toString(info.param)); });

// Where the energy of the loudest moment sits tells a boom from a chime.
struct Character {
    SOUND sound;
    // Both bounds are inclusive; a minimum of 0 means that only the upper one matters.
    float minHz, maxHz;
    const char* why;
};

class SoundCharacter : public ::testing::TestWithParam<Character> {};

TEST_P(SoundCharacter, EnergySitsWhereTheEventNeedsIt) {
    const Character& c = GetParam();
    const auto& s = clipOf(c.sound).samples();
    // At 44100 samples a second, 2048 samples last about 46 ms. The minimum keeps the window
    // inside a clip shorter than that.
    const std::size_t window = std::min<std::size_t>(2048, s.size());
    // The window is placed by loudness, not at the start, so a quiet lead-in or a long tail does
    // not decide the result.
    const float hz = centroidHz(s, loudestWindow(s, window), window, synth::kEffectRate);
    EXPECT_GE(hz, c.minHz) << c.why;
    EXPECT_LE(hz, c.maxHz) << c.why;
}

// The ranges are wide and some overlap, so they tell kinds of sound apart, not one sound from its
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundCharacter,
    ::testing::Values(Character{SOUND::sfx_explosion, 0, 500, "a deep boom"},
                      Character{SOUND::sfx_hit_body, 0, 600, "a dull thud into a body"},
                      Character{SOUND::sfx_weapon_hit_ground, 0, 600, "a thud into dirt"},
                      Character{SOUND::sfx_hit_enemy_ground, 0, 600, "a thud into dirt"},
                      Character{SOUND::sfx_body_blood_4, 0, 600, "a wet hit"},
                      Character{SOUND::sfx_fireball, 0, 800, "a roar of flame"},
                      Character{SOUND::sfx_coin, 1000, 4000, "a bright coin chime"},
                      Character{SOUND::ui_step_coin, 2000, 10000, "a tiny bright tick"},
                      Character{SOUND::sfx_support_freeze, 2500, 12000, "an icy crystal shimmer"},
                      Character{SOUND::sfx_ice_break, 2500, 12000, "shattering ice"},
                      Character{SOUND::ui_use_weapon, 2500, 12000, "a blade's shing"},
                      Character{SOUND::ui_click_next, 800, 6000, "a crisp click"},
                      Character{SOUND::sfx_hit_hat, 600, 4000, "a metal clank"}),
    [](const auto& info) { return std::string(toString(info.param.sound)); });

TEST(SoundShapeTest, ForwardClickRisesAndBackClickFalls) {
    auto pitchTrend = [](SOUND sound) {
        const auto& s = clipOf(sound).samples();
        const std::size_t part = synth::samplesFor(0.02f, synth::kEffectRate);
        // The rate of zero crossings from 20 to 40 ms minus that from 0 to 20 ms: positive when
        // the pitch rises. Both parts fit, as EverySound asks for at least 50 ms.
        return crossingsPerSecond(s, part, part, synth::kEffectRate) -
               crossingsPerSecond(s, 0, part, synth::kEffectRate);
    };
    EXPECT_GT(pitchTrend(SOUND::ui_click_next), 0.0f);
    EXPECT_LT(pitchTrend(SOUND::ui_click_back), 0.0f);
}

TEST(SoundShapeTest, GameOverFallsAndVictoryRises) {
    auto pitchAt = [](SOUND sound, float at) {
        const auto& s = clipOf(sound).samples();
        // Stands for the pitch by counting crossings over 80 ms from the given time, so the clip
        // must last at least that much longer than the time asked for.
        return crossingsPerSecond(s, synth::samplesFor(at, synth::kEffectRate),
                                  synth::samplesFor(0.08f, synth::kEffectRate), synth::kEffectRate);
    };
    // The late reading ends at 1.6 + 0.08 = 1.68 s, so shortening the game-over sound below that
    // breaks this check.
    EXPECT_GT(pitchAt(SOUND::ui_gameover, 0.05f), pitchAt(SOUND::ui_gameover, 1.6f));
    EXPECT_LT(pitchAt(SOUND::ui_victory, 0.02f), pitchAt(SOUND::ui_victory, 0.3f));
}

TEST(SoundShapeTest, HatsRingHigherThanShields) {
    auto centre = [](SOUND sound) {
        const auto& s = clipOf(sound).samples();
        const std::size_t window = std::min<std::size_t>(2048, s.size());
        return centroidHz(s, loudestWindow(s, window), window, synth::kEffectRate);
    };
    // Only the order within each pair is checked, so both sounds may be retuned as long as the hat
    // stays above the shield.
    EXPECT_GT(centre(SOUND::sfx_hit_hat), centre(SOUND::sfx_hit_shield));
    EXPECT_GT(centre(SOUND::sfx_drop_hat), centre(SOUND::sfx_drop_shield));
}

TEST(SoundShapeTest, CoinCounterTickIsShortEnoughToRepeat) {
    // It plays at every counting step of the victory screen.
    EXPECT_LE(clipOf(SOUND::ui_step_coin).length(), 0.1f);
    EXPECT_LE(clipOf(SOUND::ui_click_next).length(), 0.15f);
}

TEST(SoundShapeTest, ExplosionOutlastsAHit) {
    // EverySound caps a clip at 2.5 s, so a body hit of 1.25 s or more could not meet this.
    EXPECT_GT(clipOf(SOUND::sfx_explosion).length(), 2.0f * clipOf(SOUND::sfx_hit_body).length());
}

}  // namespace
