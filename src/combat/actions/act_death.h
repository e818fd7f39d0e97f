#pragma once
// ActDeath: dying. One life is spent; with lives left the unit revives after
// a moment. A final death switches the collider off, rolls the drops, casts
// the death skill, then removes a monster (lowering the level's count and
// running the clear check) or starts the hero's defeat: slow motion, then
// the revive dialog (one paid revive per battle) or the fall. What this asks
// of the level run goes through CombatRun (combat/damage/combat_run.h).
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"

namespace qv {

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
    // level's NPCs and passes the level.
    static void CheckLvlCmpt();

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
