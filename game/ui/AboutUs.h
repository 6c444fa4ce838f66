#pragma once
// The about box: the game's logo, its address and contact mail, and the store and more-games
// links. Opened from the settings dialog.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class Button;
class Image;
class Text;
}  // namespace nock

struct InfoGame;

class AboutUs : public nock::Component {
  public:
    nock::Ref<nock::Button> buBack, buLikeUs, buMoregame;
    nock::Ref<nock::Text> txtContent;
    nock::Ref<nock::Image> imaLogo;

    void awake() override;
    void onEnable() override;
    void SetButton(nock::Button* button);

    // "Add: " + address + "\n Email: " + contact.
    static std::string ContentOf(const InfoGame& info);

  private:
    void ShowInfo();
};
