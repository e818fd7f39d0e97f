#pragma once
// What the combat rules and unit actions read from, and report to, the level
// run, the battle screen and the rest of the battle flow. The battle code
// installs these when it starts; each one unset does nothing (a fight is
// always on, no monster count is kept, the hero's defeat just stays).
// Lifetime: process-wide; Reset() clears them all (tests, teardown).
// Threading: main thread only.
#include <functional>
#include <string>

namespace qv {

struct BattleHooks {
    // --- level run ---
    // The level is in its fighting phase (the level layout's fireing flag).
    static std::function<bool()> fireing;
    static bool Fireing() { return !fireing || fireing(); }
    // Adds delta to the level's monster count and returns the new count.
    static std::function<int(int delta)> addMonsterCount;
    // Places the NPCs of the current level (under its "npc" child).
    static std::function<void()> placeLvlNpcs;
    // Ends the level or the battle: outcome 0 win, 1 fall, 2 breaked.
    static std::function<void(int outcome)> passLvl;
    // The level run's skill-roll-at-start flag (the rollos modifier sets 1
    // when applied and 0 when reversed).
    static std::function<void(int)> setSkillRollCountWhenBegin;

    // --- the hero's defeat ---
    // The joystick is enabled or disabled (the hero starts dying / revives).
    static std::function<void(bool)> joystickEnable;
    // Adds one failure to the current chapter in the level progress record.
    static std::function<void()> addFailTimes;
    // Plays the battle view's slow-motion effect, then calls then.
    static std::function<void(std::function<void()> then)> slowMotion;
    // Opens the revive dialog; result: 0 declined or timed out, 1 revive by
    // ad, 2 revive by diamonds. Unset: declined at once.
    static std::function<void(std::function<void(int result)> result)> reviveDialog;
    // Reports a level death to analytics with behaviour "ad", "gem" or
    // "autoskip".
    static std::function<void(const std::string& behaviour)> reportLvlDeath;
    // Counts one continue in the battle report data (ad revive).
    static std::function<void()> countContinue;
    // Hides the skill selection panel.
    static std::function<void()> hideSkillSel;

    // --- tutorial battle (the battle view's ForGuideBattle object) ---
    static std::function<bool()> guideActive;
    // The walking step is done: show the attack tip, hide the move hint.
    static std::function<void()> guideWalkDone;
    static std::function<void()> hideGuide;

    // --- steering ---
    // Pass-through walking is on: the pass flag (pb modifier) is set and the
    // hero is inside at least one pass zone.
    static std::function<bool()> inPassZone;

    static void Reset();
};

}  // namespace qv
