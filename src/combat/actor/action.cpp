#include "combat/actor/action.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/damage/battle_hooks.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

ActDeath::Hooks ActDeath::hooks;

namespace {
constexpr int kTagRelife = 7201;

void SetCollider(Actor& a, bool on) {
    if (auto* col = a.GetComponent<Collider>()) col->setEnabled(on);
}
}  // namespace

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
    if (&a == Actor::Hero() && BattleHooks::joystickEnable) BattleHooks::joystickEnable(false);
    if (!self || !unit || !isCurrent()) return;
    if (a.HasDieAni) a.PlayAni("dead");
    a.rmvFromTeam();

    // One life is spent; with lives left the unit comes back shortly.
    float lives = a.mCurAttri.getv(AAttri::lifec) - 1.f;
    if (lives > 0.01f) {
        a.mCurAttri.setv(AAttri::lifec, lives);
        CancelInvoke(kTagRelife);
        Invoke([this] { Relife(); }, kReviveDelay, kTagRelife);
        return;
    }
    a.mCurAttri.setv(AAttri::lifec, 0.f);
    SetCollider(a, false);
    if (a.canDieDrop && hooks.rollDrops) hooks.rollDrops(a);
    if (!self || !unit || !isCurrent()) return;
    if (a.skills && a.skills->CastDeathSkill(a, [self] {
            if (ActDeath* d = self.get(); d && d->isCurrent()) d->Die();
        }))
        return;
    if (self && isCurrent()) Die();
}

void ActDeath::Die() {
    Actor* a = actor();
    if (!a) return;
    if (a == Actor::Hero()) {
        HeroDie(*a);
        return;
    }
    const bool monster = a->team() == Actor::team_monster;
    Engine::Get().Destroy(a->gameObject(), a->HasDieAni ? kCorpseTime : 0.f);
    if (monster) {
        if (BattleHooks::addMonsterCount) BattleHooks::addMonsterCount(-1);
        CheckLvlCmpt();
    }
}

void ActDeath::HeroDie(Actor&) {
    if (BattleHooks::guideActive && BattleHooks::guideActive() && BattleHooks::hideGuide)
        BattleHooks::hideGuide();
    if (BattleHooks::addFailTimes) BattleHooks::addFailTimes();
    Ref<ActDeath> self(this);
    auto after = [self] {
        ActDeath* d = self.get();
        if (!d || !d->isCurrent()) return;
        if (d->RelifeCountUseCoin > 0) {
            // One paid revive per battle: the next death ends it.
            if (BattleHooks::passLvl) BattleHooks::passLvl(1);
            return;
        }
        if (!BattleHooks::reviveDialog) {
            d->OnReviveChoice(relife_no);
            return;
        }
        BattleHooks::reviveDialog([self](int result) {
            if (ActDeath* d2 = self.get(); d2 && d2->isCurrent()) d2->OnReviveChoice(result);
        });
    };
    if (BattleHooks::slowMotion)
        BattleHooks::slowMotion(after);
    else
        after();
}

void ActDeath::OnReviveChoice(int result) {
    Actor* a = actor();
    if (!a) return;
    if (result == relife_ad || result == relife_gem) {
        ++RelifeCountUseCoin;
        if (BattleHooks::reportLvlDeath)
            BattleHooks::reportLvlDeath(result == relife_ad ? "ad" : "gem");
        if (result == relife_ad && BattleHooks::countContinue) BattleHooks::countContinue();
        a->mCurAttri.setv(AAttri::lifec, 1.f);
        a->setAvoidHurt(true);
        Relife();
        return;
    }
    if (BattleHooks::hideSkillSel) BattleHooks::hideSkillSel();
    if (BattleHooks::passLvl) BattleHooks::passLvl(1);
    if (BattleHooks::reportLvlDeath) BattleHooks::reportLvlDeath("autoskip");
}

void ActDeath::Relife() {
    Actor* a = actor();
    if (!a || a->destroyed) return;
    CancelInvoke(kTagRelife);
    if (hooks.relifeEffect) {
        hooks.relifeEffect(*a);
    } else if (GameObject* eff = Main::inst ? Main::inst->RelifeEff.get() : nullptr) {
        eff->transform().setPosition(a->transform().position());
        eff->SetActive(false);
        eff->SetActive(true);
    }
    a->joinTeam();
    a->mCurAttri.setv(AAttri::hp, a->mCurAttri.getv(AAttri::hpmax));
    // The final death switched the collider off; a paid revive needs it back.
    SetCollider(*a, true);
    if (a == Actor::Hero() && BattleHooks::joystickEnable) BattleHooks::joystickEnable(true);
    a->EnterAction<ActAutoAtk>();
}

void ActDeath::CheckLvlCmpt() {
    if (!BattleHooks::addMonsterCount) return;  // no level run
    if (BattleHooks::addMonsterCount(0) > 0 || !BattleHooks::Fireing()) return;
    if (BattleHooks::placeLvlNpcs) BattleHooks::placeLvlNpcs();
    if (BattleHooks::passLvl) BattleHooks::passLvl(0);
}

}  // namespace qv
