/*
 * Moves a unit at a fixed roll speed in the stick direction until a timer ends the roll. Entering
 * empties CurScrollAngry, which Actor::Update refills, and raises the wd attribute. Leaving takes
 * that raise back, whether the timer or another action ended the roll.
 */
#include "combat/actions/act_scroll.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_walk.h"
#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

namespace {
constexpr int kTagRollEnd = 7321;
constexpr float kMinStepSq = 0.000001f;
}  // namespace

void ActScroll::enter(Actor& a) {
    a.PlayAni("roll");
    cc = a.GetComponent<CharacterController>();
    a.CurScrollAngry = 0;
    a.mCurAttri.shiftv(AAttri::wd, 1.f);
    raised_ = true;
    const float keep = Main::inst ? Main::inst->ScrollKeepTime : 2.f;
    CancelInvoke(kTagRollEnd);
    Invoke(
        [this] {
            if (Actor* u = actor(); u && isCurrent()) u->EnterAction<ActAutoAtk>();
        },
        keep, kTagRollEnd);
}

void ActScroll::leave() {
    CancelInvoke(kTagRollEnd);
    // actor() still works here because SwitchAction clears it after leave(); raised_ keeps the
    // raise from being taken back twice.
    if (Actor* a = actor(); a && raised_) a->mCurAttri.shiftv(AAttri::wd, 0.f, 1.f);
    raised_ = false;
}

void ActScroll::update() {
    Actor* a = actor();
    if (!a || !a->moveEnable) return;
    const float dt = Engine::Get().clock().deltaTime();
    const float speed = Main::inst ? Main::inst->ScrollMoveSpeed : 20.f;
    const Vec3 step = StickToWorld(mdir) * speed * dt;
    // Steps shorter than 0.001 are skipped, as StepUnit needs a direction to face.
    if (glm::dot(step, step) >= kMinStepSq) StepUnit(*a, cc.get(), step, dt);
}

}  // namespace qv
