#pragma once
// EquipWearer: what the bag asks of the unit that wears its pieces (the
// hero): put a worn piece on, take it off, and move its strengthening bonus
// to another level. Every call names the piece object itself, so a unit
// wearing two pieces of one id (two same rings, two same pets) tells them
// apart. With no wearer (no hero yet, tests of the bag alone) the bag still
// moves its pieces and nothing is put on anyone.
// Lifetime: the provider lives for the process. Threading: main thread.
#include <cstdint>

#include "platform/core/seam.h"

namespace qv {

class dbEquip;

class EquipWearer {
  public:
    virtual ~EquipWearer() = default;
    // The row's effects, then the strengthening bonus of e.level.
    virtual void Attach(const dbEquip& e) = 0;
    // The strengthening bonus of e.level, then the row's effects.
    virtual void Detach(const dbEquip& e) = 0;
    // The worn piece e goes from level oldLvl to newLvl (e.level is newLvl).
    virtual void ChangeLevel(const dbEquip& e, int32_t oldLvl, int32_t newLvl) = 0;
};
QV_SEAM(EquipWearer, "the hero that wears the bag's pieces (progression)");

}  // namespace qv
