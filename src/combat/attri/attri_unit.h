#pragma once
// AttriUnit: what attribute modifiers need from a fighting unit. The unit
// type derives from it: it owns the two attribute blocks and the rage state
// here and tells modifiers where its pets are.
// Lifetime: as long as the unit. Threading: main thread only.
#include "combat/attri/attri.h"

namespace qv {

class AttriUnit {
  public:
    AttriUnit() = default;
    AttriUnit(const AttriUnit&) = delete;
    AttriUnit& operator=(const AttriUnit&) = delete;
    virtual ~AttriUnit() = default;

    // The unit's pets (n = 1 or 2), or nullptr when that pet is absent or gone.
    // Modifiers with the pet prefix act on these instead of the unit.
    virtual AttriUnit* AttriPet(int n) = 0;

    AAttri mBaseAttri;  // the values of the unit's table row
    AAttri mCurAttri;   // the values in force during play

    // Rage: the bonus currently added to atkf2 and the hp listener that keeps it.
    float atkf2AngryAdd = 0.f;
    AAttri::MlToken atkf2AngryAddCB;
};

}  // namespace qv
