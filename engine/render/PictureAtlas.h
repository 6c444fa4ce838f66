#pragma once
// Small pictures share a few large textures (pages), so drawing one picture after another keeps
// one texture bound and the GPU back-ends can merge the quads into one draw. Pages fill in
// shelves; a page is freed once no picture is left on it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Rect.h"

namespace nock {

class PictureAtlas {
  public:
    static constexpr int kPageSide = 1024;
    static constexpr int kMaxPictureSide = 256;  // larger pictures get a texture of their own
    static constexpr int kMaxPages = 8;

    struct Page;
    struct Slot {
        Page* page;
        Rect uv;  // the picture's part of the page, in 0..1
    };

    PictureAtlas();
    ~PictureAtlas();
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // Copies the image onto a page; none when it is too large, every page is full, or the
    // device refuses a new page.
    std::optional<Slot> place(Painter& painter, const PixelImage& image);
    // One picture fewer on the page; a page with none left is freed.
    void release(Page* page);
    // The page's texture with every picture placed so far on it.
    Texture* texture(Painter& painter, Page& page);
    // Whether any page belongs to another device than `painter`'s (then all must go).
    bool stale(const Painter& painter) const;
    void clear();
    int pages() const { return static_cast<int>(pages_.size()); }

  private:
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace nock
