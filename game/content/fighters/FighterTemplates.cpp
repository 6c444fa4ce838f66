/*
 * Registers a template for the player, the mage, the soldier and each style of archer; running one
 * assembles that fighter on an empty root object. Each build function first adds its own fighter
 * component, then passes it to BuildCommon, which attaches the body, animation, outfit and
 * readouts and fills in the component's pointers. Only then come the parts of the single kind,
 * such as attack point, platform or way-points, because they hang on the finished figure. Pictures
 * and controllers are looked up by name while a template runs, so RegisterFighterTemplates
 * registers those first.
 */
#include "game/content/fighters/FighterTemplates.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/Character.h"
#include "game/battle/CharacterLayers.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/EnemyMagic.h"
#include "game/battle/EnemySoldier.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/battle/presentation/CharacterOutfit.h"
#include "game/battle/presentation/ItemText.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/fighters/FighterAnimations.h"
#include "game/content/fighters/FighterBody.h"
#include "game/data/TheWeaponManager.h"

namespace fighters {

using art::FigureKind;
using art::Limb;
using art::Slot;
using nock::GameObject;
using nock::Vec2;
using STYLE = EnemyArcher::ARCHER_MOVE_STYLE;
using KIND = TheEnumManager::KIND_OF_CHARACTER;
using SPEED = TheEnumManager::SPEED;

namespace {

// Drawing orders around the figures, which draw in their own bands (CharacterSorting).
using CharacterSorting::kOverFighters;
// Lies 30 below the first figure band, so the platforms draw behind the fighters standing on them.
constexpr int kPlatformOrder = CharacterSorting::kFirstBand - 30;
// The readouts stack without sharing an order: bar back at +20, its fill at +21, the item icons at
// +22 and their text at +23. Moving one constant means checking the neighbours that use its + 1.
constexpr int kHealthBarOrder = kOverFighters + 20;
constexpr int kItemTextOrder = kOverFighters + 22;
constexpr int kShieldBubbleOrder = kOverFighters + 30;
constexpr int kSupportEffectOrder = kOverFighters + 45;

// How far in front of the bow (or the staff's orb) a shot appears, along the forearm: far enough
// that a new arrow's collider does not start inside its own archer's hand.
constexpr float kShotReach = 0.35f;
// Size of the platform's collider, not of its picture; the picture comes from the background's own
// art.
constexpr Vec2 kPlatformSize{2.2f, 0.45f};
// Both lifts are counted from the top of the skeleton's height, so taller figures carry their
// readouts higher.
constexpr float kHealthBarLift = 0.35f;
constexpr float kItemTextLift = 0.8f;

nock::Sprite Art(nock::Engine& _engine, const std::string& _name) {
    return _engine.resources().find<const nock::VectorArt>(_name);
}

// The position is set after parenting and is therefore relative to the parent, not to the world.
GameObject* Child(GameObject& _parent, const char* _name, Vec2 _local) {
    GameObject* child = _parent.engine().createObject(_name, &_parent.transform());
    child->transform().setLocalPosition(_local);
    return child;
}

KIND KindOf(FigureKind _kind) {
    switch (_kind) {
        case FigureKind::character:
            return KIND::character;
        case FigureKind::enemy_magic:
            return KIND::enemy_magic;
        case FigureKind::enemy_archer:
            return KIND::enemy_archer;
        case FigureKind::enemy_soldier:
            return KIND::enemy_soldier;
    }
    return KIND::character;
}

// How many enemies this engine has built, so each gets the next drawing band.
struct EnemyBandCounter {
    unsigned built = 0;
};

// The player has one fixed band, while each enemy takes the next number: the first gets
// EnemyBand(0), the second EnemyBand(1). The counter is kept as a service of the engine, so
// separate engines count separately. It goes up with each enemy built and is not lowered here when
// one goes away.
int SortingBandFor(nock::Engine& _engine, FigureKind _kind) {
    if (_kind == FigureKind::character) return CharacterSorting::kPlayerBand;
    EnemyBandCounter* counter = _engine.service<EnemyBandCounter>();
    if (!counter) counter = &_engine.setService(std::make_unique<EnemyBandCounter>());
    return CharacterSorting::EnemyBand(counter->built++);
}

// Falls back to background 0 when no gameplay object exists, so fighters can be built outside a
// battle.
int BackgroundIndex() {
    const MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance.get();
    return gameplay ? gameplay->_indexOfBg : 0;
}

// --- pieces every fighter has

void AddAnimation(GameObject& _root, const FighterBody& _body, FigureKind _kind, CharacterBase& _fighter) {
    // The animator sits on the figure's root because the limb paths in the clips start below it,
    // while the manager sits on the fighter's own root.
    nock::Engine& engine = _root.engine();
    auto controller = engine.resources().find<const nock::AnimatorController>(AnimatorPath(_kind));
    auto* animator = _body.figure.root->addComponent<nock::Animator>(controller);
    auto* manager = _root.addComponent<AnimationManager>();
    manager->m_Animator = animator;
    // The player's action is the throw and the enemies' is the attack, although each controller
    // has both states. Only the action chosen here is listed in the manager.
    const char* action = _kind == FigureKind::character ? "throw" : "attack";
    for (const char* name : {"hit", action}) {
        AnimationManager::UnitAni entry;
        entry.eAniTyle = AnimationManager::ANI_TYLE::_trigger;
        entry.strParameter = name;
        // The entry is added even without a controller; its clip is then null.
        entry.aniClip = controller ? controller->findClip(name) : nullptr;
        manager->LIST_ANIMATION.push_back(entry);
    }
    _fighter.m_AnimationManager = manager;
}

void AddOutfit(GameObject& _root, const FighterBody& _body, FigureKind _kind, CharacterBase& _fighter) {
    auto* outfit = _root.addComponent<CharacterOutfit>();
    outfit->eKindOfCharacter = KindOf(_kind);
    const auto& slots = _body.figure.slots;
    outfit->_hat = slots[static_cast<size_t>(Slot::hat)];
    outfit->_shield = slots[static_cast<size_t>(Slot::shield)];
    outfit->_weapon = slots[static_cast<size_t>(Slot::weapon)];
    outfit->_armor = slots[static_cast<size_t>(Slot::armor)];
    outfit->_cloak = slots[static_cast<size_t>(Slot::cloak)];
    _fighter.m_CharacterOutfit = outfit;
    // The weapon slot is dereferenced here, so the figure must come with one, even if it shows
    // nothing yet.
    _fighter.m_tranWeaponRender = &slots[static_cast<size_t>(Slot::weapon)]->transform();
}

void AddItemText(GameObject& _root, const art::FigureSkeleton& _skeleton, CharacterBase& _fighter) {
    GameObject* readout = Child(_root, "item_text", {0.0f, _skeleton.height + kItemTextLift});
    auto* text = readout->addComponent<ItemText>();
    // Both icons share one spot to the left of the text, so they would cover each other if shown
    // together.
    GameObject* shieldIcon = Child(*readout, "shield_icon", {-0.45f, 0.0f});
    GameObject* hatIcon = Child(*readout, "hat_icon", {-0.45f, 0.0f});
    text->m_sprRenderShield = shieldIcon->addComponent<nock::SpriteRenderer>(nullptr, kItemTextOrder);
    text->m_sprRenderHat = hatIcon->addComponent<nock::SpriteRenderer>(nullptr, kItemTextOrder);
    GameObject* label = Child(*readout, "text", {0.2f, 0.0f});
    text->m_txtText = label->addComponent<nock::TextMesh>("", 0.36f, nock::Color{1, 1, 1, 1},
                                                          nock::TextAnchor::MiddleLeft, kItemTextOrder + 1);
    // The readout starts hidden; switching this one parent object covers the icons and the text
    // with it.
    readout->setActive(false);
    _fighter._thisItemText = text;
}

void AddHealthBar(GameObject& _root, const art::FigureSkeleton& _skeleton, CharacterBase& _fighter) {
    nock::Engine& engine = _root.engine();
    // The bar starts half a unit left of the fighter's middle, and the fill shares its origin. The
    // fighter gets the fill's transform, not the bar's, so changes made through m_TranHP leave the
    // back as it is.
    GameObject* bar = Child(_root, "hp_bar", {-0.5f, _skeleton.height + kHealthBarLift});
    bar->addComponent<nock::SpriteRenderer>(Art(engine, "effect/hp_bar_back"), kHealthBarOrder);
    GameObject* fill = Child(*bar, "fill", {});
    fill->addComponent<nock::SpriteRenderer>(Art(engine, "effect/hp_bar_fill"), kHealthBarOrder + 1);
    _fighter.m_TranHP = &fill->transform();
}

// A point of the attack limb's frame, a little beyond the bow or the orb along the forearm.
GameObject* AddAttackPoint(const FighterBody& _body) {
    // The forearm runs along -y in its own frame, so the reach is subtracted from y: a skeleton
    // point at (0, -0.4) would give (0, -0.75). As a child of the limb, the point follows the arm
    // through its animation.
    const art::FigureSkeleton& skeleton = *_body.skeleton;
    GameObject& limb = *_body.figure.limbs[static_cast<size_t>(skeleton.attackLimb)];
    return Child(limb, "attack_point", skeleton.attackPoint + Vec2{0.0f, -kShotReach});
}

// Works in a fixed order: the sorting band must be known before the body is built, since the limbs
// take their drawing order from it, and the body must exist before animation and outfit can attach
// to it. The caller adds _fighter to _root beforehand.
FighterBody BuildCommon(GameObject& _root, FigureKind _kind, CharacterBase& _fighter) {
    // Without a catalog DATA keeps its default value, and the rest of the fighter is still built.
    if (const TheWeaponManager* catalog = TheWeaponManager::Instance.get())
        _fighter.DATA = catalog->GetCharacterData(KindOf(_kind));
    _fighter.m_tran = &_root.transform();
    _fighter.iSortingBand = SortingBandFor(_root.engine(), _kind);
    FighterBody body =
        BuildFighterBody(_root, _kind, _fighter, _fighter.iSortingBand + CharacterSorting::kFigureInBand);
    const art::FigureSkeleton& skeleton = *body.skeleton;
    // For the player this is the shoulder pivot, so turning it moves the arms and leaves legs and
    // head alone; enemies have no pivot and use the whole torso.
    _fighter.m_tranBody =
        body.upperBody ? body.upperBody : &body.figure.limbs[static_cast<size_t>(Limb::torso)]->transform();
    _fighter.tranFreezePos = &Child(_root, "freeze_pos", skeleton.centre)->transform();
    AddAnimation(_root, body, _kind, _fighter);
    AddOutfit(_root, body, _kind, _fighter);
    AddItemText(_root, skeleton, _fighter);
    // The player gets no bar here, so m_TranHP is not set for that kind.
    if (_kind != FigureKind::character) AddHealthBar(_root, skeleton, _fighter);
    return body;
}

GameObject* AddPlatform(GameObject& _root) {
    GameObject* platform = Child(_root, "platform", {});
    const std::string art = "bg/" + std::to_string(BackgroundIndex()) + "/platform";
    platform->addComponent<nock::SpriteRenderer>(Art(_root.engine(), art), kPlatformOrder);
    // The box is shifted down by half its height, so its top edge lies at the root's origin, where
    // the archer or mage stands: it spans y from -0.45 to 0 and x from -1.1 to 1.1.
    platform->addComponent<nock::BoxCollider2D>(kPlatformSize, Vec2{0.0f, -kPlatformSize.y * 0.5f});
    platform->addComponent<TheCollider>(TheEnumManager::COLLIDER::is_enemy_ground);
    return platform;
}

// --- the player's support effects, spawned at the attack point

nock::BurstSettings Sparks(nock::Color _color, float _direction, float _spread) {
    nock::BurstSettings burst;
    burst.count = 14;
    burst.speedMin = 1.0f;
    burst.speedMax = 3.0f;
    burst.direction = _direction;
    burst.spread = _spread;
    burst.gravity = -1.0f;
    burst.lifeMin = 0.5f;
    burst.lifeMax = 1.0f;
    burst.sizeStart = 0.14f;
    burst.colorStart = _color;
    // Ends in the same colour with alpha 0, so the sparks fade out without changing their tint.
    burst.colorEnd = {_color.r, _color.g, _color.b, 0.0f};
    return burst;
}

nock::Template SupportIconEffect(const char* _name, const char* _icon, nock::Color _sparks) {
    // The icon's name is copied into the lambda, so the template does not depend on the caller's
    // pointer. The picture itself is looked up each time the effect is built.
    return nock::Template{_name, [icon = std::string(_icon), _sparks](GameObject& root) {
                              nock::Engine& engine = root.engine();
                              GameObject* badge = Child(root, "icon", {0.0f, 0.6f});
                              badge->transform().setLocalScale({0.6f, 0.6f});
                              badge->addComponent<nock::SpriteRenderer>(Art(engine, icon),
                                                                        kSupportEffectOrder);
                              // Drawn one order below the badge, so the sparks stay behind the
                              // icon.
                              root.addComponent<nock::ParticleBurst>(Sparks(_sparks, 90.0f, 200.0f), nullptr,
                                                                     kSupportEffectOrder - 1);
                          }};
}

// The shield bubble, centred on the archer's body although it is spawned at the attack point.
nock::Template ShieldBubble(Vec2 _fromAttackPointToBody) {
    // The offset is captured by value when the player is built; a later turn of the aim does not
    // update it.
    return nock::Template{"ShieldSupport", [_fromAttackPointToBody](GameObject& root) {
                              GameObject* bubble = Child(root, "bubble", _fromAttackPointToBody);
                              bubble->addComponent<nock::SpriteRenderer>(
                                  Art(root.engine(), "effect/player_shield"), kShieldBubbleOrder);
                              // A trigger reports contacts without pushing bodies away; the tag
                              // added next is what tells the bubble apart from other colliders.
                              bubble->addComponent<nock::CircleCollider2D>(1.35f)->setTrigger(true);
                              bubble->addComponent<TheCollider>(TheEnumManager::COLLIDER::is_player_shield);
                          }};
}

// --- the kinds

void BuildPlayer(GameObject& _root) {
    // The attack point is made on the limb first and then moved to the upper body, and the support
    // effects come last because the bubble's offset is measured from the point's final place.
    auto* player = _root.addComponent<Character>();
    FighterBody body = BuildCommon(_root, FigureKind::character, *player);
    // The attack point turns with the aim: it rides on the upper body, level when aiming level.
    GameObject* point = AddAttackPoint(body);
    point->transform().setParent(body.upperBody, true);
    // Must follow the change of parent, because the local rotation counts from the new one; set
    // earlier, it would level the point against the forearm instead.
    point->transform().setLocalRotation(0.0f);
    player->m_tranAttackPoint = &point->transform();

    nock::Engine& engine = _root.engine();
    // Placed at the attack point itself, so the glow follows the aim along with it.
    GameObject* charge = Child(*point, "super_arrow", {});
    auto* glow =
        charge->addComponent<nock::SpriteRenderer>(Art(engine, "effect/arrow_loose"), kSupportEffectOrder);
    glow->setColor({1.0f, 0.85f, 0.25f, 1.0f});
    player->objEffectSuperArrow = charge;

    // Both points are taken in the root's frame, so the result does not depend on where the player
    // stands. With the centre at (0, 1) and the attack point at (0.9, 1.3), the offset is (-0.9,
    // -0.3), which leads from the spawn spot back to the body.
    const Vec2 toBody =
        body.skeleton->centre - _root.transform().inverseTransformPoint(point->transform().position());
    player->objEffectSuperSupport =
        SupportIconEffect("SuperSupport", "support/supper_arrow", {1.0f, 0.8f, 0.2f, 1.0f});
    player->objEffectMoreBlood = SupportIconEffect("MoreBlood", "support/more_hp", {0.4f, 1.0f, 0.45f, 1.0f});
    player->objEffectShieldSupport = ShieldBubble(toBody);
}

// The style picks the way-points and the speed is passed on as it is; both are stored only after
// BuildCommon has run.
void BuildArcher(GameObject& _root, STYLE _style, SPEED _speed) {
    auto* archer = _root.addComponent<EnemyArcher>();
    FighterBody body = BuildCommon(_root, FigureKind::enemy_archer, *archer);
    archer->eArcherMoveStyle = _style;
    archer->eMoveSpeed = _speed;
    archer->m_tranAttackPoin = &AddAttackPoint(body)->transform();
    archer->objGround = AddPlatform(_root);
    // The way-points are children of a group at the root's origin, so their coordinates are
    // offsets from the archer's own place, created in the order of the list.
    GameObject* path = Child(_root, "path", {});
    for (Vec2 point : ArcherPath(_style)) Child(*path, "way_point", point);
    archer->MOVE_PATH_GROUP = &path->transform();
}

void BuildMage(GameObject& _root) {
    auto* mage = _root.addComponent<EnemyMagic>();
    FighterBody body = BuildCommon(_root, FigureKind::enemy_magic, *mage);
    // The fireball leaves from the staff's orb, a little toward the player.
    const art::FigureSkeleton& skeleton = *body.skeleton;
    GameObject& limb = *body.figure.limbs[static_cast<size_t>(skeleton.attackLimb)];
    mage->m_tranAttackPoin =
        &Child(limb, "attack_point", skeleton.attackPoint + Vec2{0.0f, -kShotReach})->transform();
    mage->objGround = AddPlatform(_root);
}

// The soldier gets neither an attack point nor a platform; the common parts are all it needs here.
void BuildSoldier(GameObject& _root) {
    auto* soldier = _root.addComponent<EnemySoldier>();
    BuildCommon(_root, FigureKind::enemy_soldier, *soldier);
}

// The path serves both as the key in the resources and as the template's own name.
void AddTemplate(nock::Engine& _engine, const std::string& _path, std::function<void(GameObject&)> _build) {
    _engine.resources().addTemplate(_path, nock::Template{_path, std::move(_build)});
}

}  // namespace

// Registration uses this same function, so a path built here for any listed style finds its
// template.
std::string ArcherTemplatePath(STYLE _style) {
    return kEnemyArcherPrefix + std::string(toString(_style));
}

// Returns a reference to a static list, which stays valid after the call and is shared by all
// archers of that style.
const std::vector<Vec2>& ArcherPath(STYLE _style) {
    // Way-point 0 is never the starting spot itself, or the archer would never set off.
    static const std::vector<Vec2> kNoMove{{2.5f, 0.0f}, {0.0f, 0.0f}};
    // Both points lie to the right of the start, so the archer does not come back to x = 0 but
    // moves between 3.5 and 0.5.
    static const std::vector<Vec2> kHorizontal{{3.5f, 0.0f}, {0.5f, 0.0f}};
    // Steps 0.8 to the right each time, with y switching between 0.7 and 0, then retraces the same
    // points to the start.
    static const std::vector<Vec2> kHorizontalZiczac{{0.8f, 0.7f}, {1.6f, 0.0f}, {2.4f, 0.7f}, {3.2f, 0.0f},
                                                     {2.4f, 0.7f}, {1.6f, 0.0f}, {0.8f, 0.7f}, {0.0f, 0.0f}};
    static const std::vector<Vec2> kSquare{{0.0f, 1.2f}, {2.2f, 1.2f}, {2.2f, 0.0f}, {0.0f, 0.0f}};
    static const std::vector<Vec2> kTriangle{{1.2f, 1.4f}, {2.4f, 0.0f}, {0.0f, 0.0f}};
    // Reaches from 2 above the start to 1.5 below it, a run of 3.5 units that passes the start
    // without stopping there.
    static const std::vector<Vec2> kVertical{{0.0f, 2.0f}, {0.0f, -1.5f}};
    // Climbs to 2.4, returns, drops to -1.6 and returns again, so the start appears twice: once in
    // the middle of the list and once at its end.
    static const std::vector<Vec2> kVerticalZiczac{{0.6f, 0.8f},  {0.0f, 1.6f}, {0.6f, 2.4f},  {0.0f, 1.6f},
                                                   {0.6f, 0.8f},  {0.0f, 0.0f}, {0.6f, -0.8f}, {0.0f, -1.6f},
                                                   {0.6f, -0.8f}, {0.0f, 0.0f}};
    switch (_style) {
        case STYLE::no_move:
            return kNoMove;
        case STYLE::horizontal:
            return kHorizontal;
        case STYLE::horizontal_ziczac:
            return kHorizontalZiczac;
        case STYLE::square:
            return kSquare;
        case STYLE::triangle:
            return kTriangle;
        case STYLE::vertical:
            return kVertical;
        case STYLE::vertical_ziczac:
            return kVerticalZiczac;
    }
    return kNoMove;
}

// Call this once the engine exists and before any fighter is created. Art and animators go in
// first because the build functions look them up by name, and the collision layers are set on the
// engine's physics for the layer that the limbs are put on.
void RegisterFighterTemplates(nock::Engine& _engine) {
    art::ensureArtRegistered(_engine.resources());
    RegisterAnimators(_engine.resources());
    CharacterLayers::Apply(nock::Physics2D::of(_engine));

    AddTemplate(_engine, kCharacterPath, BuildPlayer);
    AddTemplate(_engine, kEnemyMagicPath, BuildMage);
    AddTemplate(_engine, kEnemySoldierPath, BuildSoldier);
    // Takes the styles from the enum itself, so a new member gets a template here by itself;
    // ArcherPath needs its own case, or the newcomer walks the no_move path.
    for (const auto& entry : enumMembers<STYLE>()) {
        const STYLE style = entry.value;
        AddTemplate(_engine, ArcherTemplatePath(style),
                    [style](GameObject& root) { BuildArcher(root, style, SPEED::medium); });
    }
    // Two further archers under numbered names: the first repeats the horizontal style at medium
    // speed, the second walks the square and is the only one here set to slow.
    AddTemplate(_engine, std::string(kEnemyArcherPrefix) + "1",
                [](GameObject& root) { BuildArcher(root, STYLE::horizontal, SPEED::medium); });
    AddTemplate(_engine, std::string(kEnemyArcherPrefix) + "2",
                [](GameObject& root) { BuildArcher(root, STYLE::square, SPEED::slow); });
}

}  // namespace fighters
