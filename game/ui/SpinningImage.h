#pragma once
// A UI picture drawn turned by its object's rotation about the centre of its element (the canvas
// itself lays elements out unrotated). The shop's highlight ray spins with it.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

class SpinningImage : public nock::Graphic {
  public:
    explicit SpinningImage(nock::Sprite sprite = nullptr, nock::Color color = {1, 1, 1, 1})
        : nock::Graphic(false), sprite_(std::move(sprite)) {
        setColor(color);
    }

    void drawUi(nock::DrawContext& ctx, const nock::Rect& rect, float pixelScale) override;

  private:
    nock::Sprite sprite_;
    std::shared_ptr<const nock::Mesh> mesh_;
};
