/*
 * Turns text into images through SDL_ttf and keeps what is costly to make. FontLibrary must be
 * opened first; it then renders with one face per pixel size, opened on demand. CachedText holds
 * on to the last raster of a label, and TextRaster makes its texture when a painter first asks.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/render/Painter.h"
#include "engine/render/SdlPainter.h"

namespace nock {

// The anchors are listed row by row, three to a row, so the remainder is the column and the
// quotient the row. MiddleRight is 5: column 2 gives x = 1, row 1 gives y = 0.5.
float anchorX(TextAnchor a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? 0.0f : i == 1 ? 0.5f : 1.0f;
}

float anchorY(TextAnchor a) {
    int i = static_cast<int>(a) / 3;
    return i == 0 ? 0.0f : i == 1 ? 0.5f : 1.0f;
}

TextAlign alignOf(TextAnchor a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? TextAlign::Left : i == 1 ? TextAlign::Center : TextAlign::Right;
}

TextRaster* CachedText::get(FontLibrary& fonts, const std::string& text, int px, TextAlign align, int wrap) {
    // `made_` marks that a render was tried, so a null result is kept too and not retried at each
    // call. The returned pointer belongs to the cache and dies when an argument changes.
    if (!made_ || text != text_ || px != size_ || align != align_ || wrap != wrap_) {
        raster_ = fonts.render(text, px, align, wrap);
        text_ = text;
        size_ = px;
        align_ = align;
        wrap_ = wrap;
        made_ = true;
    }
    return raster_.get();
}

TextRaster::TextRaster(PixelImage image) : image_(std::move(image)) {}

// Defined here because the header only declares Texture, and unique_ptr needs the full type to
// delete it.
TextRaster::~TextRaster() = default;

Texture* TextRaster::texture(Painter& painter) {
    if (image_.empty()) return nullptr;
    // A texture belongs to one painter's device; for another it is made again from the kept image.
    if (texture_ && painter.owns(*texture_)) return texture_.get();
    texture_ = painter.createTexture(image_, true);  // world text turns and scales
    return texture_.get();
}

struct FontLibrary::Faces {
    std::map<int, TTF_Font*> sizes;
    bool ttfInit = false;

    // Faces must be closed before SDL_ttf shuts down, and it shuts down only if it was started
    // here.
    ~Faces() {
        for (auto& [size, f] : sizes) TTF_CloseFont(f);
        if (ttfInit) TTF_Quit();
    }
    TTF_Font* at(const FontChoice& choice, int px) {
        // Clamped before the lookup, so sizes 2 and 4 share one face.
        px = std::clamp(px, 4, 512);
        auto it = sizes.find(px);
        if (it != sizes.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(choice.path.c_str(), px, choice.faceIndex);
        // A failed open is not stored, so the next request tries again.
        if (f) sizes[px] = f;
        return f;
    }
};

FontLibrary::FontLibrary() : faces_(std::make_unique<Faces>()) {}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::open(const FontSearch& search, std::string& error) {
    auto found = findCjkFont(search, error);
    if (!found) return false;
    if (!faces_->ttfInit) {
        if (TTF_Init() != 0) {
            error = std::string("Cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        faces_->ttfInit = true;
    }
    choice_ = *found;
    // A trial open at one size shows the file is usable, and that face stays cached. On failure
    // the choice is dropped, so isOpen() is false and render() gives null.
    if (!faces_->at(*choice_, 24)) {
        error = "Cannot open the font " + found->path + ": " + TTF_GetError() + ". " + missingFontAdvice();
        choice_.reset();
        return false;
    }
    return true;
}

std::unique_ptr<TextRaster> FontLibrary::render(const std::string& utf8, int px, TextAlign align,
                                                int wrapWidth) {
    TTF_Font* f = choice_ ? faces_->at(*choice_, px) : nullptr;
    if (!f || utf8.empty()) return nullptr;
    // Alignment is a setting of the shared face, so it is set before each render or the last
    // caller's would apply.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) return nullptr;
    PixelImage image = imageOf(s);
    SDL_FreeSurface(s);
    if (image.empty()) return nullptr;
    return std::make_unique<TextRaster>(std::move(image));
}

}  // namespace nock
