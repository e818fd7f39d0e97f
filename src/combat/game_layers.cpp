#include "combat/game_layers.h"

#include <initializer_list>
#include <utility>

#include "shell/layers.h"

namespace qv {

LayerMatrix GameLayerMatrix() {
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

SeparationRule GameSeparation() {
    using namespace layer;
    SeparationRule r;
    r.layers = MaskOf(Hero, Monster, Pet);
    r.firm = MaskOf(Hero);
    r.speed = 8.f;
    return r;
}

}  // namespace qv
