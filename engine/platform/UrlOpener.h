#pragma once
// Opening a web link or a mail draft with the system's handler. Tests install the recording
// opener and look at what the game asked for.
#include <string>
#include <vector>

namespace nock {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the link was handed to the system. Only http, https and mailto links are opened:
    // the links come from data, and the system handler would run anything else it is given.
    virtual bool open(const std::string& url) = 0;
};

// Whether `url` starts with one of the schemes the game opens (case-insensitive).
bool isOpenableUrl(const std::string& url);

// Hands links to SDL_OpenURL.
class SdlUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

// Keeps every link it is given and opens nothing.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }

  private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace nock
