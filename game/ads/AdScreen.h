#pragma once
// Where the stand-in networks show their ads. The game's content puts one on a canvas above
// every popup and registers it here; without one, a show ends at once as closed (nothing paid).
#include <functional>
#include <string>

namespace nock {
class Button;
}

class AdScreen {
  public:
    struct VideoEvents {
        std::function<void()> onShow;
        std::function<void()> onComplete;  // watched to its end
        std::function<void()> onClose;     // always last, watched or not
    };

    virtual ~AdScreen() = default;
    // A full-screen video with a countdown of `seconds` and a close button.
    virtual void PlayVideo(const std::string& network, float seconds, VideoEvents events) = 0;
    // A full-screen test card with a close button.
    virtual void ShowCard(const std::string& network, std::function<void()> onShow,
                          std::function<void()> onClose) = 0;
    // A thin strip clear of the battle's controls.
    virtual void SetBanner(bool visible) = 0;
    virtual bool IsShowing() const = 0;
    // The close button of the video or card on screen, or null.
    virtual nock::Button* CloseButton() const = 0;

    static AdScreen* Current() { return current_; }
    // The screen registers itself; unregistering another screen does nothing.
    static void Register(AdScreen* screen) { current_ = screen; }
    static void Unregister(AdScreen* screen) {
        if (current_ == screen) current_ = nullptr;
    }

  private:
    static inline AdScreen* current_ = nullptr;
};
