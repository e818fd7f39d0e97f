#include "platform/physics/layers.h"

#include <initializer_list>
#include <utility>

namespace qv {

LayerMatrix LayerMatrix::Game() {
    using namespace layer;
    LayerMatrix m;
    for (int l : {Default, UI, HeroBullet, Hero, MonsterBullet, Monster, Wall, Obstacle,
                  DHitMonsterBullet, DHitHeroBullet, MonsterHeroBullet, Pet})
        m.AddLayer(l);
    // UI touches nothing (only rays aimed at it find it).
    const std::pair<int, int> touch[] = {
        // Level volumes (entrance triggers, pick-ups) see every unit and bullet.
        {Default, Default},
        {Default, HeroBullet},
        {Default, Hero},
        {Default, MonsterBullet},
        {Default, Monster},
        {Default, MonsterHeroBullet},
        {Default, Pet},
        // Hero bullets strike monsters, geometry and the monsters' shields.
        {HeroBullet, Monster},
        {HeroBullet, Wall},
        {HeroBullet, Obstacle},
        {HeroBullet, DHitHeroBullet},
        // Monster bullets strike the hero, pets, geometry and the hero's shields.
        {MonsterBullet, Hero},
        {MonsterBullet, Pet},
        {MonsterBullet, Wall},
        {MonsterBullet, Obstacle},
        {MonsterBullet, DHitMonsterBullet},
        // Units against units and geometry; the hero and his pets pass each other.
        {Hero, Monster},
        {Hero, Wall},
        {Hero, Obstacle},
        {Monster, Monster},
        {Monster, Pet},
        {Monster, Wall},
        {Monster, Obstacle},
        {Pet, Wall},
        {Pet, Obstacle},
        // Areas that touch both sides.
        {MonsterHeroBullet, Hero},
        {MonsterHeroBullet, Monster},
        {MonsterHeroBullet, Pet},
    };
    for (auto [a, b] : touch) m.Set(a, b, true);
    return m;
}

bool LayerMatrix::AddLayer(int l) {
    if (l < 0 || l >= layer::kCount) return false;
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
    for (int o = 0; o < layer::kCount; ++o)
        if (bit_[o] >= 0 && (touches_[l] & MaskOf(o))) bits |= uint16_t(1u << bit_[o]);
    return bits;
}

}  // namespace qv
