#pragma once
// A CombatRun for tests: each answer is a function the test may set; unset
// ones answer as if there were no level run (the fight is on, counts go
// nowhere, the revive dialog is declined at once). Provides itself while it
// lives.
#include <functional>

#include "combat/actions/act_death.h"
#include "combat/damage/combat_run.h"

namespace qv::test_support {

class FakeCombatRun : public CombatRun {
  public:
    FakeCombatRun() : provided_(this) {}

    std::function<bool()> fireing;
    std::function<int(int)> addMonsterCount;
    std::function<void()> placeLvlNpcs;
    std::function<void(int)> passLvl;
    std::function<void(int)> setSkillRollCountWhenBegin;
    std::function<void(Actor&)> rollDrops;
    std::function<void(bool)> enableJoystick;
    std::function<void()> heroDown;
    std::function<void(std::function<void()>)> slowMotion;
    std::function<void(std::function<void(int)>)> reviveDialog;
    std::function<void()> hideSkillSel;
    std::function<bool()> inPassZone;

    bool Fireing() override { return !fireing || fireing(); }
    int AddMonsterCount(int d) override { return addMonsterCount ? addMonsterCount(d) : 1; }
    void PlaceLvlNpcs() override {
        if (placeLvlNpcs) placeLvlNpcs();
    }
    void PassLvl(int o) override {
        if (passLvl) passLvl(o);
    }
    void SetSkillRollCountWhenBegin(int v) override {
        if (setSkillRollCountWhenBegin) setSkillRollCountWhenBegin(v);
    }
    void RollDrops(Actor& a) override {
        if (rollDrops) rollDrops(a);
    }
    void EnableJoystick(bool on) override {
        if (enableJoystick) enableJoystick(on);
    }
    void HeroDown() override {
        if (heroDown) heroDown();
    }
    void SlowMotion(std::function<void()> then) override {
        if (slowMotion)
            slowMotion(std::move(then));
        else if (then)
            then();
    }
    void ReviveDialog(std::function<void(int)> result) override {
        if (reviveDialog)
            reviveDialog(std::move(result));
        else if (result)
            result(ActDeath::relife_no);
    }
    void HideSkillSel() override {
        if (hideSkillSel) hideSkillSel();
    }
    bool InPassZone() override { return inPassZone && inPassZone(); }

  private:
    ScopedSeam<CombatRun> provided_;
};

}  // namespace qv::test_support

namespace qv::test_support {
// The fake the fixture provides (the test must hold one).
inline FakeCombatRun& Run() {
    return static_cast<FakeCombatRun&>(*Seam<CombatRun>::get());
}
}  // namespace qv::test_support
