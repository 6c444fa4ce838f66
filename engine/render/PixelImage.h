#pragma once
// An image in memory: straight-alpha RGBA, four bytes per pixel in that order, rows top-down.
#include <cstdint>
#include <string>
#include <vector>

namespace nock {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Writes the image as a PNG; false with `error` set when it cannot.
bool savePng(const PixelImage& image, const std::string& path, std::string& error);

}  // namespace nock
