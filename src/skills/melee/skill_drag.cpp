/*
 * Runs a hook skill across frames. Fire aims at the target's hurt position, shortens the reach at
 * a wall, spawns the hook effect and enables the component. Update then lengthens the chain until
 * OnHookTouch grabs a unit or the reach is used up, and afterwards shortens it, pulling a held
 * unit along. While the hook goes out, mlen is the full reach; on the way back it is the distance
 * left to reel in. EndDrag lets the unit go, destroys the hook and completes the cast.
 */
#include "skills/melee/skill_drag.h"

#include <algorithm>

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_iced.h"
#include "combat/actor/actor.h"
#include "combat/buffs/buff.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "shell/main.h"
#include "shell/util_objects.h"
#include "skills/skill_effects.h"

namespace qv {

namespace {

// Also taken off the distance to a wall: a wall at 6 leaves a reach of 5.5.
constexpr float kHookRadius = 0.5f;

bool Alive(const Actor* u) {
    return u && !u->destroyed && !u->isDead();
}

}  // namespace

void SkillDrag::sdata::read(const SdRecord& r) {
    eff = melee::Template(r, "arg1");
    startpos = melee::Int(r, "arg2");
    dragspeed = melee::Float(r, "arg3");
    drag2dist = melee::Float(r, "arg4");
    hashurt = melee::Int(r, "arg5");
}
Skill* SkillDrag::sdata::create(Actor& a) const {
    return a.gameObject()->AddComponent<SkillDrag>();
}

void SkillDrag::Attach(Actor& a) {
    Skill::Attach(a);
    // Being enabled doubles as the sign that a hook is out, which Fire and OnHookTouch test.
    setEnabled(false);
}

void SkillDrag::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // A hook still out from an earlier cast is taken in first.
    if (enabled()) EndDrag();
    // Must follow the EndDrag above: that calls Finish, which would complete the new cast at once
    // if it were already marked.
    MarkCast();
    // A hook that cannot move, or has nothing to fly at, ends the cast at once.
    if (!d || !a || d->dragspeed < 0.01f || !targeted()) {
        Finish(cmpt);
        return;
    }
    const Vec3 from = a->transform().position();
    const Vec3 v = melee::Flat(mTargetHurtPos - from);
    const float len = glm::length(v);
    // A target already within drag2dist needs no reeling; the second test keeps the division below
    // off zero.
    if (len < d->drag2dist || len < 1e-4f) {
        Finish(cmpt);
        return;
    }
    mdir = v / len;
    mlen = len;
    mcurdist = 0;
    distFromOrigin = 0;
    grabbed = false;
    extending_ = true;
    dragTarget.reset();
    hurt_.clear();
    const Vec3 start = a->apoints.getAnchorPos(d->startpos);
    // The hook stops at the first wall in its way.
    if (PhysicsSystem* ps = PhysicsSystem::Current())
        if (auto hit = ps->world().Raycast(Vec3(from.x, start.y, from.z), mdir, mlen,
                                           QueryFilter(MaskOf(layer::Wall, layer::Obstacle))))
            mlen = std::max(hit->distance - kHookRadius, 0.f);
    GameObject* hook = SpawnEffect(d->eff, nullptr, &start, 0);
    if (!hook) {
        Finish(cmpt);
        return;
    }
    go = hook;
    hook->transform().setForward(mdir);
    GameObject* g = hook->Find("gou");
    if (!g) {
        log::Error("hook effect " + d->eff + " has no child \"gou\"");
        Engine::Get().Destroy(hook);
        go.reset();
        Finish(cmpt);
        return;
    }
    gou = g;
    lian = hook->Find("lian");
    Util::setlayer(
        g, a->team() == Actor::team_hero ? Main::LayerHeroBullet : Main::LayerMonsterBullet);
    Collider* c = g->GetComponent<Collider>();
    if (!c) {
        c = g->AddComponent<Collider>();
        c->shape = ShapeType::Circle;
        c->radius = kHookRadius;
    }
    c->isTrigger = true;
    c->bodyType = BodyType::Kinematic;
    c->Refresh();
    // The callback holds a Ref and checks it, as a contact may arrive after the skill is gone.
    Ref<SkillDrag> self(this);
    ColliTriggerReSender::get(g)->set(
        [self](GameObject& other) {
            if (SkillDrag* s = self.get()) s->OnHookTouch(other);
        },
        nullptr);
    lianMat = lian ? lian->GetComponentInChildren<MeshRenderer>() : nullptr;
    gouOriginPos = g->transform().localPosition();
    // Enabled only once the hook is complete, so the early returns above leave Update off.
    setEnabled(true);
    ShowChain();
}

void SkillDrag::OnHookTouch(GameObject& other) {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a || !enabled() || grabbed || !extending_) return;
    Actor* u = other.GetComponentInParent<Actor>();
    if (!u || u->destroyed || u->team() == a->team()) return;
    Ref<Actor> ru(u);
    Ref<Skill> self(this);
    // A unit is hurt at most once per cast however often the hook touches it; it is listed before
    // OnHit so that a nested contact finds it there.
    if (d->hashurt > 0 && std::find(hurt_.begin(), hurt_.end(), ru) == hurt_.end()) {
        hurt_.push_back(ru);
        OnHit(u);
        // OnHit may destroy the skill or the unit, so self is tested first, before a member is
        // read again.
        if (!self || !ru || ru->destroyed || grabbed) return;
    }
    // A unit fighting on its own shrugs the hook off.
    if (dynamic_cast<ActAutoAtk*>(ru->curAction.get())) return;
    dragTarget = ru;
    grabbed = true;
    // Caught at 4 of a reach of 7, the hook has 4 to come back.
    mlen = mcurdist;
    if (Alive(ru.get())) ru->EnterAction<ActIced>();
}

void SkillDrag::Update() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !Alive(a) || go.empty()) {
        EndDrag();
        return;
    }
    float step = d->dragspeed * Engine::Get().clock().deltaTime();
    if (!grabbed && mcurdist < mlen) {
        mcurdist = std::min(mcurdist + step, mlen);
        distFromOrigin = mcurdist;
        ShowChain();
        return;
    }
    extending_ = false;
    bool end = false;
    // With drag2dist 2 and a step of 0.5, an mlen of 2.3 cuts the step to 0.3 and the drag ends at
    // 2.
    if (mlen - step < d->drag2dist) {
        step = std::max(mlen - d->drag2dist, 0.f);
        end = true;
    } else if (mlen < step) {
        step = mlen;
        end = true;
    }
    mlen -= step;
    if (Actor* u = dragTarget.get(); grabbed && Alive(u)) {
        Vec3 to = melee::Flat(a->transform().position() - u->transform().position());
        const float l = glm::length(to);
        // The wall result is not used: a held unit stuck at a wall stays behind while mlen runs
        // down, so the drag still ends.
        if (l > 1e-4f) melee::MoveUnit(*u, to / l * std::min(step, l));
    }
    distFromOrigin = std::max(distFromOrigin - step, 0.f);
    ShowChain();
    if (end) EndDrag();
}

void SkillDrag::ShowChain() {
    if (Transform* l = lian.get() ? &lian->transform() : nullptr) {
        Vec3 s = l->localScale();
        s.z = std::max(distFromOrigin, 0.001f);
        l->setLocalScale(s);
    }
    if (GameObject* g = gou.get())
        g->transform().setLocalPosition(gouOriginPos + Vec3(0, 0, distFromOrigin));
}

void SkillDrag::Release() {
    Actor* u = dragTarget.get();
    dragTarget.reset();
    // Only a unit still in ActIced is sent back to auto-attack; one that has since entered another
    // action keeps it.
    if (grabbed && Alive(u) && dynamic_cast<ActIced*>(u->curAction.get()))
        u->EnterAction<ActAutoAtk>();
    grabbed = false;
}

void SkillDrag::EndDrag() {
    setEnabled(false);
    extending_ = false;
    Release();
    if (GameObject* h = go.get()) Engine::Get().Destroy(h);
    go.reset();
    gou.reset();
    lian.reset();
    lianMat.reset();
    // Comes last, so that whatever the completion sets off finds the hook state already cleared.
    Finish(cmpt_donext_immediately);
}

void SkillDrag::OnDestroy() {
    Release();
    if (GameObject* h = go.get()) Engine::Get().Destroy(h);
    go.reset();
    Skill::OnDestroy();
}

}  // namespace qv
