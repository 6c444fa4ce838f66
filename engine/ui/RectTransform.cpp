/*
 * Places an element by its pivot, found between the anchors and moved by the offset.
 */
#include "engine/ui/RectTransform.h"

namespace nock {

Rect RectTransform::rectIn(const Rect& parent, Vec2* pivotOut) const {
    Vec2 a0{parent.x + parent.w * anchorMin_.x, parent.y + parent.h * anchorMin_.y};
    Vec2 a1{parent.x + parent.w * anchorMax_.x, parent.y + parent.h * anchorMax_.y};
    Vec2 span = a1 - a0;
    // Stretched over a 200 wide parent with margin 10: 200 - 20 = 180.
    Vec2 size{span.x + size_.x, span.y + size_.y};
    Vec2 pivot{a0.x + span.x * pivot_.x + offset_.x, a0.y + span.y * pivot_.y + offset_.y};
    if (pivotOut) *pivotOut = pivot;
    return {pivot.x - size.x * pivot_.x, pivot.y - size.y * pivot_.y, size.x, size.y};
}

}  // namespace nock
