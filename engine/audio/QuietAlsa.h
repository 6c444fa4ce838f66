#pragma once
// ALSA reports a machine without a sound card on stderr by itself, eight lines of it; the game says
// so once in its own log instead. Held while the audio device opens. (A browser has no ALSA.)
namespace nock {

class QuietAlsa {
  public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    [[maybe_unused]] void* alsa_ = nullptr;
    [[maybe_unused]] void* set_ = nullptr;  // snd_lib_error_set_handler
};

}  // namespace nock
