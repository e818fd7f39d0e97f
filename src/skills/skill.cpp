/*
 * Runs one cast of a skill from start to completion. Play stores the target and callback, then
 * enters YJCmpt at once or after a warning delay; YJCmpt spawns the cast effects, starts the
 * animation and sets separate timers for completion and for _Fire, which calls the kind's Fire. A
 * running cast completes through OnAtkCmpt, which hands the result to the callback. The shared
 * state is cmpt_: false from Play until OnAtkCmpt, and Break reports an interruption only while it
 * is false.
 */
#include "skills/skill.h"

#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/sound_out.h"
#include "shell/util_objects.h"
#include "skills/skill_effects.h"
#include "skills/skill_list.h"

namespace qv {

namespace {
double RealNow() {
    return Engine::Get().clock().realtimeSinceStartup();
}
}  // namespace

Skill::~Skill() = default;

SkillList* Skill::list() const {
    return SkillList::Of(actor.get());
}

// The row sd must be set before this call: the attack delay and clip length are taken from it
// here, and AsDefSkill does nothing when no clip length was found.
void Skill::Attach(Actor& a) {
    actor = &a;
    if (SkillList* l = SkillList::Of(&a)) {
        l->skills.emplace_back(this);
        l->actor = &a;
    }
    mAtkDelay = sd ? sd->atk_time : 0.f;
    if (sd && sd->hasAni()) {
        Animation* an = a.ani.get();
        if (an && an->HasClip(sd->playani)) {
            aniFullLen_ = an->ClipLength(sd->playani);
            aniLen = aniFullLen_;
        } else {
            log::Error("skill ani name error:" + sd->playani);
        }
    }
}

// Cancels timers without calling the completion callback. The speed listener is removed from
// listenOn_, the unit it was added to, and the cleared token makes a second call harmless to it.
void Skill::Detach() {
    CancelInvoke();
    if (Actor* a = listenOn_.get(); a && atksdToken_)
        a->mCurAttri.rmv_ml(AAttri::atksd, atksdToken_);
    atksdToken_ = {};
    listenOn_.reset();
    mTarget.reset();
    ForceActor.reset();
    actor.reset();
}

void Skill::OnDestroy() {
    Detach();
}

void Skill::AsDefSkill() {
    Actor* a = actor.get();
    if (!a || !sd || aniFullLen_ <= 0) return;
    isDefault_ = true;
    // Squeezes the cast into the attack interval and scales the delay alike. A 1.0 s clip with
    // atk_time 0.4 at atksd 2 has an interval of 0.5, so aniLen becomes 0.5 and the delay 0.2.
    auto shorten = [this] {
        const float I = AtkInterval(actor.get());
        if (I < aniFullLen_) {
            aniLen = I;
            mAtkDelay = I / aniFullLen_ * sd->atk_time;
        }
    };
    shorten();
    // The token check keeps repeated calls from adding a second listener.
    if (!atksdToken_) {
        Ref<Skill> self(this);
        atksdToken_ = a->mCurAttri.add_ml(AAttri::atksd, [self, shorten](float) {
            if (self) shorten();
        });
        listenOn_ = a;
    }
}

float Skill::AtkInterval(const Actor* a) {
    float sp = a ? a->mCurAttri.getv(AAttri::atksd) : 1.f;
    // For example, atksd 2 gives 0.5 s; atksd 0 is raised to 0.1 and gives 10 s; atksd 50 would
    // give 0.02 s and is held at 0.05.
    return std::max(1.f / std::max(sp, 0.1f), 0.05f);
}

HitSource Skill::Source() const {
    return HitSource{actor.get(), sd ? sd->atks_add : 0.f};
}

float Skill::atkd() const {
    if (sd && sd->atk_d >= 0.01f) return sd->atk_d;
    const Actor* a = actor.get();
    return a ? a->mCurAttri.getv(AAttri::atk_d) : 0.f;
}

float Skill::atklen(const Actor* atker, const Actor* behit) {
    float d = atker ? atker->mCurAttri.getv(AAttri::atk_d) : 0.f;
    return d + (behit ? behit->bodyHalfSize.z : 0.f);
}

bool Skill::IfCDCmpt() const {
    const double since = RealNow() - playTime;
    const float cd = sd ? sd->cdt : 0.f;
    // A row without a cooldown is paced by the unit's attack speed instead. playTime starts at
    // -1000, so an unused skill counts as having waited that long already.
    if (cd < 0.001f) return since >= AtkInterval(actor.get());
    return since >= cd;
}

Actor* Skill::FindNearnestEnemyInViewer() const {
    const Actor* a = actor.get();
    if (!a || !sd) return nullptr;
    float d = std::max(a->mCurAttri.getv(AAttri::ra_d), a->mCurAttri.getv(AAttri::atk_d));
    return Actor::GetNearest(a, sd->atk_target, d);
}

// An existing forced target decides the result alone: it is returned at any distance, or nullptr
// if it cannot be attacked, with no other unit tried. Otherwise the last target is kept while in
// range, and only then is the nearest one looked up.
Actor* Skill::SearchTarget(float dist) {
    Actor* a = actor.get();
    if (!a || !sd) return nullptr;
    if (!ForceActor.empty()) {
        Actor* f = ForceActor.get();
        // A forced target that is gone frees the search at once, without
        // waiting for the next target refresh.
        if (!f || f->destroyed)
            ForceActor.reset();
        else
            return GameLogic::CanAtk(a, f) ? f : nullptr;
    }
    if (dist < 0) dist = atkd();
    if (Actor* t = mTarget.get()) {
        if (!GameLogic::CanAtk(a, t)) {
            mTarget.reset();
        } else if (Actor::distSqrXZ(a, t) <= dist * dist + 0.03f) {
            return t;
        }
    }
    return Actor::GetNearest(a, sd->atk_target, dist);
}

bool Skill::CanPlay() {
    if (!sd || !IsActive || !IfCDCmpt()) return false;
    switch (sd->ttype) {
        case MSkillSD::tt_default:
            return true;
        case MSkillSD::tt_rate:
            // Drawn anew on each call, so asking twice in a row can give different answers.
            return rnd::Value() <= sd->ttype_arg1;
        case MSkillSD::tt_dist: {
            Actor* t = SearchTarget(-1);
            if (!t) return false;
            const float d2 = Actor::distSqrXZ(actor.get(), t);
            const float r = atkd();
            // Both bounds are exclusive: with atk_n 2 and a range of 5, a target at 3 passes while
            // one at exactly 2 or 5 does not. The upper check matters for forced targets, which
            // SearchTarget returns without a range test.
            return d2 > sd->atk_n * sd->atk_n && d2 < r * r;
        }
        default:
            return false;
    }
}

void Skill::Play(Actor* target, AtkResult cmptCB) {
    Actor* a = actor.get();
    if (!a || !sd) {
        if (cmptCB) cmptCB(breaked);
        return;
    }
    // A cast still running is cut short first, so its callback is not lost.
    if (!cmpt_) Break();
    mTarget = target;
    // Stored only after the Break above, since OnAtkCmpt consumes mCmptCB; set earlier, the new
    // callback would receive the old cast's interruption.
    mCmptCB = std::move(cmptCB);
    cmpt_ = false;
    // The cooldown counts from here, so warning and attack delay are part of it.
    playTime = RealNow();
    if (target) {
        mTargetHurtPos = target->apoints.getAnchorPos(AAnchor::api_hurtpos);
        mTargetFootPos = target->transform().position();
        a->forward(target);
    }
    if (sd->yj_time > 0.0001f && !sd->yj_tx.empty()) {
        PlayYJEff();
        Invoke([this] { YJCmpt(); }, sd->yj_time, kTagYJ);
    } else {
        YJCmpt();
    }
}

void Skill::YJCmpt() {
    Actor* a = actor.get();
    if (!a || !sd) return;
    Ref<Skill> self(this);
    dir2target_when_fire = a->transform().forward();
    pos_when_fire = a->transform().position();
    for (const auto& e : sd->atkEffs) {
        GameObject* go = SpawnEffect(e.eff, a->apoints.getAnchor(e.pos), nullptr, 0);
        if (!go) continue;
        if (e.manualDel) DestroyWhenAniCmpt = go;
        if (e.forwardTarget) go->transform().setForward(dir2target_when_fire);
    }
    if (sd->hasAni()) a->PlayAni(sd->playani);
    // The effects and animation call outside code, so the skill is checked again before its
    // members are written.
    if (!self) return;
    cmptAfterFire_ = false;
    if (!SkillCalcAtkCmpt) {
        float t = -1;
        if (sd->dt > 0.01f)
            t = sd->dt;
        else if (aniLen > 0)
            t = aniLen;
        // Without a cast length (no dt, no clip) the cast would never
        // complete: it completes once it has fired. A cast that is merely
        // short completes on time, and its shot still leaves at its delay.
        if (t < 0)
            cmptAfterFire_ = true;
        else
            Invoke([this] { OnAtkCmpt(cmpt); }, t, kTagCmpt);
    }
    // Counted from the end of the warning, as the completion timer is, not from Play.
    if (mAtkDelay > 0.00001f)
        Invoke([this] { _Fire(); }, mAtkDelay, kTagFire);
    else
        _Fire();
}

void Skill::_Fire() {
    Actor* a = actor.get();
    if (!a || !sd) return;
    Ref<Skill> self(this);
    if (SkillList* l = list()) sound::Effect(l->wfs);
    // A dead unit fires only skills of type tt_die. A kind that reports its own completion does so
    // from Fire, so when Fire is skipped the cast is completed here instead.
    if (sd->ttype == MSkillSD::tt_die || !a->isDead())
        Fire();
    else if (SkillCalcAtkCmpt)
        OnAtkCmpt(cmpt);
    // Fire may already have completed or broken the cast; the cmpt_ check prevents a second
    // completion.
    if (self && cmptAfterFire_ && !cmpt_) {
        cmptAfterFire_ = false;
        OnAtkCmpt(cmpt);
    }
}

void Skill::OnAtkCmpt(AtkCmptType t) {
    if (GameObject* e = DestroyWhenAniCmpt.get()) Engine::Get().Destroy(e);
    DestroyWhenAniCmpt.reset();
    cmpt_ = true;
    cmptAfterFire_ = false;
    CancelInvoke(kTagCmpt);
    // The callback is moved out and the state settled before the call, because it may start the
    // next cast, which writes mCmptCB and cmpt_ again.
    AtkResult cb = std::move(mCmptCB);
    mCmptCB = nullptr;
    if (cb) cb(t);
}

void Skill::Break() {
    CancelInvoke(kTagYJ);
    CancelInvoke(kTagFire);
    CancelInvoke(kTagCmpt);
    if (!cmpt_) OnAtkCmpt(breaked);
}

}  // namespace qv
