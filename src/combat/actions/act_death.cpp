/*
 * Carries a unit from its last hit to revival, removal or the end of the level. enter spends a
 * life and either schedules Relife or goes on to Die, directly or through the death skill's
 * callback. Die removes ordinary units and sends the hero through slow motion and the revive
 * choice. These steps call out to other systems or wait for them, so each continuation checks that
 * the action still exists and is current.
 */
#include "combat/actions/act_death.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/damage/combat_run.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "services/analytics/data_report.h"
#include "shell/effects_out.h"
#include "shell/main.h"

namespace qv {

namespace {
constexpr int kTagRelife = 7201;

void SetCollider(Actor& a, bool on) {
    if (auto* col = a.GetComponent<Collider>()) col->setEnabled(on);
}

// The hero's death for analytics: "ad", "gem" or "autoskip".
void ReportDeath(const char* behaviour) {
    DataReport::RpLvlDie(Role::CurChapter, Role::CurLevel, behaviour);
}
}  // namespace

void ActDeath::enter(Actor& a) {
    Ref<ActDeath> self(this);
    Ref<Actor> unit(&a);
    if (&a == Actor::Hero()) run::EnableJoystick(false);
    // Switching the joystick off leaves this class, so the unit and its action are checked again
    // before use.
    if (!self || !unit || !isCurrent()) return;
    if (a.HasDieAni) a.PlayAni("dead");
    a.rmvFromTeam();

    // One life is spent; with lives left the unit comes back shortly.
    float lives = a.mCurAttri.getv(AAttri::lifec) - 1.f;
    // With lifec at 2 one life remains and the unit revives; with 1 nothing remains and the death
    // is final. The 0.01 margin keeps a rounding remainder from counting as a life.
    if (lives > 0.01f) {
        a.mCurAttri.setv(AAttri::lifec, lives);
        CancelInvoke(kTagRelife);
        Invoke([this] { Relife(); }, kReviveDelay, kTagRelife);
        return;
    }
    a.mCurAttri.setv(AAttri::lifec, 0.f);
    SetCollider(a, false);
    if (CombatRun* r = run::Get(); r && a.canDieDrop) r->RollDrops(a);
    if (!self || !unit || !isCurrent()) return;
    // When a death skill is cast, its callback finishes the dying later; otherwise Die follows at
    // once below.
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
        // The count falls now, not when the corpse disappears, so the level can be cleared while
        // the body still lies there.
        if (CombatRun* r = run::Get()) r->AddMonsterCount(-1);
        CheckLvlCmpt();
    }
}

void ActDeath::HeroDie(Actor&) {
    if (run::GuideActive()) Seam<BattleGuide>::get()->Hide();
    if (CombatRun* r = run::Get()) r->HeroDown();
    Ref<ActDeath> self(this);
    auto after = [self] {
        ActDeath* d = self.get();
        if (!d || !d->isCurrent()) return;
        if (d->RelifeCountUseCoin > 0) {
            // One paid revive per battle: the next death ends it.
            run::PassLvl(1);
            return;
        }
        if (!run::Get()) {
            d->OnReviveChoice(relife_no);
            return;
        }
        run::Get()->ReviveDialog([self](int result) {
            if (ActDeath* d2 = self.get(); d2 && d2->isCurrent()) d2->OnReviveChoice(result);
        });
    };
    // The run may drop the callback, in which case no dialog follows. Without a run the callback
    // goes straight to a refusal.
    if (CombatRun* r = run::Get())
        r->SlowMotion(after);
    else
        after();
}

void ActDeath::OnReviveChoice(int result) {
    Actor* a = actor();
    if (!a) return;
    if (result == relife_ad || result == relife_gem) {
        ++RelifeCountUseCoin;
        ReportDeath(result == relife_ad ? "ad" : "gem");
        if (result == relife_ad) DataReport::NoteContinue();
        // The final death stored 0 lives. Setting 1 makes the next death compute 0 again, and so
        // be final.
        a->mCurAttri.setv(AAttri::lifec, 1.f);
        a->setAvoidHurt(true);
        Relife();
        return;
    }
    if (CombatRun* r = run::Get()) r->HideSkillSel();
    run::PassLvl(1);
    ReportDeath("autoskip");
}

void ActDeath::Relife() {
    Actor* a = actor();
    if (!a || a->destroyed) return;
    // Drops any revival still scheduled, so the unit is not brought back twice.
    CancelInvoke(kTagRelife);
    if (GameObject* eff = Main::inst ? Main::inst->RelifeEff.get() : nullptr) {
        eff->transform().setPosition(a->transform().position());
        // Switching off and on restarts the effect even if it is still active from an earlier
        // revival.
        eff->SetActive(false);
        eff->SetActive(true);
    }
    fx::PlayOn("revive", a->gameObject());
    a->joinTeam();
    a->mCurAttri.setv(AAttri::hp, a->mCurAttri.getv(AAttri::hpmax));
    // The final death switched the collider off; a paid revive needs it back.
    SetCollider(*a, true);
    if (a == Actor::Hero()) run::EnableJoystick(true);
    a->EnterAction<ActAutoAtk>();
}

void ActDeath::CheckLvlCmpt() {
    CombatRun* r = run::Get();
    if (!r) return;  // no level run
    // A delta of 0 reads the monster count without changing it.
    if (r->AddMonsterCount(0) > 0 || !r->Fireing()) return;
    r->PlaceLvlNpcs();
    run::PassLvl(0);
}

}  // namespace qv
