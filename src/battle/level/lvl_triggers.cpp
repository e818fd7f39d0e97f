/*
 * Reacts to colliders entering a layout's volumes by starting timed camera turns, and for an
 * entrance also by entering the level. Both triggers work alike: OnTriggerEnter stores the
 * camera's rotation and resets the timer, then Update blends from that stored rotation to the
 * target until the timer passes 1.
 */
#include "battle/level/lvl_triggers.h"

#include <algorithm>

#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_plane_trigger.h"
#include "battle/run/lvls_config.h"
#include "combat/actor/actor.h"
#include "persist/profile/role.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/physics/physics_components.h"

namespace qv {

Transform* LvlCamera::Main() {
    Camera* c = Camera::main();
    return c ? &c->transform() : nullptr;
}

bool LvlEnterTrigger::CanTriggerLvl(GameObject& other) {
    if (LvlsConfig::fireing) return false;
    // Looks up through the parents, so a collider on a child of the hero counts too.
    Actor* a = other.GetComponentInParent<Actor>();
    return a && a == Actor::Hero();
}

void LvlEnterTrigger::OnTriggerEnter(GameObject& other) {
    if (!CanTriggerLvl(other)) return;
    // A carrier still turning the camera would fight this trigger over its rotation every frame.
    // Disabling it also clears Activing.
    if (LvlPlaneTrigger* p = LvlPlaneTrigger::Activing.get()) p->setEnabled(false);
    bActive = true;
    time = 0;
    if (Transform* cam = LvlCamera::Main()) camRot = cam->rotation();
    if (GameObject* v = ViewDir.get()) {
        Vec3 e = v->transform().eulerAngles();
        // The view object takes the scene's pitch, so the turn ends at the usual camera tilt
        // whatever pitch the layout gave it.
        e.x = LvlCamera::SceneCamRotXAxis;
        v->transform().setEulerAngles(e);
    }
    LvlGate::showAll();
    LvlConfig::hideAllArrawEff();
    Ref<LvlEnterTrigger> self(this);
    LvlsConfig::EnterLvl(Role::CurLevel);
    // Entering the level may destroy this trigger, so the handle is checked before its collider is
    // fetched.
    if (!self) return;
    if (auto* col = GetComponent<Collider>()) col->setEnabled(false);
}

void LvlEnterTrigger::Update() {
    if (!bActive) return;
    // Counts at double speed: after 0.25 s time is 0.5 and the turn is half done.
    time += 2 * Engine::Get().clock().deltaTime();
    GameObject* v = ViewDir.get();
    if (Transform* cam = LvlCamera::Main(); cam && v)
        cam->setRotation(det::Slerp(camRot, v->transform().rotation(), std::min(time, 1.f)));
    if (time > 1) bActive = false;
}

void LvlCamDirLerp::OnTriggerEnter(GameObject&) {
    Transform* cam = LvlCamera::Main();
    if (!cam) return;
    bActive = true;
    time = 0;
    // Walking in again during a turn restarts it from wherever the camera now points.
    camRot = cam->rotation();
    if (GameObject* t = target.get()) {
        Vec3 e = t->transform().localEulerAngles();
        // Copies the camera's present pitch into the target, so the turn is meant to change
        // heading and not tilt.
        e.x = cam->eulerAngles().x;
        t->transform().setLocalEulerAngles(e);
    }
}

void LvlCamDirLerp::Update() {
    if (!bActive) return;
    time += Engine::Get().clock().deltaTime();
    GameObject* t = target.get();
    if (Transform* cam = LvlCamera::Main(); cam && t)
        cam->setRotation(det::Slerp(camRot, t->transform().rotation(), std::min(time, 1.f)));
    if (time > 1) bActive = false;
}

}  // namespace qv
