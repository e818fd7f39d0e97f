#include "combat/actor/action.h"

#include "combat/actor/actor.h"
#include "combat/actor/unit_body.h"
#include "platform/core/engine.h"

namespace qv {

ActDeath::Hooks ActDeath::hooks;

bool AAction::isCurrent() const {
    Actor* a = actor_.get();
    return a && a->curAction.get() == this;
}

void AAction::Update() {
    if (isCurrent()) update();
}

void ActIdle::enter(Actor& a) {
    a.PlayAni("idle");
}

void ActDeath::enter(Actor& a) {
    Ref<ActDeath> self(this);
    Ref<Actor> unit(&a);
    if (&a == Actor::Hero() && hooks.heroDying) hooks.heroDying(a);
    if (!self || !unit || !isCurrent()) return;
    if (a.HasDieAni) a.PlayAni("dead");
    a.rmvFromTeam();

    // One life is spent; with lives left the unit comes back shortly.
    float lives = a.mCurAttri.getv(AAttri::lifec) - 1.f;
    if (lives > 0.01f) {
        a.mCurAttri.setv(AAttri::lifec, lives);
        CancelInvoke();
        Invoke([this] { Relife(); }, kReviveDelay);
        return;
    }
    a.mCurAttri.setv(AAttri::lifec, 0.f);
    if (auto* col = a.GetComponent<UnitCollider>()) col->setEnabled(false);
    if (a.canDieDrop && hooks.rollDrops) hooks.rollDrops(a);
    if (!self || !unit || !isCurrent()) return;
    if (hooks.castDeathSkill && hooks.castDeathSkill(a, [self] {
            if (ActDeath* d = self.get(); d && d->isCurrent()) d->Die();
        }))
        return;
    if (self && isCurrent()) Die();
}

void ActDeath::Die() {
    Actor* a = actor();
    if (!a) return;
    if (a == Actor::Hero()) {
        if (hooks.heroDie) hooks.heroDie(*this, *a);
        return;
    }
    Engine::Get().Destroy(a->gameObject(), a->HasDieAni ? kCorpseTime : 0.f);
    if (a->team() == Actor::team_monster && hooks.monsterGone) hooks.monsterGone(*a);
}

void ActDeath::Relife() {
    Actor* a = actor();
    if (!a || a->destroyed) return;
    if (hooks.relifeEffect) hooks.relifeEffect(*a);
    a->joinTeam();
    a->mCurAttri.setv(AAttri::hp, a->mCurAttri.getv(AAttri::hpmax));
    if (auto* col = a->GetComponent<UnitCollider>()) col->setEnabled(true);
    if (hooks.backToFight)
        hooks.backToFight(*a);
    else
        a->EnterAction<ActIdle>();
}

}  // namespace qv
