/*
 * Builds its pictures in code with an ArtBuilder and stores them as shared constant vector art.
 * registerMenuArt is the way in: it calls a drawing function for a picture and passes the result
 * to Put, which files it under the name the builder was given. Card serves five pictures that
 * differ in name and colours, and the lock is used both by itself and inside the overlay.
 */
#include "game/content/art/MenuArt.h"

#include <memory>

#include "engine/core/Resources.h"
#include "game/content/art/Palette.h"

namespace art {

namespace {

using namespace palette;

// Cards are 1.0 x 1.2 units; the UI stretches them over their element.
VectorArt Card(const char* name, Color top, Color bottom, Color rim) {
    ArtBuilder b(name, ink(kInk, 0.02f));
    b.fill(roundedRect({0.0f, 0.0f}, {1.0f, 1.2f}, 0.08f), rim);
    b.setOutline({});
    // The inset of 0.04 on all four sides leaves a frame of the rim colour showing.
    b.verticalGradient({0.04f, 0.04f}, {0.96f, 1.16f}, top, bottom, 10);
    b.plain(roundedRect({0.08f, 1.02f}, {0.92f, 1.12f}, 0.04f), withAlpha(lighter(top, 0.5f), 0.18f));
    return std::move(b).build();
}

VectorArt Ray() {
    ArtBuilder b(kRay);
    b.radialGlow({0, 0}, 1.0f, 0.2f, withAlpha(kGold, 0.0f), withAlpha(lighter(kGold, 0.5f), 0.7f), 6);
    // Twelve wedges 30 degrees apart go once round the circle; at radius 1 a wedge is 0.24 wide,
    // about 14 degrees, so the gaps are slightly wider than the rays.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30.0f;
        b.plain(rotated({{0.0f, 0.0f}, {1.0f, -0.12f}, {1.0f, 0.12f}}, a),
                withAlpha(lighter(kGold, 0.3f), 0.45f));
    }
    return std::move(b).build();
}

VectorArt Lock() {
    ArtBuilder b(kLock, ink(kInk, 0.05f));
    // The half ring ends at y 0.62, the body's top edge, and goes in first so that the body is
    // drawn over the join.
    b.fill(band(arcPath({0.5f, 0.62f}, 0.24f, 0.0f, 180.0f, 14), 0.06f, 0.06f), kSteelDark);
    b.fill(roundedRect({0.18f, 0.0f}, {0.82f, 0.62f}, 0.08f), kGold);
    b.plain(roundedRect({0.24f, 0.44f}, {0.76f, 0.56f}, 0.04f), lighter(kGold, 0.35f));
    b.fill(circle({0.5f, 0.34f}, 0.08f, 16), kInk);
    b.plain(rect({0.47f, 0.12f}, {0.53f, 0.3f}), kInk);
    return std::move(b).build();
}

// Over a locked card's picture: a dark veil, the padlock in the top-right corner. 1.4 x 1.0 units.
VectorArt LockOverlay() {
    ArtBuilder b(kLockOverlay);
    b.plain(roundedRect({0.0f, 0.0f}, {1.4f, 1.0f}, 0.06f), withAlpha(rgb(0x0A0C14), 0.45f));
    b.add(transformed(Lock(), {1.06f, 0.64f}, 0.0f, {0.3f, 0.3f}));
    return std::move(b).build();
}

VectorArt Coin() {
    ArtBuilder b(kCoin, ink(kGoldDark, 0.05f));
    b.fill(circle({0.5f, 0.5f}, 0.48f, 32), kGold);
    b.fill(circle({0.5f, 0.5f}, 0.34f, 28), lighter(kGold, 0.2f));
    b.plain(star({0.5f, 0.5f}, 0.22f, 0.1f, 5), kGoldDark);
    b.plain(ellipse({0.36f, 0.7f}, {0.1f, 0.05f}, 12, 35.0f), withAlpha(rgb(0xFFFFFF), 0.6f));
    return std::move(b).build();
}

VectorArt Plate() {
    ArtBuilder b(kPlate, ink(kInk, 0.02f));
    b.fill(roundedRect({0.0f, 0.0f}, {2.0f, 0.6f}, 0.12f), rgb(0x6B4A2B));
    b.setOutline({});
    b.verticalGradient({0.04f, 0.04f}, {1.96f, 0.56f}, rgb(0x9A6A3C), rgb(0x5A3A1E), 6);
    return std::move(b).build();
}

void Put(nock::Resources& resources, VectorArt picture) {
    auto shared = std::make_shared<const VectorArt>(std::move(picture));
    resources.add<const VectorArt>(shared->name, shared);
}

}  // namespace

void registerMenuArt(nock::Resources& resources) {
    // The ray stands for the whole set, so a new picture must be registered below together with
    // it.
    if (resources.find<const VectorArt>(kRay)) return;
    Put(resources, Card(kTrackBlue, rgb(0x3F7FC4), rgb(0x1F3F73), rgb(0x9CC8F0)));
    Put(resources, Card(kTrackYellow, rgb(0xF2C34E), rgb(0xB0741E), rgb(0xFFE9A8)));
    Put(resources, Card(kSupportCard, rgb(0x5E8E4A), rgb(0x2E4F24), rgb(0xB9DD95)));
    Put(resources, Card(kCampaignCard, rgb(0x4F8F3A), rgb(0x24461B), kGold));
    Put(resources, Card(kNightmareCard, rgb(0x6A2E7A), rgb(0x241033), rgb(0xD04A4A)));
    Put(resources, Ray());
    Put(resources, Lock());
    Put(resources, LockOverlay());
    Put(resources, Coin());
    Put(resources, Plate());
}

}  // namespace art
