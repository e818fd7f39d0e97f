#pragma once
// HeroPower: one number for how strong the hero is, his attack times his
// maximum health (what he deals over how long he lasts), so that a ring of
// health and a ring of attack compare on one scale. With(piece) is that
// number were a bag piece worn in one of its type's slots in place of what
// is worn there, worked out on a copy of the hero's attributes (the hero
// himself is not touched). A pet piece acts on its pet, not on the hero:
// pets compare by their main number instead.
// Lifetime: stateless. Threading: main thread only.
#include <memory>

namespace qv {

class Actor;
class dbEquip;

struct HeroPower {
    // attack x maximum health of the global hero; 0 without one.
    static double Now();
    // The best power over the slots of the piece's type with the piece worn
    // there instead (a free slot: added); `slot` gets that slot. -1 without
    // a hero, for an unknown piece, a pet or a type with no slots.
    static double With(const dbEquip& piece, int* slot = nullptr);
    // The bag's arrow: wearing the piece raises the hero's power (a pet: its
    // main number beats the weakest worn pet's). False while a slot of its
    // type is free (the wear badge says that).
    static bool Raises(const dbEquip& piece);
};

}  // namespace qv
