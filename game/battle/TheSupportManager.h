#pragma once
// The battle's support buttons: five arrows, freeze, full heal and shield. Each button shows how
// many units the player owns; a press spends one, stores the count in the player record (which
// saves), plays the support's sound and announces it on the bus, where the fighters carry the
// effect out. After a use the button stays dark for as long as the effect lasts.
//
// The player record holds the one true count: the server's answer or a gift may change it while
// the battle runs, so a press reads it at that moment and the label follows it on OnUpdateInfo.
//
// The scene fills LIST_SUPPORT, one entry per button, before the manager starts:
//
//   auto* supports = obj->addComponent<TheSupportManager>();
//   supports->LIST_SUPPORT.push_back(TheSupportManager::UnitSupport(SUPPORT::freeze, button, count,
//   overlay));
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Button;
class Image;
class Text;
}  // namespace nock

class SupportData;

class TheSupportManager : public nock::Component {
  public:
    static constexpr float kDefaultTimeDelay = 5.0f;
    static constexpr const char* kNoneLeft = "+";
    static constexpr const char* kRefusedLog = "Ohh..";

    static inline nock::InstanceSlot<TheSupportManager> Instance;

    // One button; a plain record the scene configures.
    class UnitSupport {
      public:
        UnitSupport() = default;
        UnitSupport(TheEnumManager::SUPPORT support, nock::Ref<nock::Button> button,
                    nock::Ref<nock::Text> count, nock::Ref<nock::Image> overlay);

        TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
        int iValue = 0;  // the record's count as last read, for the label and the overlay
        nock::Ref<nock::Button> buActive;
        nock::Ref<nock::Text> txtValue;
        nock::Ref<nock::Image> imaBlack;
        float fTimeDelay = kDefaultTimeDelay;
        float fCountTime = 0.0f;

        // Reads the owned count, binds the button to `onPress`, shows the count and starts the
        // opening cooldown.
        void Init(std::function<void()> onPress);
        // Reads the owned count from the record again and shows it.
        void Refresh();
        void ShowInfo();
        // One frame of `deltaTime` game seconds.
        void Update(float deltaTime);
        bool IsReady() const;
        void Active();

      private:
        const SupportData* Data() const;
        int Owned() const;  // the record's count now
    };

    std::vector<UnitSupport> LIST_SUPPORT;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void HandleUpdateInfo();

    // The button of `support`, or null when the scene has none.
    UnitSupport* GetUnit(TheEnumManager::SUPPORT support);
};
