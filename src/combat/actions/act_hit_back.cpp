/*
 * Pushes a unit along the ground at a falling speed, then hands it on to another action. Knock
 * sets direction and speed before entering the state, and update moves the unit each frame. Once
 * the speed drops below zero, Return looks for the follow-up among the actions attached to the
 * unit.
 */
#include "combat/actions/act_hit_back.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

void ActHitBack::Fields(FieldVisitor& v) {
    v.Field("cmpdo", cmpdo);
}

bool ActHitBack::Knock(Actor& u, const Vec3& dir, float speed) {
    if (speed <= 0.01f || u.destroyed || u.isDead()) return false;
    if (dynamic_cast<ActHitBack*>(u.curAction.get())) return false;
    ActHitBack* hb = u.GetComponent<ActHitBack>();
    if (!hb) {
        hb = u.AddComponent<ActHitBack>();
        hb->setEnabled(false);
    }
    Vec3 d(dir.x, 0, dir.z);
    const float l = glm::length(d);
    // A vertical or zero dir gives a zero mdir: the unit then stays in place until hitspeed has
    // run out.
    hb->mdir = l > 0.f ? d / l : Vec3(0);
    hb->hitspeed = speed;
    u.EnterAction(hb);
    return true;
}

void ActHitBack::update() {
    Actor* a = actor();
    if (!a) return;
    const float dt = Engine::Get().clock().deltaTime();
    const Vec3 step = mdir * hitspeed * dt;
    if (auto* cc = a->GetComponent<CharacterController>())
        cc->Move(step);
    else
        a->transform().setPosition(a->transform().position() + step);
    // Speed 20 with a deceleration of 100 lasts about 0.2 seconds and covers about 2 units.
    hitspeed -= (Main::inst ? Main::inst->HitBackAcceleratedSpeed : 100.f) * dt;
    if (hitspeed < 0) Return(*a);
}

void ActHitBack::Return(Actor& a) {
    for (const auto& c : a.gameObject()->components()) {
        auto* act = dynamic_cast<AAction*>(c.get());
        // Without the test against this, a cmpdo naming this very type would reach SwitchAction's
        // same-action return and the push would not end.
        if (act && act != this && cmpdo == act->TypeName()) {
            a.SwitchAction(act);
            return;
        }
    }
    if (cmpdo != "ActAutoAtk" && cmpdo != "ActIdle")
        log::Error("actor " + a.gameObject()->name() + ": cmpdo " + cmpdo +
                   " is not an action of the unit; it auto-attacks");
    if (cmpdo == "ActIdle")
        a.EnterAction<ActIdle>();
    else
        a.EnterAction<ActAutoAtk>();
}

}  // namespace qv
