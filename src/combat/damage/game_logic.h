#pragma once
// GameLogic: the combat rules every attack shares: whether a unit is dead,
// whether one unit may attack another, the damage of one hit (CalcHurt) and
// the skill heal (SkillAddHp). Random draws come from qv::rnd in a fixed
// order (miss, critical, then one-hit kill only against a unit that can be
// killed by one hit), so tests script them with rnd::SetSource.
// Lifetime: stateless. Threading: main thread only. CalcHurt can run the
// whole death chain of the unit it hits (hp listeners, the death action,
// the level's clear check) before it returns.
#include "combat/damage/hurt_damage_pool.h"

namespace qv {

class Actor;

// Where a hit comes from: the attacking unit and its skill's attack bonus
// (the monster-skill row's atks_add).
struct HitSource {
    Actor* actor = nullptr;
    float atks_add = 0;
};

struct GameLogic {
    static bool isDeath(const Actor* a);
    static bool canMove(const Actor* a) { return !isDeath(a); }
    static bool CanAtk(const Actor* ater, const Actor* behit);
    // Heals a by f x (1 + rhpf1), truncated; shows the heal over a.
    static void SkillAddHp(Actor* a, float f);
    // One hit of atker on behit scaled by hurtScale (1 for a skill hit, the
    // tick amount for damage over time). A hit whose attacker is gone does
    // nothing.
    static damageshow CalcHurt(const HitSource& atker, Actor* behit, float hurtScale);
};

}  // namespace qv
