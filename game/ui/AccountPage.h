#pragma once
// The account transfer page, opened from "更多设置": shows this device's recovery code and takes
// one from another device (typed into a small field), so progress moves to a new computer or
// browser. A code is checked with the server before the device takes the account over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Texts.h"

namespace nock {
struct VectorArt;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace nock

class AccountPage : public nock::Component {
  public:
    static constexpr std::size_t kMaxTyped = 200;
    static constexpr TextKey kPrompt{"account.prompt"};
    static constexpr TextKey kChecking{"account.checking"};
    static constexpr TextKey kDone{"account.done"};
    static constexpr TextKey kNoCode{"account.no_code"};

    nock::Ref<nock::Text> txtCode;  // this device's code
    nock::Ref<nock::Image> imaQr;   // and its QR picture, when the build can draw one
    std::function<std::shared_ptr<const nock::VectorArt>(const std::string&)> MakeQr;
    nock::Ref<nock::Button> buField;  // the entry field: a press gives it the keyboard
    nock::Ref<nock::Text> txtField;
    nock::Ref<nock::Button> buUse;
    nock::Ref<nock::Button> buBack;
    nock::Ref<nock::Text> txtMessage;
    std::vector<nock::Ref<nock::GameObject>> LIST_COVERED;  // hidden while the page is open

    void Bind();
    void Show();
    void Hide();
    bool IsShowing() const;
    void update() override;
    void onDisable() override;

    // The field's text after `typed` ('\b' removes the last character, whole UTF-8 ones).
    static std::string Typed(std::string field, const std::string& typed, std::size_t maxBytes);

  private:
    void Focus(bool on);
    void Use();
    void ShowField();
    std::string _typed;
    bool _focused = false;
    bool _checking = false;
};
