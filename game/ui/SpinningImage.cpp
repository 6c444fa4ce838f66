/*
 * Draws vector art fitted into its element and turned about the centre. The mesh is made at the
 * first visible drawing and then kept, as the sprite is set only in the constructor.
 */
#include "game/ui/SpinningImage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"

using namespace nock;

void SpinningImage::drawUi(DrawContext& ctx, const Rect& rect, float) {
    const Color col = color();
    if (!sprite_ || col.a <= 0.0f || rect.empty()) return;
    if (!mesh_) {
        RenderSystem* rs = engine().service<RenderSystem>();
        // Without a render system the art is tessellated here instead.
        mesh_ = rs ? rs->meshFor(sprite_) : std::make_shared<const Mesh>(tessellate(*sprite_));
    }
    const Rect& b = mesh_->bounds;
    if (b.empty()) return;
    // The smaller ratio keeps the proportions: 50 by 50 art in a 200 by 100 element is scaled by
    // 2, not 4.
    const float s = std::min(rect.w / b.w, rect.h / b.h);
    const Vec2 artCentre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    const Vec2 screenCentre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    // Art is y-up, the screen y-down: a positive (counter-clockwise) angle turns the other way here.
    const Affine2 toScreen = Affine2::trs(screenCentre, -transform().rotation(), {s, -s}) *
                             Affine2::trs({-artCentre.x, -artCentre.y}, 0.0f, {1, 1});
    ctx.painter.drawMesh(*mesh_, toScreen, col);
}
