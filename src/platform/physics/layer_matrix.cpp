/*
 * Keeps a symmetric table of touching layers, indexed by layer number, and translates it to 16-bit
 * Box2D filters through the bit each layer got in AddLayer, which must come before Set.
 */
#include "platform/physics/layer_matrix.h"

namespace qv {

bool LayerMatrix::AddLayer(int l) {
    if (l < 0 || l >= kLayerCount) return false;
    // Adding a layer again succeeds and keeps its bit.
    if (bit_[l] >= 0) return true;
    if (used_ >= kMaxLayers) return false;
    bit_[l] = int8_t(used_++);
    return true;
}

bool LayerMatrix::Set(int a, int b, bool collide) {
    if (!Has(a) || !Has(b)) return false;
    if (collide) {
        touches_[a] |= MaskOf(b);
        touches_[b] |= MaskOf(a);
    } else {
        touches_[a] &= ~MaskOf(b);
        touches_[b] &= ~MaskOf(a);
    }
    return true;
}

bool LayerMatrix::Collides(int a, int b) const {
    return Has(a) && Has(b) && (touches_[a] & MaskOf(b)) != 0;
}

std::optional<uint16_t> LayerMatrix::CategoryBits(int l) const {
    if (!Has(l)) return std::nullopt;
    return uint16_t(1u << bit_[l]);
}

std::optional<uint16_t> LayerMatrix::MaskBits(int l) const {
    if (!Has(l)) return std::nullopt;
    uint16_t bits = 0;
    // Moves from layer numbers to category bits: if layer 9 holds bit 1 and l touches only it, the
    // result is 2.
    for (int o = 0; o < kLayerCount; ++o)
        if (bit_[o] >= 0 && (touches_[l] & MaskOf(o))) bits |= uint16_t(1u << bit_[o]);
    return bits;
}

}  // namespace qv
