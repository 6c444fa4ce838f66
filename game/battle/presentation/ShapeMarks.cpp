/*
 * Builds a row of three badges as a child of a fighter and keeps it in step with the fighter's
 * state. Attach creates the objects once and ties them to the owner; after that lateUpdate decides
 * which badges are wanted, places the row clear of the HUD and spreads the visible ones evenly.
 */
#include "game/battle/presentation/ShapeMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/HudLayout.h"
#include "game/core/PlaySettings.h"

namespace {

// The order matters: the Mark values, _marks and the `wanted` array in lateUpdate use the same
// index.
constexpr std::array<const char*, 3> kArt{"mark/hat", "mark/shield", "mark/boss"};

}  // namespace

ShapeMarks* ShapeMarks::Attach(CharacterBase& owner, int sortingOrder) {
    nock::Transform& root = owner.transform();
    if (nock::Transform* existing = root.find(kObjectName))
        return existing->gameObject().getComponent<ShapeMarks>();
    nock::Engine& engine = owner.engine();
    nock::GameObject* obj = engine.createObject(kObjectName, &root);
    auto* marks = obj->addComponent<ShapeMarks>();
    marks->_owner = nock::Ref<CharacterBase>(&owner);
    for (std::size_t i = 0; i < kArt.size(); ++i) {
        nock::GameObject* mark = engine.createObject(kArt[i], &obj->transform());
        mark->addComponent<nock::SpriteRenderer>(engine.resources().find<const nock::VectorArt>(kArt[i]),
                                                 sortingOrder);
        mark->setActive(false);
        marks->_marks[i] = mark->ref();
    }
    // Run once by hand so that the row is placed and the right badges are on as soon as Attach
    // returns.
    marks->lateUpdate();
    return marks;
}

// Over the head, unless a top panel of the battle screen is there: then beside it, just under
// the panel, where the fighter itself is kept.
void ShapeMarks::PlaceClearOfTheHud(int count, float sx, float sy) {
    const CharacterBase* owner = _owner.get();
    const nock::Vec2 feet = owner ? owner->transform().position() : transform().position();
    nock::Vec2 at = feet + nock::Vec2{kOffset.x * sx, kOffset.y * sy};
    // Half the width of the row, counted as at least one badge so that an empty row still has a
    // width to test.
    const float half = static_cast<float>(std::max(count, 1)) * kSpacing * 0.5f;
    const float ceiling = HudLayout::CeilingOver(at.x - half, at.x + half) - kSize * 0.3f;
    if (at.y > ceiling) {
        at.y = ceiling;
        // Two badges give half = 0.6, so the row's left end lands 0.7 * sx to the right of the
        // feet.
        at.x += 0.7f * sx + half;
    }
    transform().setPosition(at);
}

bool ShapeMarks::Showing(Mark mark) const {
    const nock::GameObject* obj = _marks[static_cast<std::size_t>(mark)].get();
    return obj && obj->activeInHierarchy();
}

void ShapeMarks::lateUpdate() {
    const CharacterBase* owner = _owner.get();
    const bool on = owner && !owner->isDie() && PlaySettings::Read(engine().prefs()).shapeMarks;
    const std::array<bool, 3> wanted{on && owner->HAT && owner->DEFENSE_HAT > 0,
                                     on && owner->SHIELD && owner->DEFENSE_SHIELD > 0, on && owner->IsBoss};
    const int count = static_cast<int>(std::count(wanted.begin(), wanted.end(), true));
    // Upright and the same size whatever the fighter's own scale and lean.
    const nock::Vec2 scale = owner ? owner->transform().lossyScale() : nock::Vec2{1, 1};
    // These are divisors below; the floor of 0.01 keeps a fighter scaled to nothing from causing a
    // division by zero.
    const float sx = std::max(0.01f, std::abs(scale.x)), sy = std::max(0.01f, std::abs(scale.y));
    PlaceClearOfTheHud(count, sx, sy);
    transform().setRotation(0.0f);
    int slot = 0;
    for (std::size_t i = 0; i < _marks.size(); ++i) {
        nock::GameObject* mark = _marks[i].get();
        if (!mark) continue;
        if (mark->activeSelf() != wanted[i]) mark->setActive(wanted[i]);
        if (!wanted[i]) continue;
        // Centres the visible badges without gaps for hidden ones: two stand at -0.3 and 0.3,
        // three at -0.6, 0 and 0.6.
        const float x = (static_cast<float>(slot++) - static_cast<float>(count - 1) * 0.5f) * kSpacing;
        mark->transform().setLocalPosition({x / sx, 0.0f});
        mark->transform().setLocalScale({kSize / sx, kSize / sy});
    }
}
