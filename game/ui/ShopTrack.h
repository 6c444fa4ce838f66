#pragma once
// What every item row of the shop shares: the states not owned / owned / equipped, each possibly
// locked, the buying frame, the notes for too few coins and too low a level, and the spinning
// highlight behind the equipped item. Each row type says how its item is owned, worn and priced.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/TheSoundManager.h"
#include "game/core/TheEnumManager.h"
#include "game/data/Texts.h"

namespace nock {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace nock

struct EulerAngles {
    float x = 0, y = 0, z = 0;
};

class ShopTrack : public nock::Component {
  public:
    static constexpr float kRaySpin = 0.1f;  // degrees per frame
    static constexpr TextKey kEquip{"shop.equip"};
    static constexpr TextKey kTakeOff{"shop.take_off"};

    nock::Ref<nock::Image> imaIcon;
    nock::Ref<nock::Text> txtPrice, txtValue, txtRequestLevel;
    nock::Ref<nock::GameObject> objBuyingFrame;
    nock::Ref<nock::Button> buChoose, buBack, buBuy;
    nock::Ref<nock::GameObject> objRay;
    nock::Ref<nock::Image> imaTrack;
    nock::Sprite spriTrackBlue, sprTrackYellow;
    nock::Ref<nock::Image> imaLock;
    EulerAngles vEuler;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SetButton(nock::Button* button);
    void Buy();
    void HandleUpdateInfo();

  protected:
    // The row's item, as its record answers; HasItem is false while the kind has no record.
    virtual bool HasItem() const = 0;
    virtual bool ItemActived() const = 0;
    virtual void SetItemActived() const = 0;
    virtual bool ItemIsCurrent() const = 0;
    virtual void SetItemIsCurrent(bool value) const = 0;
    virtual bool ItemUnlock() const = 0;
    virtual int ItemLevelUnlock() const = 0;
    virtual int ItemPrice() const = 0;
    virtual TheSoundManager::SOUND EquipSound() const = 0;
    virtual void Resetup() = 0;
    // The take-off button (shield, hat, armour).
    virtual nock::Button* RemoveButton() const { return nullptr; }
    void Remove();

    static void SetText(const nock::Ref<nock::Text>& label, const std::string& text);
    static nock::Sprite FindSprite(nock::Engine& engine, const std::string& path);
};
