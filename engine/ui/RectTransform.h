#pragma once
// Where a UI element sits inside its parent, in reference pixels (the canvas is 1280x720,
// origin top-left, y down). An anchor is a point of the parent's rect (0..1 per axis); two
// anchors stretch the element with the parent. The offset moves the pivot away from the anchor;
// the object's local scale scales the element (and its children) about the pivot.
#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace nock {

class RectTransform : public Component {
  public:
    RectTransform() = default;
    // A fixed-size element: pivot at its anchor point (so anchor (1, 0) puts it in the top-right).
    RectTransform(Vec2 anchor, Vec2 offset, Vec2 size) { place(anchor, offset, size); }

    void place(Vec2 anchor, Vec2 offset, Vec2 size) {
        anchorMin_ = anchorMax_ = pivot_ = anchor;
        offset_ = offset;
        size_ = size;
    }
    // Fills the parent, inset by `margin` reference pixels on every side.
    void stretch(float margin = 0.0f) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        pivot_ = {0.5f, 0.5f};
        offset_ = {};
        size_ = {-2 * margin, -2 * margin};
    }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchor(Vec2 a) { anchorMin_ = anchorMax_ = a; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) { offset_ = o; }
    // With one anchor: the size; with stretched anchors: added to the anchored span.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }

    // This element's rect given its parent's, both in the parent's frame; `pivotOut` gets the pivot.
    Rect rectIn(const Rect& parent, Vec2* pivotOut = nullptr) const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 offset_{};
    Vec2 size_{100, 100};
};

}  // namespace nock
