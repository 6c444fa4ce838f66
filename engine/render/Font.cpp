#include "engine/render/Font.h"

#include <algorithm>

namespace nock {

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

TextRaster::~TextRaster() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* TextRaster::texture(SDL_Renderer* renderer, const std::shared_ptr<const bool>& life) {
    if (!surface_) return nullptr;
    auto owner = owner_.lock();
    if (texture_ && owner && owner == life) return texture_;
    if (texture_ && owner) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    owner_ = life;
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);  // world text turns and scales
    }
    return texture_;
}

FontLibrary::~FontLibrary() {
    for (auto& [size, f] : sizes_) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

bool FontLibrary::open(const FontSearch& search, std::string& error) {
    auto found = findCjkFont(search, error);
    if (!found) return false;
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            error = std::string("Cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfInit_ = true;
    }
    choice_ = *found;
    if (!font(24)) {
        error = "Cannot open the font " + found->path + ": " + TTF_GetError() + ". " + missingFontAdvice();
        choice_.reset();
        return false;
    }
    return true;
}

TTF_Font* FontLibrary::font(int px) {
    if (!choice_) return nullptr;
    px = std::clamp(px, 4, 512);
    auto it = sizes_.find(px);
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(choice_->path.c_str(), px, choice_->faceIndex);
    if (f) sizes_[px] = f;
    return f;
}

std::unique_ptr<TextRaster> FontLibrary::render(const std::string& utf8, int px, TextAlign align, int wrapWidth) {
    TTF_Font* f = font(px);
    if (!f || utf8.empty()) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) return nullptr;
    return std::make_unique<TextRaster>(s);
}

}  // namespace nock
