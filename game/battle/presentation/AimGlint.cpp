/*
 * Plays a timed glint on a bow, using the object's active state as its on/off switch. Attach
 * builds it hidden, Flash restarts its clock and shows it, and update derives size and turn from
 * the age until time runs out or the owner is gone, then hides it again.
 */
#include "game/battle/presentation/AimGlint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "game/battle/CharacterBase.h"

namespace {

bool IsGone(const CharacterBase* owner) {
    return !owner || owner->isDie() || owner->IsFreezeActived;
}

}  // namespace

AimGlint* AimGlint::Attach(CharacterBase& owner, nock::Transform& at, int sortingOrder) {
    nock::Engine& engine = owner.engine();
    nock::GameObject* obj = engine.createObject(kObjectName, &at);
    obj->transform().setLocalPosition({});
    obj->addComponent<nock::SpriteRenderer>(engine.resources().find<const nock::VectorArt>(kArtPath),
                                            sortingOrder);
    auto* glint = obj->addComponent<AimGlint>();
    glint->_owner = nock::Ref<CharacterBase>(&owner);
    obj->setActive(false);
    return glint;
}

void AimGlint::Flash(float seconds) {
    _length = std::max(seconds, 0.0f);
    _age = 0.0f;
    // Zero size keeps the last flash's final size from showing before the next update.
    transform().setLocalScale({0.0f, 0.0f});
    gameObject().setActive(true);
}

bool AimGlint::IsFlashing() const {
    return gameObject().activeInHierarchy();
}

void AimGlint::update() {
    if (_age >= _length || IsGone(_owner.get())) {
        gameObject().setActive(false);
        return;
    }
    // Swells in, turns a little and fades toward the release.
    const float t = _length > 0.0f ? _age / _length : 1.0f;
    // Starts at sin(0.15 pi), about 0.45, peaks when t is near 0.27 and reaches zero near 0.65,
    // where the min holds it.
    const float bloom = std::sin(3.14159265f * std::min(1.0f, t * 1.3f + 0.15f));
    // The bow's own scale (a boss's 1.5) is undone: the cue is the same size on every archer.
    const nock::Vec2 parentScale =
        transform().parent() ? transform().parent()->lossyScale() : nock::Vec2{1, 1};
    // The floor keeps the glint at a quarter of kSize, 0.275 units, for the rest of its time.
    const float s = kSize * std::max(0.25f, bloom);
    transform().setLocalScale(
        {s / std::max(0.01f, std::abs(parentScale.x)), s / std::max(0.01f, std::abs(parentScale.y))});
    transform().setRotation(t * 60.0f);
    _age += time().deltaTime();
}
