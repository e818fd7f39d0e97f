/*
 * Sends a unit to one random point after another until a timer returns it to auto-attack. Init
 * must follow enter, because PickDest needs the agent found there and silently gives up without
 * it. From then on update replaces a path that is missing or incomplete, and leave stops both
 * agent and timer.
 */
#include "combat/actions/act_random_walk.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/nav/nav_components.h"

namespace qv {

namespace {
constexpr int kTagBack = 7311;

float Signed(float lo, float hi) {
    // With lo 2 and hi 5 the result lies in -5 to -2 or 2 to 5, so an offset is never near zero.
    const float d = rnd::Range(lo, hi);
    return rnd::Value() < 0.5f ? -d : d;
}
}  // namespace

void ActRandomWalk::enter(Actor& a) {
    a.PlayAni("run");
    nma = a.GetComponent<NavMeshAgent>();
    if (NavMeshAgent* n = nma.get()) {
        n->params.speed = a.mCurAttri.getv(AAttri::mspeed);
        n->setEnabled(true);
        n->ApplyParams();
    } else {
        log::Error("actor " + a.gameObject()->name() + " wanders without a navigation agent");
    }
}

void ActRandomWalk::Init(float dt) {
    PickDest();
    // A second Init restarts the time instead of adding a second timer.
    CancelInvoke(kTagBack);
    Invoke(
        [this] {
            if (Actor* a = actor(); a && isCurrent()) a->EnterAction<ActAutoAtk>();
        },
        dt, kTagBack);
}

void ActRandomWalk::PickDest() {
    Actor* a = actor();
    NavMeshAgent* n = nma.get();
    NavAgent* ag = n ? n->agent() : nullptr;
    if (!a || !ag || !ag->isOnNavMesh()) return;
    const Vec2 per = a->FireRandomWalkDistPer;
    Vec3 p = a->transform().position();
    p.x += Signed(per.x, per.y);
    p.z += Signed(per.x, per.y);
    ag->SetDestination(p);
}

void ActRandomWalk::update() {
    NavMeshAgent* n = nma.get();
    NavAgent* ag = n ? n->agent() : nullptr;
    if (!ag || ag->pathPending()) return;
    if (!ag->hasPath() || ag->pathStatus() != PathStatus::Complete) PickDest();
}

void ActRandomWalk::leave() {
    if (NavMeshAgent* n = nma.get()) {
        if (NavAgent* ag = n->agent()) ag->ResetPath();
        n->setEnabled(false);
    }
    // A timer left running could cut short a later wander, since isCurrent would be true again by
    // then.
    CancelInvoke(kTagBack);
}

}  // namespace qv
