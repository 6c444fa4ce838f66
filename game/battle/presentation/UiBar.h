#pragma once
// A bar of the battle screen: a filled image and its value label. Held by the battle controller,
// which sets the references when it builds the screen; either may be missing.
#include <string>

#include "engine/core/Ref.h"

namespace nock {
class Image;
class Text;
}  // namespace nock

class UiBar {
  public:
    nock::Ref<nock::Image> imaHpBar;
    nock::Ref<nock::Text> txtValue;

    // 0 (empty) to 1 (full); the image clamps what lies outside.
    void SetFillmount(float _value);
    void SetText(const std::string& _value);
};
