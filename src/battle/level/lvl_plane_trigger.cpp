/*
 * Flies the hero into a level on a carrier and hands the game back at the drop. StartPlay, called
 * directly or when the hero enters the seat volume, hides and seats him, starts the clip and
 * enables the component, since Update runs the camera only while it is enabled. The clip's events
 * come back through OnAnimEvent; OnDrop frees the hero, enters the level and sets the flag that
 * switches Update from following the seat to easing the camera back. Skip reaches the same OnDrop
 * by seeking the clip. bdrop is never cleared here, so a carrier drops once.
 */
#include "battle/level/lvl_plane_trigger.h"

#include <algorithm>

#include "battle/hud/battle_screens.h"
#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_triggers.h"
#include "battle/run/lvls_config.h"
#include "combat/actor/actor.h"
#include "persist/profile/role.h"
#include "persist/storage/local_save.h"
#include "platform/anim/animation.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

Ref<LvlPlaneTrigger> LvlPlaneTrigger::Activing;

namespace {
void SetHeroCollider(Actor& h, bool on) {
    if (auto* c = h.GetComponent<Collider>()) c->setEnabled(on);
}
}  // namespace

void LvlPlaneTrigger::Awake() {
    ani = GetComponent<Animation>();
    rest_ = transform().localPosition();
    if (GameObject* seat = flyTrigger.get()) {
        // The seat object receives the trigger events, so it needs a forwarder that knows this
        // carrier; one already there is reused.
        auto* fwd = seat->GetComponent<LvlPlaneSeat>();
        if (!fwd) fwd = seat->AddComponent<LvlPlaneSeat>();
        fwd->plane = this;
    }
    setEnabled(false);
}

void LvlPlaneTrigger::OnSeatEnter(GameObject& other) {
    if (bdrop || flying_ || !LvlEnterTrigger::CanTriggerLvl(other)) return;
    StartPlay(false);
}

void LvlPlaneTrigger::StartPlay(bool adjCamDir) {
    if (flying_ || bdrop) return;
    // The button's callback may be called after the carrier is gone, so it holds a weak handle and
    // checks it.
    Ref<LvlPlaneTrigger> self(this);
    if (Role::localSave && !Role::localSave->IsFirstEnterChater(Role::CurChapter))
        hud::ShowSkipIntro([self] {
            if (LvlPlaneTrigger* p = self.get()) p->Skip();
        });
    Transform* cam = LvlCamera::Main();
    // Read before the flight moves the camera, because Update returns to this pitch after the
    // drop.
    camPreRotX = cam ? cam->eulerAngles().x : LvlCamera::SceneCamRotXAxis;
    flying_ = true;
    transform().setLocalPosition(rest_ + flyFrom);
    if (Animation* a = ani.get()) a->Play(clip);
    Main::SetCtrlCamEnable(false);
    if (Actor* h = Actor::Hero()) {
        SetHeroCollider(*h, false);
        h->gameObject()->SetActive(false);
        Transform* seat = transform().Find("_ppos_");
        if (!seat && flyTrigger) seat = &flyTrigger->transform();
        h->transform().SetParent(seat ? seat : &transform(), false);
        h->transform().setLocalPosition(Vec3(0));
        h->transform().setLocalRotation(QuatIdentity());
        h->HidePets();
        hud::ShowBattleView(false);
    }
    if (adjCamDir) PlaceCamBehindSeat(true, 1);
    setEnabled(true);
    Activing = this;
}

void LvlPlaneTrigger::Skip() {
    if (!enabled() || !flying_ || bdrop) return;
    Animation* a = ani.get();
    // Stays 0 when the clip has no "OnDrop" event. The seek then may not reach a drop, and the
    // call at the end of Skip makes it happen.
    float at = 0;
    if (a)
        for (const AnimClip& c : a->Clips())
            if (c.name == clip)
                for (const AnimEvent& e : c.events)
                    if (e.name == "OnDrop") {
                        at = e.time;
                        break;
                    }
    // Set before the seek, because OnDrop can run inside it and reads this flag to snap the
    // camera.
    isJumped = true;
    transform().setLocalPosition(rest_);
    if (a) a->Seek(at);  // fires OnShowPlayer and OnDrop on the way
    if (!bdrop) OnDrop();
}

void LvlPlaneTrigger::PlaceCamBehindSeat(bool snap, float t) {
    Transform* cam = LvlCamera::Main();
    GameObject* seat = flyTrigger.get();
    if (!cam || !seat) return;
    const Quat target = seat->transform().rotation();
    cam->setRotation(snap ? target : det::Slerp(cam->rotation(), target, std::clamp(t, 0.f, 1.f)));
    cam->setPosition(seat->transform().position() + Vec3(0, kCamUp, 0) - cam->forward() * kCamBack);
}

void LvlPlaneTrigger::Update() {
    const float dt = Engine::Get().clock().deltaTime();
    if (!bRsetCamRot2GameView) {
        if (Animation* a = ani.get()) {
            float len = a->ClipLength(clip);
            // k is the share of the clip already played. With a 4 s clip at 1 s it is 0.25, so the
            // default offset (0, 6, -14) has shrunk to (0, 4.5, -10.5). A clip without length
            // counts as finished, which puts the carrier at rest.
            float k = len > 0 ? std::clamp(a->time() / len, 0.f, 1.f) : 1.f;
            transform().setLocalPosition(rest_ + flyFrom * (1 - k));
        }
        PlaceCamBehindSeat(false, dt);
        return;
    }
    // Grows by 0.3 per second, so the return ends after about 3.3 s. The blend starts from the
    // camera's current rotation each frame, so the turn speeds up towards the end.
    bResetTime += dt * 0.3f;
    if (bResetTime > 1) bResetTime = 1;
    if (Transform* cam = LvlCamera::Main()) {
        Vec3 e = OnDropCamEulerAngles;
        e.x = camPreRotX;
        cam->setRotation(det::Slerp(cam->rotation(), QuatFromEuler(e), bResetTime));
    }
    if (bResetTime >= 1) setEnabled(false);
}

void LvlPlaneTrigger::OnDisable() {
    if (Activing.get() == this) Activing.reset();
}

void LvlPlaneTrigger::OnAnimEvent(std::string_view name) {
    if (name == "OnDrop")
        OnDrop();
    else if (name == "OnShowPlayer")
        OnShowPlayer();
}

void LvlPlaneTrigger::OnShowPlayer() {
    if (Actor* h = Actor::Hero()) h->gameObject()->SetActive(true);
}

void LvlPlaneTrigger::OnDrop() {
    // The clip event and Skip can both lead here; the first call wins and the level is entered
    // once.
    if (bdrop) return;
    bdrop = true;
    flying_ = false;
    transform().setLocalPosition(rest_);
    Actor* h = Actor::Hero();
    if (!h) return;
    Main::SetCtrlCamEnable(true);
    bRsetCamRot2GameView = true;
    LvlGate::showAll();
    LvlConfig::hideAllArrawEff();
    GameObject* hg = h->gameObject();
    hg->SetActive(true);
    // Keeps his world pose, so he stands where the seat left him instead of jumping.
    h->transform().SetParent(nullptr, true);
    SetHeroCollider(*h, true);
    Engine::Get().DontDestroyOnLoad(hg);
    Vec3 f = h->transform().forward();
    f.y = 0;
    // A seat pointing straight up or down leaves no flat direction, and normalizing a zero vector
    // would give NaN.
    if (glm::length(f) > 1e-4f) h->transform().setForward(glm::normalize(f));
    h->ShowPets();
    h->ResetPetPos();
    // Entering the level may destroy this carrier, so the handle is tested before any member is
    // touched again.
    Ref<LvlPlaneTrigger> self(this);
    LvlsConfig::EnterLvl(Role::CurLevel);
    if (!self) return;
    if (GameObject* seat = flyTrigger.get()) OnDropCamEulerAngles = seat->transform().eulerAngles();
    if (isJumped) {
        if (Transform* cam = LvlCamera::Main()) {
            cam->setEulerAngles(OnDropCamEulerAngles);
            PlaceCamBehindSeat(true, 1);
        }
    }
}

}  // namespace qv
