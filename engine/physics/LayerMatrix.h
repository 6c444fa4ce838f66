#pragma once
// Which of the 32 layers meet which. Kept symmetric, so one mask per layer answers both ways.
#include <array>
#include <cstdint>

namespace nock {

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

constexpr std::uint32_t layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

class LayerMatrix {
  public:
    LayerMatrix() { masks_.fill(kAllLayers); }

    bool collides(int a, int b) const { return valid(a) && valid(b) && (masks_[a] & layerBit(b)) != 0; }
    void setIgnore(int a, int b, bool ignore) {
        if (!valid(a) || !valid(b)) return;
        if (ignore) {
            masks_[a] &= ~layerBit(b);
            masks_[b] &= ~layerBit(a);
        } else {
            masks_[a] |= layerBit(b);
            masks_[b] |= layerBit(a);
        }
    }
    // The layers that `layer` meets, as a bit set.
    std::uint32_t mask(int layer) const { return valid(layer) ? masks_[layer] : 0u; }

  private:
    static constexpr bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    std::array<std::uint32_t, kLayerCount> masks_{};
};

}  // namespace nock
