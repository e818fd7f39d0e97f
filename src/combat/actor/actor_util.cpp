/*
 * Checks the unit, then passes on its object; that argument is a GameObject*, so
 * setpid_keep_lscale reaches the shared overload and does not call itself.
 */
#include "combat/actor/actor_util.h"

#include "combat/actor/actor.h"
#include "shell/util_objects.h"

namespace qv::Util {

void setpid_keep_lscale(Actor* actor, GameObject* pid) {
    if (!actor || !actor->gameObject()) return;
    setpid_keep_lscale(actor->gameObject(), pid);
}

void safe_set_active(Actor* actor, bool bactive) {
    if (!actor || actor->destroyed || !actor->gameObject() || actor->gameObject()->destroyed())
        return;
    actor->gameObject()->SetActive(bactive);
}

}  // namespace qv::Util
