/*
 * Runs an action's update only while it is its unit's curAction, even if the component happens to
 * be enabled.
 */
#include "combat/actor/action.h"

#include "combat/actor/actor.h"

namespace qv {

bool AAction::isCurrent() const {
    Actor* a = actor_.get();
    return a && a->curAction.get() == this;
}

void AAction::Update() {
    if (isCurrent()) update();
}

}  // namespace qv
