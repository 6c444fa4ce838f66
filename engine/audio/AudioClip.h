#pragma once
// A sound as mono PCM samples in [-1, 1] at its own sample rate. Long clips (music) can be made on
// first use instead of at start-up.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nock {

class Resources;

class AudioClip {
  public:
    using Generator = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // The samples are made by `generator` the first time anyone asks for them.
    AudioClip(std::string name, int sampleRate, Generator generator);
    // As above, for a generator that waits for samples made elsewhere (a worker thread): `ready`
    // says whether they are there, so a caller can start the clip then instead of waiting.
    AudioClip(std::string name, int sampleRate, Generator generator, std::function<bool()> ready);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const;
    std::size_t sampleCount() const { return samples().size(); }
    float length() const;  // seconds
    bool generated() const { return !generator_; }
    // False while samples() would wait for work under way elsewhere.
    bool ready() const { return !generator_ || !ready_ || ready_(); }

    // The clip registered under `path` ("Sounds/sfx_coin"), or null when there is none.
    static std::shared_ptr<AudioClip> load(const Resources& resources, std::string_view path);

  private:
    std::string name_;
    int sampleRate_;
    mutable std::vector<float> samples_;
    mutable Generator generator_;          // emptied once it has run
    mutable std::function<bool()> ready_;  // likewise
};

}  // namespace nock
