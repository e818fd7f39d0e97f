#pragma once
// Unit actions: the states of a unit's behaviour. Exactly one is current per
// unit (Actor::curAction); the others stay attached and idle. An action
// component is disabled while it is not current, so its per-frame work
// (update) runs only while it is. Switching goes through
// Actor::EnterAction<T>, which runs leave() of the old action, makes the new
// one current and then runs its enter().
//
// This file holds the base, standing (ActIdle) and dying (ActDeath). A unit
// is dead exactly while its current action is ActDeath. What dying does
// beyond the unit itself (the hero's defeat, drops, the death skill, the
// level's monster count, the revive dialog) goes through BattleHooks and
// ActDeath::hooks, which the battle code fills.
// Lifetime: components owned by the unit's object. Threading: main thread.
#include <functional>

#include "platform/core/fields.h"

namespace qv {

class Actor;

class AAction : public Component {
  public:
    // The unit while this action is current, else nullptr.
    Actor* actor() const { return actor_.get(); }
    bool isCurrent() const;

    virtual void enter(Actor& a) {}
    virtual void leave() {}
    virtual void update() {}
    virtual bool isDeath() const { return false; }

    void Update() final;

  private:
    friend class Actor;
    Ref<Actor> actor_;
};

class ActIdle : public AAction {
  public:
    QV_COMPONENT(ActIdle)
    void enter(Actor& a) override;
};

class ActDeath : public AAction {
  public:
    QV_COMPONENT(ActDeath)
    // Paid revives of the hero in this battle.
    int RelifeCountUseCoin = 0;

    void enter(Actor& a) override;
    bool isDeath() const override { return true; }

    // The end of dying: the hero's defeat or the unit's removal.
    void Die();
    // Brings the unit back (lives left, or a paid revive).
    void Relife();
    // Ends the level when no monster is left while a fight is on: places the
    // level's NPCs and passes the level (BattleHooks).
    static void CheckLvlCmpt();

    struct Hooks {
        // The final death of a unit that can drop: roll its drops.
        std::function<void(Actor&)> rollDrops;
        // Shows the revive effect at the unit (default: Main's RelifeEff is
        // moved there and shown).
        std::function<void(Actor&)> relifeEffect;
    };
    static Hooks hooks;

    // Seconds before a unit with lives left revives, and before a unit with
    // a death animation is removed.
    static constexpr float kReviveDelay = 2.f;
    static constexpr float kCorpseTime = 2.f;
    // Revive dialog results.
    static constexpr int relife_no = 0, relife_ad = 1, relife_gem = 2;

  private:
    void HeroDie(Actor& a);
    void OnReviveChoice(int result);
};

}  // namespace qv
