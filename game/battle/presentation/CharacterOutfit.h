#pragma once
// What a fighter wears, drawn on the sprite renderers of its figure's slots, and the pieces it
// loses: a dropped hat, shield or weapon leaves as a loose piece from the pool, once each.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Transform;
class GameObject;
}  // namespace nock

class CharacterOutfit : public nock::Component {
  public:
    TheEnumManager::KIND_OF_CHARACTER eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;

    nock::Ref<nock::SpriteRenderer> _shield, _hat, _weapon, _armor, _cloak;
    nock::Ref<nock::Transform> m_tranHat, m_tranShield, m_tranWeapon;
    bool bDropHat = false;
    bool bDropShield = false;
    bool bDropWeapon = false;
    nock::Ref<nock::GameObject> objDroppingItem;

    void awake() override;

    // Dresses the fighter from its CharacterBase's items.
    void Init();

    void SetHat(nock::Sprite _sprite);
    void SetShield(nock::Sprite _sprite);
    void SetWeapon(nock::Sprite _sprite);
    void SetArmor(nock::Sprite _sprite);
    void SetCloak(nock::Sprite _sprite);

    void DropHat();
    void DropShield();
    void DropWeapon();

  private:
    nock::Sprite FindSprite(const std::string& _path) const;
    void Drop(bool& _dropped, nock::SpriteRenderer* _renderer);
};
