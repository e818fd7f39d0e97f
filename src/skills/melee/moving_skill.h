#pragma once
// MovingSkill: the base of the kinds that move the unit frame by frame while the cast runs: the
// per-frame step runs only while enabled; an interrupted cast does not stop a movement already
// started, a unit that dies stops where it is. Lifetime: a component owned by the unit's object;
// its data object is owned by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"

namespace qv {

// Moving kinds: the per-frame step runs only while enabled.
class MovingSkill : public MeleeSkill {
  public:
    float mlen = 0;
    Vec3 mdir{0, 0, 1};
    void Attach(Actor& a) override;
    bool moving() const { return enabled(); }

  protected:
    void StartMove() { setEnabled(true); }
    void StopMove() { setEnabled(false); }
    // The unit can still move (alive and there).
    bool UnitCanMove() const;
};

}  // namespace qv
