#pragma once
// The enemy archer: shows up at a random spot on the right, walks its template's way-points in a
// loop and shoots curved arrows at the player's archer at a steady pace. Half of them shoot a
// second arrow a second after each first one.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/CharacterBase.h"
#include "game/core/EnumText.h"

class AimGlint;

class EnemyArcher : public CharacterBase {
  public:
    enum class ARCHER_MOVE_STYLE : std::int32_t {
        no_move = 0,
        horizontal = 1,
        horizontal_ziczac = 2,
        square = 3,
        triangle = 4,
        vertical = 5,
        vertical_ziczac = 6,
    };

    static constexpr float kWalkDelay = 0.5f;
    static constexpr float kFirstAttack = 3.0f;
    static constexpr float kSecondShot = 1.0f;
    static constexpr float kCurveHigh = 1.5f;
    static constexpr float kScatter = 8.0f;
    static constexpr float kArrived = 1e-10f;  // squared distance that counts as standing there

    // --- set by the template (the level may change style and speed before Init)
    ARCHER_MOVE_STYLE eArcherMoveStyle = ARCHER_MOVE_STYLE::no_move;
    TheEnumManager::SPEED eMoveSpeed = TheEnumManager::SPEED::medium;
    nock::Ref<nock::Transform> m_tranAttackPoin;
    nock::Ref<nock::GameObject> objGround;
    nock::Ref<nock::Transform> MOVE_PATH_GROUP;

    nock::Ref<nock::GameObject> _objArrowToShot;
    nock::Ref<nock::Transform> _tranArrowToShot;
    nock::Ref<Arrow> _ArrowToShot;  // NOLINT(bugprone-reserved-identifier): the game's own name
    nock::Ref<nock::GameObject> _objSmock;
    bool bAllowMove = false;
    bool bSuperEnemy = false;
    float fMovingSpeed = 0.0f;
    nock::Vec2 vTargetPos;
    int iIndexPos = 0;
    std::vector<nock::Vec2> LIST_PATH;
    int iTotalPathPoint = 0;
    nock::WaitForSeconds _waittoshot{0.3f};
    // The warning before a shot aimed at the player (a setting); made in Init.
    nock::Ref<AimGlint> m_AimGlint;

    void start() override;
    void update() override;

    void Init() override;
    void Attack() override;
    void Move() override;
    nock::Vec2 GetStartingPos() override;
    void Die() override;

    nock::Routine IeShot(float _time);
    nock::Vec2 GetTargetPos();
    void ResetAllowMove();
    // The starting area of a style, each coordinate drawn in its closed range.
    static nock::Vec2 StartingPosFor(ARCHER_MOVE_STYLE _style, nock::Random& _random);

  private:
    // With the warning on, whether a shot aims at the player is drawn as the archer starts to
    // draw its bow, so the glint can show; the shot still leaves when it always did.
    bool WarnsOfAimedShots();
    nock::Vec2 TargetFor(bool _aimed);
};

template <>
struct EnumTable<EnemyArcher::ARCHER_MOVE_STYLE> {
    using E = EnemyArcher::ARCHER_MOVE_STYLE;
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(no_move),         GAME_ENUM_ENTRY(horizontal), GAME_ENUM_ENTRY(horizontal_ziczac),
        GAME_ENUM_ENTRY(square),          GAME_ENUM_ENTRY(triangle),   GAME_ENUM_ENTRY(vertical),
        GAME_ENUM_ENTRY(vertical_ziczac),
    };
};
