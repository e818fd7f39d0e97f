#pragma once
// The game's layer numbers, the one place they are defined: objects carry
// them, queries mask by them, the layer table (combat/game_layers.h) says
// which touch which, and the layout generator reads them from here.
// Threading: constants.
namespace qv::layer {

inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int HeroBullet = 8;
inline constexpr int Hero = 9;
inline constexpr int MonsterBullet = 10;
inline constexpr int Monster = 11;
// Level geometry: walls block units and projectiles, obstacles likewise.
inline constexpr int Wall = 12;
inline constexpr int Obstacle = 13;
// Shields: the hero's side stops monster bullets (18), the monsters' side
// stops hero bullets (19).
inline constexpr int DHitMonsterBullet = 18;
inline constexpr int DHitHeroBullet = 19;
// Areas that touch units of both sides.
inline constexpr int MonsterHeroBullet = 20;
inline constexpr int Pet = 21;

}  // namespace qv::layer
