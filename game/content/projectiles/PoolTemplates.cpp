/*
 * Describes the battle's object pools in one table and builds the templates behind them.
 * BattlePools lists kind, template path, copies and lifetime; RegisterPoolTemplates walks it and
 * lets BuilderFor make a builder for each kind that has no projectile template. Pictures are
 * looked up at that moment and kept by the builders, so the art has to be registered before. When
 * the manager's template is instantiated, ConfigureBattlePools walks the same table again and
 * hands the manager the templates found by path.
 */
#include "game/content/projectiles/PoolTemplates.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/ArrowDetail.h"
#include "game/battle/CharacterSorting.h"
#include "game/battle/TheCollider.h"
#include "game/battle/presentation/DropItem.h"
#include "game/battle/presentation/GoreFilter.h"
#include "game/battle/presentation/TextScore.h"
#include "game/battle/presentation/TimeLife.h"
#include "game/content/art/ArtKit.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/projectiles/ProjectileTemplates.h"
#include "game/core/TheObjectPoolingManager.h"

using nock::BurstSettings;
using nock::GameObject;
using POOL = TheEnumManager::POOL;

namespace projectiles {
namespace {

using CharacterSorting::kOverFighters;
// Offsets from the same base set the stacking: loose pieces at 30, ice at 35, effects at 45 with
// their particles at 46, texts at 70 and 71. A new layer has to fit between these.
constexpr int kEffectOrder = kOverFighters + 45;  // over the fighters and the projectiles
constexpr int kTextOrder = kOverFighters + 70;
constexpr int kStuckOrder = CharacterSorting::kFirstBand - 20;  // the arrow sets its fighter's band
constexpr int kIceOrder = kOverFighters + 35;  // the fighter it freezes moves it into its band
constexpr int kBossMarkOrder = CharacterSorting::kFirstBand - 5;  // behind every fighter's body
constexpr int kDropOrder = kOverFighters + 30;

// The member name is part of the path, so POOL::effect_blood becomes "Pools/effect_blood";
// renaming a member renames its template.
std::string PoolPath(POOL kind) {
    return kPoolPathPrefix + std::string(toString(kind));
}

// A missing picture is logged and comes back null. The template is still registered, and its
// copies then get a renderer without a picture.
art::Sprite Art(const nock::Resources& resources, const std::string& name) {
    auto picture = resources.find<const nock::VectorArt>(name);
    if (!picture) nock::logLine("Pools: no picture " + name);
    return picture;
}

// A lifetime of 0 adds no TimeLife at all, which leaves ending the copy to other code.
void EndAfter(GameObject& root, float seconds) {
    if (seconds > 0.0f) root.addComponent<TimeLife>(TimeLife::ACTIVE::ACTIVE, seconds);
}

BurstSettings Burst(int count, float speedMin, float speedMax, float spread, float gravity, float life,
                    float size, nock::Color color) {
    BurstSettings s;
    s.count = count;
    s.speedMin = speedMin;
    s.speedMax = speedMax;
    s.direction = 90.0f;
    s.spread = spread;
    s.gravity = gravity;
    s.lifeMin = life * 0.6f;
    s.lifeMax = life;
    s.sizeStart = size;
    s.sizeEnd = 0.0f;
    s.spinMax = 360.0f;
    s.colorStart = color;
    s.colorEnd = art::withAlpha(color, 0.0f);
    return s;
}

// The recipe of a one-picture effect. An empty particle name means the burst gets no picture of
// its own, and a burst count of 0 means no burst. The particles are drawn one step above order.
struct EffectLook {
    std::string picture;
    std::string particle;
    BurstSettings burst;
    int order;
};

using Builder = std::function<void(GameObject&)>;

// Does the lookups once and returns a function that runs for each copy made. The function holds
// its own copy of the look and shares the pictures, so nothing refers back to the arguments.
Builder EffectBuilder(const nock::Resources& resources, const EffectLook& look, float lifetime) {
    art::Sprite picture = Art(resources, look.picture);
    // An empty name skips Art, which would otherwise log a picture that nobody asked for.
    art::Sprite particle = look.particle.empty() ? nullptr : Art(resources, look.particle);
    return [picture, particle, look, lifetime](GameObject& root) {
        root.addComponent<nock::SpriteRenderer>(picture, look.order);
        if (look.burst.count > 0)
            root.addComponent<nock::ParticleBurst>(look.burst, particle, look.order + 1);
        EndAfter(root, lifetime);
    };
}

// The name completes the picture path, so "boss" needs "effect/explosion_boss" in the art. The
// four explosions differ in picture and spark colour; their 18 sparks spread over the full circle.
EffectLook Explosion(const char* name, nock::Color spark) {
    return {std::string("effect/explosion_") + name, "",
            Burst(18, 2.0f, 7.0f, 360.0f, 4.0f, 0.5f, 0.16f, spark), kEffectOrder};
}

Builder ArrowDetailBuilder(float lifetime) {
    return [lifetime](GameObject& root) {
        // The arrow that sticks gives its own picture.
        auto* look = root.addComponent<nock::SpriteRenderer>(nullptr, kStuckOrder);
        // Hands the component its renderer directly; the renderer starts without a picture and has
        // to exist before this line.
        root.addComponent<ArrowDetail>()->_thisSpriteRenderder = look;
        EndAfter(root, lifetime);
    };
}

// A backing picture with the text one order above it, so the digits or words are not covered. The
// text starts empty and is reached through m_textmesh.
Builder TextScoreBuilder(const nock::Resources& resources, float lifetime) {
    art::Sprite back = Art(resources, "effect/text_score");
    return [back, lifetime](GameObject& root) {
        root.addComponent<nock::SpriteRenderer>(back, kTextOrder);
        auto* text = root.addComponent<nock::TextMesh>("", 0.42f, art::rgb(0xFFE066),
                                                       nock::TextAnchor::MiddleCenter, kTextOrder + 1);
        root.addComponent<TextScore>()->m_textmesh = text;
        EndAfter(root, lifetime);
    };
}

// Bare text without a backing or a component of its own to fill it; whoever takes the copy sets
// the words and finds the TextMesh on the root.
Builder ItemTextBuilder(float lifetime) {
    return [lifetime](GameObject& root) {
        root.addComponent<nock::TextMesh>("", 0.35f, nock::Color{1, 1, 1, 1}, nock::TextAnchor::MiddleCenter,
                                          kTextOrder);
        EndAfter(root, lifetime);
    };
}

// Takes no lifetime, as a piece ends by leaving the field. Its picture starts out null, and
// DropItem gets the renderer to work with.
Builder DropItemBuilder() {
    return [](GameObject& root) {
        auto* look = root.addComponent<nock::SpriteRenderer>(nullptr, kDropOrder);
        auto* body = root.addComponent<nock::Rigidbody2D>(nock::RigidbodyType2D::Dynamic);
        body->setMass(1.0f);
        // A trigger: the piece falls through the ground and leaves the field, which returns it.
        root.addComponent<nock::BoxCollider2D>(nock::Vec2{0.5f, 0.5f})->setTrigger(true);
        root.addComponent<TheCollider>(TheEnumManager::COLLIDER::is_drop_item);
        root.addComponent<DropItem>()->_thisSpriteRenderder = look;
    };
}

// Picks the builder for one row of the table. A kind added to the table needs a case here or an
// entry in UsesProjectileTemplate; otherwise it falls to the default and its template is
// registered with a null builder.
Builder BuilderFor(const nock::Resources& r, const PoolSetting& s) {
    const nock::Color blood = art::rgb(0xB3122B);
    switch (s.kind) {
        case POOL::effect_explosion_yellow:
            return EffectBuilder(r, Explosion("yellow", art::rgb(0xFFC940)), s.lifetime);
        case POOL::effect_explosion_Blue:
            return EffectBuilder(r, Explosion("blue", art::rgb(0x6FB6FF)), s.lifetime);
        case POOL::effect_explosion_Freeze:
            return EffectBuilder(r, Explosion("freeze", art::rgb(0xDDF6FF)), s.lifetime);
        case POOL::effect_explosion_Boss:
            return EffectBuilder(r, Explosion("boss", art::rgb(0xFF4A3A)), s.lifetime);
        case POOL::arrow_detail:
            return ArrowDetailBuilder(s.lifetime);
        case POOL::effect_blood: {
            Builder splash =
                EffectBuilder(r,
                              {"effect/blood", "effect/blood_drop",
                               Burst(10, 1.5f, 4.5f, 140.0f, 12.0f, 0.6f, 0.12f, blood), kEffectOrder},
                              s.lifetime);
            // Wraps the finished effect builder to add one more component. The inner builder is
            // captured by value, since the local one ends with this case.
            return [splash](GameObject& root) {
                splash(root);
                root.addComponent<GoreFilter>();  // the reduced-gore switch
            };
        }
        case POOL::effect_text_score:
            return TextScoreBuilder(r, s.lifetime);
        case POOL::effect_smock:
            return EffectBuilder(
                r,
                {"effect/smoke", "effect/smoke",
                 Burst(6, 0.4f, 1.4f, 360.0f, -0.5f, 0.7f, 0.35f, {1, 1, 1, 0.8f}), kEffectOrder},
                s.lifetime);
        case POOL::effect_freeze:
            // The literal 0 lifetime keeps EndAfter from adding a TimeLife, whatever the table
            // says; the boss marker below does the same.
            return EffectBuilder(r, {"effect/freeze", "", BurstSettings{0}, kIceOrder}, 0.0f);
        case POOL::effect_freeze_break:
            return EffectBuilder(r,
                                 {"effect/freeze_break", "effect/ice_shard",
                                  Burst(12, 2.0f, 6.0f, 360.0f, 14.0f, 0.7f, 0.2f, {1, 1, 1, 1}), kIceOrder},
                                 s.lifetime);
        case POOL::eff_boss:
            return EffectBuilder(r, {"effect/boss", "", BurstSettings{0}, kBossMarkOrder}, 0.0f);
        case POOL::drop_item:
            return DropItemBuilder();
        case POOL::item_text:
            return ItemTextBuilder(s.lifetime);
        default:
            return nullptr;  // projectiles: their own templates
    }
}

// Has to agree with the rows made by shot() in BattlePools. RegisterPoolTemplates skips these
// kinds, so their existing projectile templates are not replaced by empty ones.
bool UsesProjectileTemplate(POOL kind) {
    return kind == POOL::fireball_yellow || kind == POOL::fireball_blue || kind == POOL::fireball_freeze ||
           kind == POOL::fireball_boss;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and registration and configuration see the same rows.
const std::vector<PoolSetting>& BattlePools() {
    static const std::vector<PoolSetting> pools = [] {
        // A row whose template this code registers itself, under the "Pools/" path.
        auto own = [](POOL kind, int copies, float lifetime) {
            return PoolSetting{kind, PoolPath(kind), copies, lifetime};
        };
        // A row that borrows the weapon's projectile template: no copies up front and no lifetime.
        auto shot = [](POOL kind, TheEnumManager::WEAPON weapon) {
            return PoolSetting{kind, TemplatePath(weapon), 0, 0.0f};
        };
        using W = TheEnumManager::WEAPON;
        // Columns are kind, copies and lifetime in seconds. Stuck arrows stay longest, 4 seconds,
        // and have the most copies, 12; item_text starts with none. A lifetime of 0 marks the
        // kinds that TimeLife does not end.
        return std::vector<PoolSetting>{
            own(POOL::effect_explosion_yellow, 3, 0.6f),
            own(POOL::arrow_detail, 12, 4.0f),
            own(POOL::effect_blood, 10, 0.8f),
            own(POOL::effect_text_score, 8, 0.9f),
            own(POOL::effect_smock, 6, 0.8f),
            own(POOL::effect_freeze, 8, 0.0f),
            own(POOL::effect_freeze_break, 6, 0.8f),
            own(POOL::drop_item, 10, 0.0f),
            own(POOL::item_text, 0, 1.5f),
            shot(POOL::fireball_yellow, W::fireball_yellow),
            own(POOL::eff_boss, 1, 0.0f),
            shot(POOL::fireball_blue, W::fireball_blue),
            shot(POOL::fireball_freeze, W::fireball_freeze),
            shot(POOL::fireball_boss, W::fireball_boss),
            own(POOL::effect_explosion_Freeze, 3, 0.6f),
            own(POOL::effect_explosion_Blue, 3, 0.6f),
            own(POOL::effect_explosion_Boss, 2, 0.7f),
        };
    }();
    return pools;
}

void RegisterPoolTemplates(nock::Engine& engine) {
    nock::Resources& resources = engine.resources();
    // The yellow fireball stands for the whole set, because RegisterProjectileTemplates registers
    // the weapons in one go. This keeps a second registration from happening if the caller has
    // already done it.
    if (!resources.findTemplate(TemplatePath(TheEnumManager::WEAPON::fireball_yellow)))
        RegisterProjectileTemplates(engine);
    // Has to run before the loop, where BuilderFor fetches its pictures. The call above may have
    // been skipped, so it cannot be relied on for the art.
    art::ensureArtRegistered(resources);
    for (const PoolSetting& s : BattlePools()) {
        if (UsesProjectileTemplate(s.kind)) continue;
        resources.addTemplate(s.templatePath, nock::Template{s.templatePath, BuilderFor(resources, s)});
    }
    resources.addTemplate(kPoolManagerPath,
                          nock::Template{kPoolManagerPath, [](GameObject& root) {
                                             // The list is filled while the object is still being
                                             // built, and from the resources of the engine that
                                             // builds it, so the builder needs no capture.
                                             auto* pools = root.addComponent<TheObjectPoolingManager>();
                                             ConfigureBattlePools(*pools, root.engine().resources());
                                         }});
}

void ConfigureBattlePools(TheObjectPoolingManager& manager, const nock::Resources& resources) {
    for (const PoolSetting& s : BattlePools()) {
        // Looked up when the manager is built, not when it is registered, so templates added in
        // between are found as well.
        const nock::Template* tmpl = resources.findTemplate(s.templatePath);
        if (!tmpl) {
            nock::logLine("Pools: no template " + s.templatePath);
            continue;
        }
        manager.LIST_POOLING_OBECJT.emplace_back(s.kind, *tmpl, s.copies);
    }
}

}  // namespace projectiles
