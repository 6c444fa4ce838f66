#pragma once
// The common base of every fighter: the player's archer, the enemy archer, mage and soldier.
// It keeps the stats, applies the four hit zones (body, head, hat, shield), the freeze, fireball
// blasts nearby, blood and death, where the limbs fall as a ragdoll.
//
// Arrows never touch a fighter: they post hit events on the bus with the struck fighter, and
// every fighter hears every event and acts only on its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
}  // namespace nock

class Arrow;
class Fireball;
class AnimationManager;
class CharacterOutfit;
class ItemText;
class CharacterData;
class WeaponData;
class HatData;
class ShieldData;
class ArmorData;

class CharacterBase : public nock::Component {
  public:
    static constexpr float kExplosionRadius = 3.0f;
    static constexpr float kFreezeFireballTime = 3.0f;
    static constexpr float kDestroyDelay = 2.0f;
    static constexpr float kBossScale = 1.5f;
    static constexpr float kHudMargin = 0.15f;  // world units kept clear under the HUD's panels
    // Blood from a fighter's own wounds always sprays this way; y is set to -90 before each use.
    static constexpr nock::Vec2 kBloodAngles{-33.0f, -90.0f};

    // --- set by the template
    const CharacterData* DATA = nullptr;
    nock::Ref<nock::Transform> m_tran;
    nock::Ref<nock::Transform> m_tranBody;
    nock::Ref<nock::Transform> m_TranHP;  // an enemy's health-bar fill; may be absent
    nock::Ref<nock::Transform> m_tranWeaponRender;
    nock::Ref<nock::Transform> tranFreezePos;
    nock::Ref<ItemText> _thisItemText;
    nock::Ref<AnimationManager> m_AnimationManager;
    nock::Ref<CharacterOutfit> m_CharacterOutfit;
    std::vector<nock::Ref<nock::Rigidbody2D>> LIST_RIGI_BODY;
    std::vector<nock::Ref<nock::HingeJoint2D>> LIST_HINGE_JOINT;
    int iSortingBand = 0;  // this fighter's own drawing band (CharacterSorting)

    // --- set by the level before Init
    bool IsBoss = false;

    // --- the fighter's items; hat and shield go when their points run out
    const WeaponData* WEAPON = nullptr;
    const HatData* HAT = nullptr;
    const ShieldData* SHIELD = nullptr;
    const ArmorData* ARMOR = nullptr;

    int iOriginal_hp = 0;
    int iCurrent_Hp = 0;
    float ATTACK_SPEED = 0.0f;
    int DAMAGE = 0;
    int DEFENSE_HAT = 0;
    int DEFENSE_SHIELD = 0;
    int DEFENSE_HP_ARMMOR = 0;
    bool IsFreezeActived = false;
    bool bIsAttacking = false;

    nock::Ref<nock::GameObject> objEffectBlood;
    nock::Ref<nock::Transform> tranEffectBlood;
    nock::Vec2 _pos;  // last offset GetRotation aimed along
    nock::Ref<nock::GameObject> objFreeze;
    nock::Ref<nock::GameObject> objEffectBoss;  // a boss's ring and badge
    nock::Rect _hudMarks;  // a boss's bar and badge around its feet; empty for the others

    // --- properties
    nock::Vec2 CURRENT_POS() const;
    void SetCURRENT_POS(nock::Vec2 _value);
    int ORIGINAL_HP() const { return iOriginal_hp; }
    void SetORIGINAL_HP(int _value);
    int CURRENT_HP() const { return iCurrent_Hp; }
    void SetCURRENT_HP(int _value);
    float FACTOR_HP() const;
    bool isDie() const { return iCurrent_Hp == 0; }
    bool IsPlayer() const;

    // --- engine steps: start-up puts the limbs on kinematic bodies with the joints off
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // --- the fighter's operations, replaced by the kinds
    virtual void Init() {}
    virtual void SetEffectBoss();
    virtual nock::Vec2 GetStartingPos();
    virtual nock::Vec2 GetFreezePos();
    virtual void Die();
    virtual void Attack() {}
    virtual void Move() {}
    virtual void HandleActiveSupport(TheEnumManager::SUPPORT _support);
    virtual void HandleFireballExplosion(Fireball* _fireball);
    virtual void ResetFreezeSupport();
    virtual void RemoveShield() {}
    virtual void RemoveHat() {}
    virtual void RemoveArmor() {}
    virtual void HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow);
    virtual void HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow);
    virtual void HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow);
    void HandleOnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow);

    void ShowEffectBlood(nock::Vec2 _direction);
    // The world rotation (degrees) that turns `_tran` toward `_target`, when the target is on
    // this fighter's right; otherwise the last one again.
    float GetRotation(const nock::Transform& _tran, nock::Vec2 _target);

    // What a projectile's shooter adds to a hit: the damage and whether the player shot it.
    static int ShooterDamage(const Arrow* _arrow);
    static bool ShotByPlayer(const Arrow* _arrow);
    static bool ShotByEnemy(const Arrow* _arrow);

  protected:
    // Limbs kinematic and joints off (alive), or dynamic and joined (a ragdoll).
    void SetRagdoll(bool _ragdoll);
    // Takes the shooter's damage; dies at once when nothing is left. True when it died.
    bool DamageStep(const Arrow* _arrow);
    void PlayAnimation(const char* _name);
    void SetAnimatorSpeed(float _speed);
    void ShowDamage(int _damage);
    void ScaleHealthBar();
    bool PlayerShielded() const;
    // The freeze of the support and the freeze fireball, up to the timer.
    void Freeze();
    // `_feet`, lowered where a boss's health bar or badge would reach under the HUD's top panels
    // (a boss stands half as tall again and may appear high on the field); others as they are.
    nock::Vec2 KeptUnderHud(nock::Vec2 _feet) const;
    // Notes where a boss's bar and badge are drawn, around its feet, for KeptUnderHud.
    void MeasureHudMarks();
    // Takes a copy of a pooled effect, or nullptr when there is no such pool.
    nock::GameObject* TakeFromPool(TheEnumManager::POOL _pool) const;
    // Enemies' shared set-up: items and stats of the enemy column, then the attack timer.
    void InitEnemyStats(const WeaponData* _weapon);
    void StartAttacking();

  private:
    // A hat or a shield: where it is carried, its points, sounds, drop and score.
    template <class Item>
    struct WornSlot;
    // One hit on a worn piece: it loses points, and breaks off at none.
    template <class Item>
    void HitWornPiece(const WornSlot<Item>& _slot, CharacterBase* _character, Arrow* _arrow);
};
