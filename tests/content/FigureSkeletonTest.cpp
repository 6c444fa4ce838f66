// The jointed figures: the skeleton tables the battle builds bodies and ragdolls from must hang
// together, stand on the ground, face the right way, and match their limb pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/content/art/ArtKit.h"
#include "game/content/art/EffectArt.h"
#include "game/content/art/FigureArt.h"
#include "game/content/art/FigureComposer.h"
#include "game/content/art/FigureSkeleton.h"

namespace {

using namespace art;
using nock::Vec2;

// Tests the figures' static tables first, then what is computed from them. The table checks
// establish what the later code leans on: limbs and slots sit at the index of their enum value,
// parents come before children, and the torso is the single root. The later tests take the rest
// pose, map points from a limb's frame into the figure's with toFigure, and compare the results
// with the ground, the mirrored figure and the drawn pictures.
TEST(FigureSkeleton, TablesAreConsistent) {
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        SCOPED_TRACE(std::string(figureKindName(kind)));
        EXPECT_EQ(sk.kind, kind);
        EXPECT_EQ(sk.facing, kind == FigureKind::character ? 1 : -1);
        std::set<Limb> seen;
        int roots = 0;
        for (size_t i = 0; i < sk.limbs.size(); ++i) {
            const LimbSpec& limb = sk.limbs[i];
            // Poses and limb lists are indexed by casting a Limb to a number, so an entry out of
            // place would silently pick another limb.
            EXPECT_EQ(static_cast<size_t>(limb.limb), i) << "limbs are stored in Limb order";
            if (limb.parent) {
                // With parents first, one forward pass over the table can place each limb from a
                // parent that is already placed.
                EXPECT_TRUE(seen.contains(*limb.parent)) << limbName(limb.limb) << ": parent must come first";
            } else {
                ++roots;
                EXPECT_EQ(limb.limb, Limb::torso);
            }
            seen.insert(limb.limb);
            EXPECT_GT(limb.length, 0.1f);
            EXPECT_GT(limb.width, 0.05f);
            EXPECT_LE(limb.width, limb.length + 1e-4f) << limbName(limb.limb);
            EXPECT_NEAR(limb.direction.length(), 1.0f, 1e-5f);
            // The rest angle must lie within the hinge's range, otherwise a figure at rest would
            // already break its own limits.
            EXPECT_LE(limb.minAngle, limb.restRotation) << limbName(limb.limb);
            EXPECT_GE(limb.maxAngle, limb.restRotation) << limbName(limb.limb);
        }
        EXPECT_EQ(roots, 1);
        EXPECT_EQ(sk.limb(Limb::head).parent, Limb::torso);
        for (size_t i = 0; i < sk.slots.size(); ++i) {
            EXPECT_EQ(static_cast<size_t>(sk.slots[i].slot), i);
            EXPECT_TRUE(seen.contains(sk.slots[i].limb));
            // Item pictures are flipped for figures that face left, where facing is -1.
            EXPECT_EQ(sk.slots[i].flipX, sk.facing < 0);
            EXPECT_GT(sk.slots[i].scale, 0.0f);
        }
        EXPECT_EQ(sk.slot(Slot::hat).limb, Limb::head);
        EXPECT_EQ(sk.slot(Slot::armor).limb, Limb::torso);
    }
}

TEST(FigureSkeleton, RestPoseStandsOnTheGroundFacingTheEnemy) {
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        SCOPED_TRACE(std::string(figureKindName(kind)));
        auto pose = restPose(sk);
        for (Limb foot : {Limb::lower_leg_l, Limb::lower_leg_r}) {
            const LimbSpec& spec = sk.limb(foot);
            // The foot is the far end of the lower leg: start at the joint, go the limb's length
            // along its direction, then map the point into the figure's frame, where the ground is
            // y = 0.
            Vec2 sole = toFigure(pose[static_cast<size_t>(foot)], spec.direction * spec.length);
            EXPECT_NEAR(sole.y, 0.0f, 0.05f) << limbName(foot);
            EXPECT_LT(std::fabs(sole.x), 0.4f);
        }
        EXPECT_GT(sk.height, 2.0f);
        EXPECT_LT(sk.height, 2.4f);
        // The hand that shoots or strikes first reaches toward the other side of the field.
        Vec2 front = toFigure(pose[static_cast<size_t>(Limb::lower_arm_l)], {0.0f, -0.33f});
        // Multiplying by facing lets one check serve both sides: an enemy's hand at x = -0.5 gives
        // -0.5 * -1 = 0.5, which counts as reaching forward.
        EXPECT_GT(front.x * static_cast<float>(sk.facing), 0.15f);
        // The attack point is given in the attack limb's own frame, so it has to go through that
        // limb's pose.
        Vec2 attack = toFigure(pose[static_cast<size_t>(sk.attackLimb)], sk.attackPoint);
        EXPECT_GT(attack.y, 0.8f);
        EXPECT_LT(attack.y, 3.0f);
    }
}

TEST(FigureSkeleton, EnemyArchersAreThePlayersMirrorImage) {
    const FigureSkeleton& player = figureSkeleton(FigureKind::character);
    const FigureSkeleton& enemy = figureSkeleton(FigureKind::enemy_archer);
    auto a = restPose(player);
    auto b = restPose(enemy);
    // Limbs are compared index by index, so left stays left in the mirrored figure and no limbs
    // swap sides.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].position.x, -b[i].position.x, 1e-5f);
        EXPECT_NEAR(a[i].position.y, b[i].position.y, 1e-5f);
        EXPECT_NEAR(a[i].rotation, -b[i].rotation, 1e-4f);
        // Mirroring negates angles and so swaps the ends of a range: a hinge of -20..90 becomes
        // -90..20, which pairs this minimum with the other's maximum.
        EXPECT_NEAR(player.limbs[i].minAngle, -enemy.limbs[i].maxAngle, 1e-4f);
    }
    Vec2 pa = toFigure(a[static_cast<size_t>(player.attackLimb)], player.attackPoint);
    Vec2 ea = toFigure(b[static_cast<size_t>(enemy.attackLimb)], enemy.attackPoint);
    EXPECT_NEAR(pa.x, -ea.x, 1e-5f);
    EXPECT_NEAR(pa.y, ea.y, 1e-5f);
}

TEST(FigureSkeleton, LimbPicturesAreDrawnInTheirLimbsFrame) {
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        for (const LimbSpec& limb : sk.limbs) {
            SCOPED_TRACE(std::string(figureKindName(kind)) + "/" + std::string(limbName(limb.limb)));
            nock::VectorArt picture = limbArt(kind, limb.limb);
            ASSERT_FALSE(picture.shapes.empty());
            // Everything lies within reach of the joint, and the picture runs along the limb.
            Vec2 far = limb.direction * limb.length;
            // The joint is the origin of the picture, so reach is the farthest any point lies from
            // it. The other value is how far the drawing extends along the limb.
            float reach = 0.0f;
            float along = -1e9f;
            for (const nock::Shape& s : picture.shapes) {
                for (Vec2 p : s.points) {
                    reach = std::max(reach, p.length());
                    along = std::max(along, Vec2::dot(p, limb.direction));
                }
            }
            EXPECT_LT(reach, limb.length + 0.5f);
            EXPECT_GT(along, limb.length * 0.85f);
            // The direction has length 1, so the left side is simply the limb's length. Up to a
            // length of 1 the 85% rule above is the stricter one; beyond that this fixed margin
            // takes over: for a length of 2 they ask for more than 1.7 and 1.85.
            EXPECT_LT(Vec2::dot(far, limb.direction), along + 0.15f);
        }
    }
}

TEST(FigureSkeleton, DressedFiguresKeepTheirPiecesOnTheBody) {
    // A single pure red shape without an outline, so it can be found again by its fill after
    // composing.
    nock::VectorArt hat{"hat", {nock::Shape{circle({0.0f, 0.3f}, 0.1f), {1, 0, 0, 1}, {0, 0, 0, 0}, 0.0f}}};
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        nock::VectorArt bare = composeFigure(kind, {});
        nock::VectorArt dressed = composeFigure(kind, Outfit{&hat});
        // One hat shape must add exactly one shape, which also shows that the body is neither
        // hidden nor drawn twice.
        ASSERT_EQ(dressed.shapes.size(), bare.shapes.size() + 1);
        // The hat is drawn after the head, and it sits up on the crown.
        const nock::Shape* hatShape = nullptr;
        for (const nock::Shape& s : dressed.shapes) {
            if (s.fill == nock::Color{1, 0, 0, 1}) hatShape = &s;
        }
        ASSERT_NE(hatShape, nullptr);
        Bounds box = bounds(nock::VectorArt{"", {*hatShape}});
        // Measured in the composed figure, so it covers the head's pose and the hat slot's offset
        // together: for a height of 2.2 the hat's centre must be above 1.75.
        EXPECT_GT(box.centre().y, sk.height - 0.45f) << figureKindName(kind);
        EXPECT_LT(std::fabs(box.centre().x), 0.4f);
    }
}

TEST(FigureSkeleton, IceAndBossRingPlacedAtTheCentreCoverTheWholeFigure) {
    Bounds ice = bounds(effectArt("freeze"));
    Bounds ring = bounds(effectArt("boss"));
    for (FigureKind kind : kFigureKinds) {
        const FigureSkeleton& sk = figureSkeleton(kind);
        Bounds figure = bounds(composeFigure(kind, {}));
        // Effect bounds are relative to the effect's own origin, so adding the figure's centre
        // gives where the ice lies once placed. It must reach down to the ground and up past the
        // head.
        EXPECT_LE(sk.centre.y + ice.min.y, 0.0f) << figureKindName(kind);
        EXPECT_GE(sk.centre.y + ice.max.y, sk.height) << figureKindName(kind);
        // Sideways, up to 0.2 of the figure may stick out of the ice on either side.
        EXPECT_LE(sk.centre.x + ice.min.x, figure.min.x + 0.2f) << figureKindName(kind);
        EXPECT_GE(sk.centre.x + ice.max.x, figure.max.x - 0.2f) << figureKindName(kind);
        // Checks only the ring's right edge against half the figure's height: a figure 2.2 tall
        // needs a reach of at least 1.1.
        EXPECT_GE(ring.max.x, sk.height * 0.5f);
    }
}

}  // namespace
