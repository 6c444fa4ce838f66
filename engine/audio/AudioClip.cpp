/*
 * Holds a clip's samples, either handed over ready-made or produced by a generator the first time
 * samples() is called.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Resources.h"

namespace nock {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, Generator generator)
    : name_(std::move(name)), sampleRate_(sampleRate), generator_(std::move(generator)) {}

AudioClip::AudioClip(std::string name, int sampleRate, Generator generator, std::function<bool()> ready)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      generator_(std::move(generator)),
      ready_(std::move(ready)) {}

const std::vector<float>& AudioClip::samples() const {
    // Clearing the generator makes this run once and releases what both functions captured. If the
    // generator throws, it stays set and the next call tries again.
    if (generator_) {
        samples_ = generator_();
        generator_ = nullptr;
        ready_ = nullptr;
    }
    return samples_;
}

float AudioClip::length() const {
    // 22050 samples at rate 44100 give 0.5; a rate of zero or less gives 0.
    return sampleRate_ > 0 ? static_cast<float>(sampleCount()) / static_cast<float>(sampleRate_) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::load(const Resources& resources, std::string_view path) {
    return resources.find<AudioClip>(path);
}

}  // namespace nock
