/*
 * Creates the replay button and a full-size cover on the battle canvas, and returns references to
 * both for the caller to show and hide. The cover is made after the button, so it lies over it and
 * catches presses meant for it while a replay plays. The band ignores presses, which leaves them
 * to the cover.
 */
#include "game/content/scenes/ReplayHud.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"

using namespace nock;
using namespace ui_build;

namespace {
constexpr Color kReplayButton{0.72f, 0.30f, 0.18f, 1.0f};
constexpr Color kBand{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

ReplayHud BuildReplayHud(Engine& engine, Transform& canvas) {
    ReplayHud hud;
    hud.button = TextButton(engine, canvas, "buReplay", tr("replay.button"),
                            {{0.0f, 1.0f}, {128, -62}, {200, 64}}, kReplayButton, 28);

    GameObject* cover = Stretched(engine, canvas, "ReplayCover");
    // Fully transparent, but an Image is still needed here: without one the cover would have
    // nothing to press.
    cover->addComponent<Image>(kClear);  // takes the presses
    // A band along the bottom tells a replay from the live battle at a glance; the bars above
    // stay readable.
    Panel(engine, cover->transform(), "Band", {{0.5f, 1.0f}, {0, 0}, {1280, 56}}, kBand)
        ->setRaycastTarget(false);
    Label(engine, cover->transform(), "Caption", tr("replay.caption"), 30,
          {{0.5f, 1.0f}, {-120, -6}, {360, 46}}, kTextGold);
    Label(engine, cover->transform(), "Hint", tr("replay.hint"), 22, {{0.5f, 1.0f}, {170, -8}, {240, 42}});
    cover->setActive(false);
    hud.cover = cover->ref();
    return hud;
}
