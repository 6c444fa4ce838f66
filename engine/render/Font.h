#pragma once
// The game's one font (a CJK face) at any pixel size, and text rasterised once per change.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/FontLocator.h"
#include "engine/render/PixelImage.h"

namespace nock {

class Painter;
class Texture;

enum class TextAlign { Left, Center, Right };

// Where text sits in its box (UI) or around its origin (world text).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0, 0.5 or 1: the fraction of the box left of / above the text's anchor point.
float anchorX(TextAnchor a);
float anchorY(TextAnchor a);  // 0 upper, 1 lower
TextAlign alignOf(TextAnchor a);

// White glyphs on a transparent image; drawing tints them. The texture is made on first use
// for the painter that draws it, and remade if that painter's device changes.
class TextRaster {
  public:
    explicit TextRaster(PixelImage image);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const PixelImage& image() const { return image_; }
    Texture* texture(Painter& painter);

  private:
    PixelImage image_;
    std::unique_ptr<Texture> texture_;
};

class FontLibrary;

// A label's raster, redone only when the text, the pixel size or the alignment changes.
class CachedText {
  public:
    // `wrapWidth` > 0 breaks lines to fit that many pixels; 0 breaks only at '\n'.
    TextRaster* get(FontLibrary& fonts, const std::string& text, int pixelSize, TextAlign align,
                    int wrapWidth = 0);
    void clear() { raster_.reset(); }

  private:
    std::unique_ptr<TextRaster> raster_;
    std::string text_;
    int size_ = 0;
    TextAlign align_ = TextAlign::Left;
    int wrap_ = 0;
    bool made_ = false;
};

class FontLibrary {
  public:
    // Opens nothing yet; call open() (the game does it at start-up, so a missing font stops it early).
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the CJK font and checks it opens. False with `error` set otherwise.
    bool open(const FontSearch& search, std::string& error);
    bool isOpen() const { return choice_.has_value(); }
    const FontChoice* choice() const { return choice_ ? &*choice_ : nullptr; }

    // Text (UTF-8, lines split at '\n') at `pixelSize`; null for empty text or no font.
    std::unique_ptr<TextRaster> render(const std::string& utf8, int pixelSize,
                                       TextAlign align = TextAlign::Left, int wrapWidth = 0);

  private:
    struct Faces;  // SDL_ttf's open faces, one per pixel size

    std::optional<FontChoice> choice_;
    std::unique_ptr<Faces> faces_;
};

}  // namespace nock
