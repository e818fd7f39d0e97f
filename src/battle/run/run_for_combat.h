#pragma once
// RunForCombat: the chapter run's answers to what combat asks of it
// (CombatRun): the level layout's fight flag and monster count, the level's
// end through BattleRun, drops into the pending pool, and the hero's defeat
// through the battle screen (revive dialog, joystick) and the run's slow
// motion. The composition root provides one instance.
// Lifetime: lives for the process. Threading: main thread only.
#include "combat/damage/combat_run.h"

namespace qv {

class RunForCombat : public CombatRun {
  public:
    bool Fireing() override;
    int AddMonsterCount(int delta) override;
    void PlaceLvlNpcs() override;
    void PassLvl(int outcome) override;
    void SetSkillRollCountWhenBegin(int v) override;
    void RollDrops(Actor& unit) override;
    void EnableJoystick(bool on) override;
    void HeroDown() override;
    void SlowMotion(std::function<void()> then) override;
    void ReviveDialog(std::function<void(int result)> result) override;
    void HideSkillSel() override;
    bool InPassZone() override;
};

}  // namespace qv
