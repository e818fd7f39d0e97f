/*
 * Asks for the idle clip through PlayAni, which records the name even while playback is blocked.
 */
#include "combat/actions/act_idle.h"

#include "combat/actor/actor.h"

namespace qv {

void ActIdle::enter(Actor& a) {
    a.PlayAni("idle");
}

}  // namespace qv
