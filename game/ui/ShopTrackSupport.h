#pragma once
// The shop row of one battle support: each tap on buy takes one unit, no frame, no level gate.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Button;
class Image;
class Text;
}  // namespace nock

class ShopTrackSupport : public nock::Component {
  public:
    static constexpr const char* kPlusOne = "+1";

    TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
    nock::Ref<nock::Button> buBuy;
    nock::Ref<nock::Text> txtName;
    nock::Ref<nock::Image> imaIcon;
    nock::Ref<nock::Image> imaTrack;  // the row's own background, taken at start
    nock::Ref<nock::Text> txtValue, txtPrive, txtContent;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Buy();
    void HandleUpdateInfo();

  private:
    // Taps that pile up in one frame buy one unit.
    std::int64_t iLastBuyFrame = -1;
};
