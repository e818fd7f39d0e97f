/*
 * Keeps the frame step switched off until a derived kind starts a movement, and tells that kind
 * whether its unit may still be moved.
 */
#include "skills/melee/moving_skill.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "shell/main.h"
#include "skills/skill_cast_obj.h"

namespace qv {

using melee::Add;
using melee::Dt;
using melee::Pause;

void MovingSkill::Attach(Actor& a) {
    Skill::Attach(a);
    setEnabled(false);
}

bool MovingSkill::UnitCanMove() const {
    // The unit can vanish or die between frames.
    const Actor* a = actor.get();
    return a && !a->destroyed && !a->isDead();
}

}  // namespace qv
