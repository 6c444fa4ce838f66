#pragma once
// The second settings page, opened from the settings dialog's "更多设置": aiming aids, the fair
// warning, the left-handed layout, assists, the two volume sliders and the language. It lives inside the
// settings popup and stands in for its panel while open (so Escape and the back button close
// the page first); it is not one of the popup manager's kinds. Every change is stored at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/PlaySettings.h"
#include "game/data/Texts.h"

namespace nock {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace nock

class MoreSettings : public nock::Component {
  public:
    static constexpr const char* kObjectName = "more_settings";
    static constexpr TextKey kOn{"more.on"};
    static constexpr TextKey kOff{"more.off"};

    // An on/off switch bound to one field of PlaySettings.
    struct Toggle {
        nock::Ref<nock::Button> button;
        bool PlaySettings::*field = nullptr;
    };
    // A slider of − and + steps bound to one field, with its fill and its value in percent.
    struct Slider {
        nock::Ref<nock::Button> minus, plus;
        nock::Ref<nock::Image> fill;
        nock::Ref<nock::Text> value;
        int PlaySettings::*field = nullptr;
        int min = 0, max = 100, step = 10;
    };

    std::vector<Toggle> LIST_TOGGLE;
    std::vector<Slider> LIST_SLIDER;
    nock::Ref<nock::Button> buPreview;   // cycles the preview's length
    nock::Ref<nock::Button> buLanguage;  // 中文 / English
    nock::Ref<nock::Button> buBack;
    // What the page stands in for while open: the settings dialog's frame and panel.
    std::vector<nock::Ref<nock::GameObject>> LIST_COVERED;

    static std::string PreviewLabel(int dots);

    // Binds every button; the page starts hidden.
    void Bind();
    void Show();
    void Hide();
    bool IsShowing() const;
    // Shows every control as the stored settings stand.
    void Refresh();
    void SetButton(nock::Button* button);

  private:
    void Store(const PlaySettings& settings);
};
