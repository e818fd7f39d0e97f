/*
 * Stops the unit's animation on entry and overrides no update, so the state itself does nothing
 * per frame.
 */
#include "combat/actions/act_iced.h"

#include "combat/actor/actor.h"
#include "platform/anim/animation.h"

namespace qv {

void ActIced::enter(Actor& a) {
    if (Animation* an = a.ani.get()) an->Stop();
}

}  // namespace qv
