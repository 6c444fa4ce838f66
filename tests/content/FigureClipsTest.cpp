// The figures' motion: every clip track finds its limb in a built figure, stays inside the
// hinge limits, and the animation set plays the fighters' triggers and returns to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/art/FigureBuilder.h"
#include "game/content/art/FigureClips.h"

namespace {

using namespace art;

// Transforms report angles in 0..360; compare them as turns.
float turn(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// Follows a slash-separated path one child name at a time. An empty path gives the root itself,
// and the walk ends with null at the first name that is not found.
nock::Transform* resolve(nock::Transform& root, const std::string& path) {
    std::stringstream parts(path);
    nock::Transform* at = &root;
    for (std::string name; at && std::getline(parts, name, '/');) at = at->find(name);
    return at;
}

// Builds each kind of figure undressed and checks its clips against the skeleton table. Each
// track's path is resolved in the real object tree, then matched to its limb by transform address,
// so a renamed or re-parented limb shows up as a failure.
TEST(FigureClips, EveryTrackDrivesALimbOfTheBuiltFigureWithinItsLimits) {
    nock::Engine engine;
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        FigureParts parts = buildFigure(engine, kind, {}, {0.0f, 0.0f});
        for (const char* name : {"idle", "walk", "throw", "attack", "hit"}) {
            auto clip = figureClip(kind, name);
            ASSERT_TRUE(clip) << name;
            EXPECT_GT(clip->length(), 0.1f);
            // Idle and walk repeat until the state changes; the other three play once.
            EXPECT_EQ(clip->isLooping(), std::string(name) == "idle" || std::string(name) == "walk") << name;
            int limbTracks = 0;
            for (const nock::AnimationTrack& track : clip->tracks()) {
                nock::Transform* target = resolve(parts.root->transform(), track.path);
                ASSERT_NE(target, nullptr) << figureKindName(kind) << " " << name << " " << track.path;
                // Weapon tracks are allowed but have no hinge, so they skip the limits and are not
                // counted as limbs.
                if (&target->gameObject() == &parts.slots[static_cast<size_t>(Slot::weapon)]->gameObject()) continue;
                const LimbSpec* spec = nullptr;
                for (const LimbSpec& l : sk.limbs)
                    if (&parts.limbs[static_cast<size_t>(l.limb)]->transform() == target) spec = &l;
                ASSERT_NE(spec, nullptr) << track.path;
                for (const nock::Keyframe& k : track.keys) {
                    if (!spec->parent) continue;  // the torso hangs from no hinge
                    // Key values are compared as written, not as turns: for a hinge running from
                    // -30 to 20, a key of -10 passes but the equal angle 350 fails.
                    EXPECT_GE(k.value, spec->minAngle - 1e-3f) << track.path;
                    EXPECT_LE(k.value, spec->maxAngle + 1e-3f) << track.path;
                }
                ++limbTracks;
            }
            EXPECT_EQ(limbTracks, kLimbCount) << name << ": every limb is posed";
        }
        // An unknown clip name must give nothing, not a default clip.
        EXPECT_FALSE(figureClip(kind, "dance"));
    }
}

// Fires each trigger once and follows a single limb through the strike and back. The limb must
// move clearly away from its rest angle, and afterwards both the state name and the angle must
// show the return to idle.
TEST(FigureClips, TriggersPlayTheirClipAndTheFigureReturnsToRest) {
    struct Case {
        FigureKind kind;
        const char* trigger;
        Limb moving;
    };
    const Case cases[] = {{FigureKind::character, "throw", Limb::upper_arm_r},
                          {FigureKind::enemy_archer, "attack", Limb::upper_arm_r},
                          {FigureKind::enemy_magic, "attack", Limb::upper_arm_l},
                          {FigureKind::enemy_soldier, "attack", Limb::upper_arm_r},
                          {FigureKind::enemy_soldier, "hit", Limb::torso}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(figureKindName(c.kind)) + " " + c.trigger);
        nock::Engine engine;
        FigureParts parts = buildFigure(engine, c.kind, {}, {0.0f, 0.0f});
        auto* animator = parts.root->addComponent<nock::Animator>(figureController(c.kind));
        const float rest = figureSkeleton(c.kind).limb(c.moving).restRotation;
        nock::Transform& limb = parts.limbs[static_cast<size_t>(c.moving)]->transform();
        // Gives the animator a short run before the trigger, so the strike starts from a figure
        // already in motion.
        animator->advance(0.05f);
        animator->setTrigger(c.trigger);
        float furthest = 0.0f;
        for (int i = 0; i < 30; ++i) {  // half a second, longer than the strike's peak
            animator->advance(1.0f / 60.0f);
            // Keeps the largest deviation seen, since the limb may already be on its way back by
            // the last step.
            furthest = std::max(furthest, turn(limb.localRotation(), rest));
        }
        EXPECT_GT(furthest, 5.0f);
        // Another full second, 1.5 s after the trigger in total, leaves time for the clip to end
        // and for idle to take over.
        for (int i = 0; i < 60; ++i) animator->advance(1.0f / 60.0f);
        EXPECT_EQ(animator->currentStateName(), "idle");
        // Idle is a playing clip too, so a few degrees of leeway are allowed.
        EXPECT_LT(turn(limb.localRotation(), rest), 3.0f);
    }
}

TEST(FigureClips, SpeedWalksAndStopsTheLegs) {
    nock::Engine engine;
    FigureParts parts = buildFigure(engine, FigureKind::enemy_soldier, {}, {0.0f, 0.0f});
    auto* animator = parts.root->addComponent<nock::Animator>(figureController(FigureKind::enemy_soldier));
    nock::Transform& leg = parts.limbs[static_cast<size_t>(Limb::upper_leg_l)]->transform();
    const float rest = figureSkeleton(FigureKind::enemy_soldier).limb(Limb::upper_leg_l).restRotation;
    animator->setFloat("speed", 1.0f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        animator->advance(1.0f / 60.0f);
        // The signed difference lies within -180..180, so a swing through 0 stays continuous: with
        // rest at 0, a reported 350 becomes -10. Without this, the range hi - lo could come out
        // near 360 for a tiny movement.
        float offset = std::remainder(leg.localRotation() - rest, 360.0f);
        lo = std::min(lo, offset);
        hi = std::max(hi, offset);
    }
    EXPECT_EQ(animator->currentStateName(), "walk");
    // The full sweep from back to front, not the distance from rest.
    EXPECT_GT(hi - lo, 30.0f);
    animator->setFloat("speed", 0.0f);
    // Two steps are enough time for the change to idle, and the leg must then be exactly at rest,
    // not easing towards it.
    animator->advance(1.0f / 60.0f);
    animator->advance(1.0f / 60.0f);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_LT(turn(leg.localRotation(), rest), 1e-3f);
}

}  // namespace
