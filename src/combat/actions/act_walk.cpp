/*
 * Turns the stick direction into movement on the ground and applies it to a unit frame by frame.
 * ActWalk::update converts mdir with StickToWorld, scales the result by the unit's mspeed and the
 * frame time, and hands the step to StepUnit. The collision flags that come back decide whether
 * PassThrough may place the unit beyond an obstacle. On the way it reports walking to the
 * BattleGuide and keeps Main's fastMoveEff on the hero while no fight is on.
 */
#include "combat/actions/act_walk.h"

#include <cmath>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/damage/combat_run.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

namespace {
// Compared with a squared length, so steps shorter than 0.001 units are dropped and neither turn
// the unit nor count as walking.
constexpr float kMinStepSq = 0.000001f;

Vec3 Flat(Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 0.f ? v / l : Vec3(0);
}

}  // namespace

uint8_t StepUnit(Actor& a, CharacterController* cc, const Vec3& step, float dt) {
    a.transform().setForward(step);
    if (!cc) {
        a.transform().setPosition(a.transform().position() + step);
        return kCollidedNone;
    }
    // The downward part is dt itself, a steady one unit per second, not an accelerating fall.
    return cc->Move(step + Vec3(0, -dt, 0));
}

namespace {

// Pass-through: the first point ahead within 0.2 of the walk mesh.
void PassThrough(Actor& a, const Vec3& dir) {
    NavSystem* ns = NavSystem::Current();
    const INavigation* nav = ns ? ns->navigation() : nullptr;
    if (!nav) return;
    const Vec3 from = a.transform().position();
    // Probes six points, 0.6 to 3.6 units ahead, and takes the nearest one that has mesh within
    // reach. With no hit the unit stays where it is.
    for (int i = 1; i <= 6; ++i) {
        const Vec3 p = from + dir * (0.6f * float(i));
        if (auto hit = nav->NearestPoint(p, 0.2f)) {
            a.transform().setPosition(*hit);
            return;
        }
    }
}
}  // namespace

Vec3 StickToWorld(const Vec3& mdir) {
    Vec3 fwd(0, 0, 1), right(1, 0, 0);
    if (Camera* cam = Camera::main()) {
        fwd = Flat(cam->transform().forward());
        right = Flat(cam->transform().right());
    }
    // Normalised again, so a diagonal is no faster than a straight push and a half-pushed stick
    // still gives full speed.
    return Flat(fwd * mdir.z + right * mdir.x);
}

void ActWalk::enter(Actor& a) {
    a.PlayAni("run");
    cc = a.GetComponent<CharacterController>();
    mdistForGuide = 0;
}

void ActWalk::leave() {
    if (BattleGuide* g = Seam<BattleGuide>::get(); g && leaveCmptGuid) g->Hide();
}

void ActWalk::update() {
    Actor* a = actor();
    if (!a || !a->moveEnable) return;
    const float dt = Engine::Get().clock().deltaTime();
    const bool isHero = a == Actor::Hero();
    const bool fight = run::Fireing();
    const Vec3 dir = StickToWorld(mdir);
    float speed = a->mCurAttri.getv(AAttri::mspeed);
    if (isHero && !fight) speed *= 2.f;
    const Vec3 step = dir * speed * dt;
    if (glm::dot(step, step) >= kMinStepSq) {
        if (BattleGuide* g = Seam<BattleGuide>::get(); g && isHero) g->Walked();
        if (run::GuideActive()) {
            mdistForGuide += glm::length(step);
            // mdistForGuide sums step lengths, so the threshold is a distance. leaveCmptGuid stays
            // set, which keeps WalkDone to one call per component.
            if (mdistForGuide > kGuideDist && !leaveCmptGuid) {
                leaveCmptGuid = true;
                Seam<BattleGuide>::get()->WalkDone();
            }
        }
        const uint8_t flags = StepUnit(*a, cc.get(), step, dt);
        if (cc && (flags & kCollidedSides) && run::Get() && run::Get()->InPassZone())
            PassThrough(*a, dir);
    }
    if (isHero && Main::inst) {
        if (GameObject* fm = Main::inst->fastMoveEff.get()) {
            if (!fight) fm->transform().setPosition(a->transform().position());
            // Equal values mean the effect is in the wrong state, so SetActive runs just on a
            // change.
            if (fm->activeSelf() == fight) fm->SetActive(!fight);
        }
    }
}

}  // namespace qv
