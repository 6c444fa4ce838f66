/*
 * Packs small images into shared page images in memory and hands out their places as texture
 * coordinates. Placing only copies pixels and marks the page dirty; the upload waits until the
 * page's texture is asked for, so several pictures placed on it in a row cost one upload. Each
 * page counts its pictures, so a successful place is paired with one release, and the page goes
 * with its last picture.
 */
#include "engine/render/PictureAtlas.h"

#include <algorithm>
#include <cstring>

namespace nock {

// A clear pixel between pictures, so filtering at one's edge never reaches the next.
constexpr int kGap = 1;

struct PictureAtlas::Page {
    std::unique_ptr<Texture> texture;
    PixelImage image{kPageSide, kPageSide};
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the open shelf: where the next picture goes
    int pictures = 0;
    bool dirty = false;  // pictures placed since the texture was last filled

    // Where a w x h picture fits, moving to a new shelf when this one is full.
    std::optional<std::pair<int, int>> room(int w, int h) {
        // Three pictures 256 wide start at x 0, 257 and 514; a fourth would end at 771 + 256 =
        // 1027, past 1024, so it opens a shelf below the tallest picture of this one.
        if (shelfX + w > kPageSide) {
            shelfY += shelfHeight + kGap;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > kPageSide || w > kPageSide) return std::nullopt;
        std::pair<int, int> at{shelfX, shelfY};
        shelfX += w + kGap;
        shelfHeight = std::max(shelfHeight, h);
        return at;
    }
};

// Defined here because destroying pages_ needs the complete Page, which the header only declares.
PictureAtlas::PictureAtlas() = default;
PictureAtlas::~PictureAtlas() = default;

void PictureAtlas::clear() {
    pages_.clear();
}

std::optional<PictureAtlas::Slot> PictureAtlas::place(Painter& painter, const PixelImage& image) {
    if (image.empty() || image.width > kMaxPictureSide || image.height > kMaxPictureSide) return std::nullopt;
    Page* page = nullptr;
    std::optional<std::pair<int, int>> at;
    for (auto& p : pages_)
        if ((at = p->room(image.width, image.height))) {
            page = p.get();
            break;
        }
    if (!page) {
        if (static_cast<int>(pages_.size()) >= kMaxPages) return std::nullopt;
        auto fresh = std::make_unique<Page>();
        fresh->texture = painter.createTexture(fresh->image, /*smooth=*/true);
        if (!fresh->texture) return std::nullopt;
        // Always finds room: the page is empty and the check above keeps both sides within 256.
        at = fresh->room(image.width, image.height);
        page = fresh.get();
        pages_.push_back(std::move(fresh));
    }
    const auto [x, y] = *at;
    for (int row = 0; row < image.height; ++row)
        std::memcpy(page->image.pixel(x, y + row), image.pixel(0, row),
                    static_cast<std::size_t>(image.width) * 4);
    page->dirty = true;
    ++page->pictures;
    constexpr float side = kPageSide;
    return Slot{page, {x / side, y / side, image.width / side, image.height / side}};
}

void PictureAtlas::release(Page* page) {
    // Null is accepted and ignored. A single picture's place is not reused; the space comes back
    // with the whole page.
    if (!page || --page->pictures > 0) return;
    std::erase_if(pages_, [page](const auto& p) { return p.get() == page; });
}

Texture* PictureAtlas::texture(Painter& painter, Page& page) {
    // A failed upload leaves the page dirty, so the next call tries again.
    if (page.dirty && painter.updateTexture(*page.texture, page.image)) page.dirty = false;
    return page.texture.get();
}

bool PictureAtlas::stale(const Painter& painter) const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [&](const auto& p) { return !painter.owns(*p->texture); });
}

}  // namespace nock
