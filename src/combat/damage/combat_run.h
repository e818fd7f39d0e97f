#pragma once
// CombatRun: what the combat rules and unit actions ask of the level run
// above them: whether the fight is on, the level's monster count, the end of
// a level, the drops of a dead unit, and the hero's defeat (slow motion, the
// revive dialog, the joystick). The battle subsystem provides it once;
// without a provider (combat on its own, tests) the `run::` shortcuts below
// answer: a fight is always on, no monster count is kept, drops and level
// outcomes go nowhere, and the revive dialog is declined at once.
//
// BattleGuide: what walking and dying ask of the first-battle guide.
//
// Lifetime: providers outlive every unit. Threading: main thread only.
// Re-entrancy: PassLvl and RollDrops may run the level's end from inside a
// hit; callers re-check their own state after them.
#include <functional>

#include "platform/core/seam.h"

namespace qv {

class Actor;

struct CombatRun {
    virtual ~CombatRun() = default;
    // The level is in its fighting phase.
    virtual bool Fireing() = 0;
    // Adds delta to the level's monster count; returns the new count.
    virtual int AddMonsterCount(int delta) = 0;
    // Places the NPCs of the current level.
    virtual void PlaceLvlNpcs() = 0;
    // Ends the level or the battle: 0 win, 1 fall, 2 breaked.
    virtual void PassLvl(int outcome) = 0;
    // The skill-roll-at-start flag (the rollos modifier: 1 on, 0 reversed).
    virtual void SetSkillRollCountWhenBegin(int v) = 0;
    // The final death of a unit that can drop: roll its drops.
    virtual void RollDrops(Actor& unit) = 0;

    // --- the hero's defeat ---
    virtual void EnableJoystick(bool on) = 0;
    // The hero's final death (one failure for the chapter).
    virtual void HeroDown() = 0;
    // The slow motion after the hero's death, then `then`.
    virtual void SlowMotion(std::function<void()> then) = 0;
    // The revive dialog; result 0 declined or timed out, 1 revive by ad,
    // 2 revive by diamonds.
    virtual void ReviveDialog(std::function<void(int result)> result) = 0;
    virtual void HideSkillSel() = 0;

    // --- steering ---
    // Pass-through walking is on: the pass flag is set and the hero stands
    // in at least one pass zone.
    virtual bool InPassZone() = 0;
};
QV_SEAM(CombatRun, "the level run as combat sees it");

struct BattleGuide {
    virtual ~BattleGuide() = default;
    // The first-battle guide is showing its walking step.
    virtual bool Active() = 0;
    // The hero walked far enough: show the attack tip, hide the move hint.
    virtual void WalkDone() = 0;
    virtual void Hide() = 0;
    // The hero took a step (however short, in a fight or between levels).
    virtual void Walked() {}
};
QV_SEAM(BattleGuide, "the first battle's walking and attack hints");

// Shortcuts with the no-run answers.
namespace run {
inline CombatRun* Get() {
    return Seam<CombatRun>::get();
}
inline bool Fireing() {
    return !Get() || Get()->Fireing();
}
inline void PassLvl(int outcome) {
    if (Get()) Get()->PassLvl(outcome);
}
inline void EnableJoystick(bool on) {
    if (Get()) Get()->EnableJoystick(on);
}
inline bool GuideActive() {
    BattleGuide* g = Seam<BattleGuide>::get();
    return g && g->Active();
}
}  // namespace run

}  // namespace qv
