/*
 * Layers procedural motion over whatever clip the neighbouring Animation reports. Start looks up
 * that component and records the rest transform of the body's children; after that each LateUpdate
 * advances the timers, poses the parts, then paints flash and fade onto the mesh renderers.
 * Offsets are added to the recorded rest values and not to the current transforms, so they do not
 * pile up from frame to frame. Flash only sets a level and starts sparks; the next LateUpdate
 * shows the level.
 */
#include "platform/anim/unit_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/render_components.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kFlashDecay = 9;    // per second
constexpr float kFadeStart = 0.75;  // seconds after the fall begins
constexpr float kFadeTime = 0.8f;

bool Has(std::string_view clip, std::string_view word) {
    return clip.find(word) != std::string_view::npos;
}
bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
}  // namespace

void UnitMotion::Start() {
    anim_ = gameObject()->GetComponent<Animation>();
    Capture();
}

// Runs once, from Start: a child added under the body later is not posed. Without a child of the
// given name parts_ stays empty and Pose moves nothing.
void UnitMotion::Capture() {
    parts_.clear();
    body_ = Ref<GameObject>(gameObject()->Find(body));
    if (GameObject* b = body_.get()) {
        bodyScale_ = b->transform().localScale();
        for (GameObject* c : b->children()) {
            Transform& t = c->transform();
            const std::string& n = c->name();
            int limb = 0;
            if (StartsWith(n, "arm") || StartsWith(n, "leg") || StartsWith(n, "claw")) {
                // A leg at x = -0.2 gets 1 and one at x = 0.2 gets -1; arms and claws are flipped,
                // so the left arm swings together with the right leg.
                limb = t.localPosition().x < 0 ? 1 : -1;
                if (StartsWith(n, "arm") || StartsWith(n, "claw"))
                    limb = -limb;  // arms swing against legs
            }
            parts_.push_back({Ref<GameObject>(c), t.localPosition(), t.localScale(),
                              t.localRotation(), limb, n == "string"});
        }
    }
}

void UnitMotion::Flash() {
    flash_ = 1;
    GameObject* s = sparks_.get();
    if (!s) {
        s = Engine::Get().Create("HitSparks", gameObject());
        GameObject* at = gameObject()->Find("hurtpos");
        s->transform().setLocalPosition(at ? at->transform().localPosition() : Vec3(0, 0.9f, 0));
        auto* b = s->AddComponent<ParticleBurst>();
        b->count = 9;
        b->speed = 4.5f;
        b->life = 0.28f;
        b->size = 0.14f;
        b->gravity = -4;
        b->color = {1, 0.92f, 0.55f, 1};
        sparks_ = Ref<GameObject>(s);
        return;  // a fresh burst starts on enable
    }
    if (auto* b = s->GetComponent<ParticleBurst>()) {
        b->seed += 1;
        b->Restart();
    }
}

void UnitMotion::LateUpdate() {
    float dt = Engine::Get().clock().deltaTime();
    // The negated test also catches NaN, which would otherwise stay in t_ for good. A frame longer
    // than a second counts as no time.
    if (!(dt >= 0) || dt > 1) dt = 0;
    t_ += dt;
    // A full flash lasts 1/9 s, about 0.11 s. It must end at exactly 0, because Paint compares
    // with 0 to find the plain state.
    flash_ = std::max(0.f, flash_ - dt * kFlashDecay);
    Pose(dt);
    Paint();
}

void UnitMotion::Pose(float dt) {
    std::string_view clip = anim_ ? anim_->currentClip() : std::string_view();
    float len = anim_ ? anim_->ClipLength(clip) : 0;
    float phase = len > 0 ? std::clamp(anim_->time() / len, 0.f, 1.f) : 0;
    bool dead = clip == "dead";
    bool running = Has(clip, "run") || Has(clip, "walk");
    bool attacking = Has(clip, "attack") || Has(clip, "atk") || Has(clip, "shoot");
    if (dead) {
        deadFor_ += dt;
    } else {
        // Any clip other than "dead" undoes the death state, so a revived unit is whole again and
        // can burst again.
        deadFor_ = 0;
        fade_ = 1;
        burst_ = false;
    }
    if (GameObject* b = body_.get()) {
        // Breathing: a slow swell of the whole body, quicker while running.
        float rate = running ? 2.4f : 0.7f;
        float s = 1 + (dead ? 0 : breathe) * std::sin(t_ * kTwoPi * rate);
        b->transform().setLocalScale({bodyScale_.x, bodyScale_.y * s, bodyScale_.z});
    }
    // Wind-up (the first 40 %: pull back), then the blow and a recoil that
    // settles by the end.
    float push = 0;
    if (attacking) {
        // With windup 0.12, phase 0.2 gives -0.06 and the pull nears -0.12 just before 0.4. The
        // blow is a half sine damped towards the end: 0.168 * 1 * 0.5 = 0.084 at phase 0.7, and
        // about 0 at phase 1.
        push = phase < 0.4f ? -windup * (phase / 0.4f)
                            : windup * 1.4f * std::sin((phase - 0.4f) / 0.6f * 3.14159f) *
                                  (1 - (phase - 0.4f) / 0.6f);
    }
    float stride = running ? std::sin(t_ * kTwoPi * 2.2f) : 0;
    for (Part& p : parts_) {
        GameObject* g = p.go.get();
        if (!g) continue;
        Transform& t = g->transform();
        Vec3 pos = p.pos;
        Quat rot = p.rot;
        // Multiplying on the right turns the limb about its own rest axes; the sign in limb sends
        // opposite limbs opposite ways.
        if (p.limb && running) rot = rot * QuatFromEuler({swing * stride * float(p.limb), 0, 0});
        // The string ignores push: it is at -0.125 at phase 0.225, nears -0.25, and from 0.45 on
        // is back at rest in one step.
        if (p.string && attacking)
            pos.z += phase < 0.45f ? -0.25f * (phase / 0.45f) : 0;
        else
            pos.z += push * (p.limb ? 1.4f : 1.f);
        t.setLocalPosition(pos);
        t.setLocalRotation(rot);
    }
    if (dead && fadeOnDeath) {
        // Stays 1 up to 0.75 s after the fall begins, is 0.5 at 1.15 s and 0 from 1.55 s.
        fade_ = std::clamp(1 - (deadFor_ - kFadeStart) / kFadeTime, 0.f, 1.f);
        if (!burst_ && deadFor_ >= kFadeStart) {
            burst_ = true;
            GameObject* puff = Engine::Get().Create("DeathPuff", gameObject());
            puff->transform().setLocalPosition({0, 0.6f, 0});
            auto* b = puff->AddComponent<ParticleBurst>();
            b->count = 18;
            b->speed = 3;
            b->life = 0.7f;
            b->size = 0.28f;
            b->gravity = 2;
            b->color = burstColor;
            // The seed comes from the position, so units dying at different places usually differ:
            // x = 1.5 gives 157.
            b->seed = int(gameObject()->transform().position().x * 100) + 7;
        }
    }
}

void UnitMotion::Paint() {
    // A part starts unflashed and unfaded (a part added later too): while
    // the unit stays so, painting it again changes nothing.
    const bool plain = flash_ == 0 && fade_ == 1;
    // The first plain frame after a flash or fade must still paint, or the parts would keep their
    // last tint; only the plain frames after it are skipped.
    if (plain && paintedPlain_) return;
    paintedPlain_ = plain;
    meshes_.clear();
    gameObject()->GetComponentsInChildren(meshes_);
    for (MeshRenderer* m : meshes_) {
        m->flash = flash_;
        m->fade = fade_;
    }
}

}  // namespace qv
