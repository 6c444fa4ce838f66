// The SDL_mixer device on SDL's dummy output, and the fall-back when there is no sound device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "AudioTestKit.h"
#include "engine/audio/MixerAudioDevice.h"

namespace {

using namespace nock;
using audiotest::toneClip;

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::optional<std::string> previous_;
};

TEST(MixerFallbackTest, NoSoundDeviceRunsSilentWithExactlyOneLogLine) {
    AudioDriver driver("no_such_driver");
    LogCapture log;
    Engine engine;
    AudioDevice& device = installAudio(engine, /*headless=*/false);
    EXPECT_TRUE(device.silent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no sound device"), std::string::npos) << log.lines()[0];

    // And the game goes on: sounds are taken and recorded.
    device.play({toneClip("click", 0.1f)});
    EXPECT_EQ(SilentAudioDevice::of(engine)->countPlayed("click"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Whatever is written straight to the process's stderr while it lives (not through the log).
class StderrCapture {
  public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);  // NOLINT(cppcoreguidelines-owning-memory)
    }
    std::string text() {
        restore();
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) out.push_back(static_cast<char>(c));
        return out;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

TEST(MixerFallbackTest, AlsaWithoutASoundCardAddsNothingToStderr) {
    AudioDriver driver("alsa");
    LogCapture log;
    StderrCapture err;
    Engine engine;
    AudioDevice& device = installAudio(engine, /*headless=*/false);
    const std::string noise = err.text();
    if (!device.silent()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(noise, "") << "the sound library's own complaints leaked out";
}

// SDL's audio stays up after a failed open or a close; each later open gets the driver it asks for.
TEST(MixerFallbackTest, EachOpenUsesTheDriverAskedFor) {
    std::string error;
    auto openWith = [&error](const char* name) {
        AudioDriver driver(name);
        return MixerAudioDevice::open(error);
    };
    if (!openWith("dummy")) GTEST_SKIP() << "SDL has no dummy audio output here: " << error;
    openWith("alsa");  // a sound card or not: either way SDL now runs ALSA
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "alsa");
    ASSERT_NE(openWith("dummy"), nullptr) << error;
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(openWith("no_such_driver"), nullptr);
    EXPECT_FALSE(error.empty());
}

struct MixerDeviceTest : ::testing::Test {
    AudioDriver driver{"dummy"};
    std::string error;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::open(error);

    void SetUp() override {
        if (!device) GTEST_SKIP() << "SDL has no dummy audio output here: " << error;
    }
};

TEST_F(MixerDeviceTest, OverlappingOneShotsGetChannelsOnDemand) {
    auto clip = toneClip("coin", 2.0f, 22050);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(device->play({clip}));
    EXPECT_GE(device->channelCount(), 41);
    for (VoiceId v : voices) {
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(device->isPlaying(v)) << "a later one-shot cut off voice " << v;
    }
}

TEST_F(MixerDeviceTest, LoopsAndOneShotsPlayTogetherAndStopOnTheirOwn) {
    auto music = toneClip("track", 1.0f, 22050);
    auto shot = toneClip("shot", 1.0f, 44100);
    VoiceId loop = device->play({music, 0.8f, false, true});
    VoiceId one = device->play({shot});
    EXPECT_TRUE(device->isPlaying(loop));
    EXPECT_TRUE(device->isPlaying(one));
    device->setVolume(loop, 0.5f, true);  // muted: still running
    EXPECT_TRUE(device->isPlaying(loop));
    device->stop(loop);
    EXPECT_FALSE(device->isPlaying(loop));
    EXPECT_TRUE(device->isPlaying(one));
    device->stop(one);
    EXPECT_FALSE(device->isPlaying(one));
}

// A clip still being made is not waited for: its voice starts on the first tick that finds it
// ready, and a one-shot that would start too late is let go (a loop waits as long as it takes).
TEST_F(MixerDeviceTest, AVoiceOfAClipStillBeingMadeStartsWhenItIsReady) {
    device->setMostLag(60'000);  // however slow this machine is
    auto made = std::make_shared<bool>(false);
    const VoiceId soon = device->play({audiotest::toneMadeLater("soon", 1.0f, made)});
    const VoiceId loop = device->play({audiotest::toneMadeLater("track", 1.0f, made), 1.0f, false, true});
    ASSERT_NE(soon, 0u);
    device->beforeUpdate();
    EXPECT_TRUE(device->isPlaying(soon));
    device->setVolume(soon, 0.5f, true);
    *made = true;
    device->beforeUpdate();
    EXPECT_TRUE(device->isPlaying(soon));
    EXPECT_TRUE(device->isPlaying(loop));
    device->stop(soon);
    EXPECT_FALSE(device->isPlaying(soon));

    device->setMostLag(50);
    auto never = std::make_shared<bool>(false);
    const VoiceId late = device->play({audiotest::toneMadeLater("late", 1.0f, never)});
    const VoiceId patient = device->play({audiotest::toneMadeLater("track", 1.0f, never), 1.0f, false, true});
    SDL_Delay(100);
    device->beforeUpdate();
    EXPECT_FALSE(device->isPlaying(late));
    EXPECT_TRUE(device->isPlaying(patient));
    *never = true;  // made at last: the one-shot stays let go
    device->beforeUpdate();
    EXPECT_FALSE(device->isPlaying(late));
    EXPECT_TRUE(device->isPlaying(patient));
}

TEST_F(MixerDeviceTest, MixesInFloatsUnderTheLimiter) {
    EXPECT_TRUE(device->limiting());
}

TEST_F(MixerDeviceTest, AnEmptyClipOrNoClipPlaysNothing) {
    EXPECT_EQ(device->play({}), 0u);
    EXPECT_EQ(device->play({std::make_shared<AudioClip>("empty", 44100, std::vector<float>{})}), 0u);
    EXPECT_FALSE(device->isPlaying(0));
}

}  // namespace
