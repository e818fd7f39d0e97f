/*
 * A pet dashes in a straight line toward a given point to shield its master, then goes back to
 * ActAutoAtk. The dmaster modifier grants the ability by storing the component in
 * DefenseMasterAct, and DefenseMaster refuses units without it. Direction and length are fixed
 * before the action is entered, and update uses the length up frame by frame.
 */
#include "combat/actions/act_defense_master.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"

namespace qv {

bool ActDefenseMaster::DefenseMaster(Actor& a, const Vec3& targetpos) {
    auto* act = dynamic_cast<ActDefenseMaster*>(a.DefenseMasterAct.get());
    if (!act) return false;
    const double now = Engine::Get().clock().realtimeSinceStartup();
    // Measured in real time, so slow motion or a pause does not stretch the cooldown.
    if (now - act->preEnterTime < kCooldown) return false;
    Vec3 v = targetpos - a.transform().position();
    v.y = 0;
    const float len = glm::length(v);
    // Too short a way gives no usable direction to divide out. Returning here also leaves the
    // cooldown unspent.
    if (len < 0.1f) return false;
    act->preEnterTime = now;
    act->mlen = len;
    act->mdir = v / len;
    a.EnterAction(act);
    return true;
}

// The first pet is asked before the second, and the first to accept ends the search, so one call
// sends at most one pet.
bool ActDefenseMaster::IfDefenseByPets(Actor& master, const Vec3& targetpos) {
    for (Actor* p : {master.pet1.get(), master.pet2.get()}) {
        if (!p || p->destroyed || p->gameObject()->destroyed()) continue;
        if (!p->gameObject()->activeInHierarchy() || p->isDead()) continue;
        if (DefenseMaster(*p, targetpos)) return true;
    }
    return false;
}

void ActDefenseMaster::enter(Actor& a) {
    a.PlayAni("run");
}

void ActDefenseMaster::update() {
    Actor* a = actor();
    if (!a) return;
    const float step = kSpeed * Engine::Get().clock().deltaTime();
    // The last step is cut to fit: with 0.3 left and a step of 0.5 the pet moves 0.3, and the dash
    // ends in this frame.
    const float d = mlen < step ? mlen : step;
    const Vec3 delta = mdir * d;
    if (glm::dot(mdir, mdir) > 0.f) a->transform().setForward(mdir);
    if (auto* cc = a->GetComponent<CharacterController>())
        cc->Move(delta);
    else
        a->transform().setPosition(a->transform().position() + delta);
    mlen -= d;
    if (mlen <= 0.f) a->EnterAction<ActAutoAtk>();
}

void ActDefenseMaster::ConnectModifier() {
    ModifierTargets::inst().Connect(AAttri::dmaster, [](AttriUnit& u, const amodifier&, bool inv) {
        auto* a = dynamic_cast<Actor*>(&u);
        if (!a) return;
        // Taking the modifier away clears only the reference; the component stays on the unit and
        // is found again at the next grant.
        if (inv) {
            a->DefenseMasterAct.reset();
            return;
        }
        ActDefenseMaster* act = a->GetComponent<ActDefenseMaster>();
        if (!act) {
            act = a->AddComponent<ActDefenseMaster>();
            // A new component starts disabled, or its update would run without the action having
            // been entered.
            act->setEnabled(false);
        }
        a->DefenseMasterAct = act;
    });
}

}  // namespace qv
