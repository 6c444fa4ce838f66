#pragma once
// Small measurements of rendered sound, and an engine set up with the silent device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Core.h"
#include "tests/common/CaseName.h"

namespace audiotest {

// A stored "Sound" or "Music" switch as a manager finds it on creation: what it reads and what it
// writes back. Only "off" mutes; an absent, empty or differently spelt value means on.
struct StoredSwitch {
    std::optional<const char*> stored;
    bool muted;
    const char* written;
};

inline const StoredSwitch kStoredSwitches[] = {
    {std::nullopt, false, "on"}, {"off", true, "off"}, {"on", false, "on"},
    {"OFF", false, "on"},        {"", false, "on"},
};

inline std::string storedSwitchName(const ::testing::TestParamInfo<StoredSwitch>& info) {
    return info.param.stored ? "stored_" + nock::test::caseName(*info.param.stored) : "absent";
}

inline float rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, count))));
}

inline float toDb(float x) {
    return 20.0f * std::log10(std::max(x, 1e-9f));
}

// Start of the loudest window of `count` samples (hops of count/4).
inline std::size_t loudestWindow(const std::vector<float>& s, std::size_t count) {
    std::size_t best = 0;
    float bestRms = -1.0f;
    for (std::size_t at = 0; at + count <= s.size(); at += std::max<std::size_t>(1, count / 4)) {
        if (float r = rms(s, at, count); r > bestRms) {
            bestRms = r;
            best = at;
        }
    }
    return best;
}

// Power-weighted spectral centroid (Hz) of `count` samples from `from`, Hann-windowed, by a plain DFT:
// where most of the energy sits.
inline float centroidHz(const std::vector<float>& s, std::size_t from, std::size_t count, int rate) {
    double weighted = 0.0, total = 0.0;
    const double pi = 3.14159265358979323846;
    std::vector<double> x(count, 0.0);
    for (std::size_t i = 0; i < count && from + i < s.size(); ++i) {
        x[i] = s[from + i] *
               (0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(count)));
    }
    for (std::size_t k = 1; k < count / 2; ++k) {
        const std::complex<double> step = std::polar(1.0, -2.0 * pi * static_cast<double>(k) / count);
        std::complex<double> w = 1.0, acc = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            acc += x[i] * w;
            w *= step;
        }
        const double power = std::norm(acc);
        weighted += power * static_cast<double>(k) * rate / static_cast<double>(count);
        total += power;
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

// Zero crossings per second in a stretch: a rough pitch for tonal sounds.
inline float crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t count, int rate) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < from + count && i < s.size(); ++i) {
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    }
    return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(count);
}

// A clip of `seconds` of a quiet sine, for source and device tests.
inline std::shared_ptr<nock::AudioClip> toneClip(const char* name, float seconds, int rate = 8000) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(0.2f * static_cast<float>(i));
    return std::make_shared<nock::AudioClip>(name, rate, std::move(samples));
}

// A tone made "elsewhere": ready once `made` is set. Asking for its samples before then is a
// wait the caller should not have made, and fails the test.
inline std::shared_ptr<nock::AudioClip> toneMadeLater(const char* name, float seconds,
                                                      std::shared_ptr<bool> made, int rate = 8000) {
    auto tone = toneClip(name, seconds, rate);
    return std::make_shared<nock::AudioClip>(
        name, rate,
        [tone, made] {
            if (!*made) ADD_FAILURE() << "waited for a clip still being made";
            return tone->samples();
        },
        [made] { return *made; });
}

// Ticks of the engine covering `seconds`.
inline void runFor(nock::Engine& engine, float seconds) {
    const int ticks = static_cast<int>(std::ceil(seconds * nock::Time::kTicksPerSecond - 1e-3f));
    for (int i = 0; i < ticks; ++i) engine.step();
}

// Counts the posts of an event it is added to.
struct Counter {
    int posts = 0;
    void Hit() { ++posts; }
};

}  // namespace audiotest
