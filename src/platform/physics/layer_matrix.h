#pragma once
// Physics layers and the layer matrix: which layers touch which.
// Layer numbers (0 to 31) are what objects carry; Box2D knows only
// 16 category bits, so the matrix gives each registered layer one bit and
// derives every layer's category and mask bits from the collision table.
// Queries take a LayerMask over the game's layer numbers (bit n = layer n).
// Lifetime: plain values; a PhysicsWorld copies its matrix when it is made.
// Threading: plain values, no shared state.
#include <array>
#include <cstdint>
#include <optional>

namespace qv {

// Objects carry a layer number 0..31; what the numbers mean and which touch
// which is the game's (its layer table), handed to the physics world.
inline constexpr int kLayerCount = 32;

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask MaskOf(int l) {
    return (l >= 0 && l < kLayerCount) ? (1u << l) : 0u;
}
template <class... L>
constexpr LayerMask MaskOf(int l, L... more) {
    return MaskOf(l) | MaskOf(more...);
}

class LayerMatrix {
  public:
    static constexpr int kMaxLayers = 16;  // Box2D category bits

    // Registers a layer (given the next free category bit). False when the
    // layer number is out of range or all 16 bits are taken.
    bool AddLayer(int l);
    bool Has(int l) const { return l >= 0 && l < kLayerCount && bit_[l] >= 0; }
    // Sets whether two registered layers touch (both ways). False when
    // either is not registered.
    bool Set(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // Game layers that `l` touches, as a query mask.
    LayerMask MaskFor(int l) const { return Has(l) ? touches_[l] : 0; }

    // Box2D filter bits of a registered layer; nullopt for an unknown layer.
    std::optional<uint16_t> CategoryBits(int l) const;
    std::optional<uint16_t> MaskBits(int l) const;

  private:
    std::array<int8_t, kLayerCount> bit_ = Unset();
    std::array<LayerMask, kLayerCount> touches_{};
    int used_ = 0;
    static constexpr std::array<int8_t, kLayerCount> Unset() {
        std::array<int8_t, kLayerCount> a{};
        a.fill(-1);
        return a;
    }
};

}  // namespace qv
