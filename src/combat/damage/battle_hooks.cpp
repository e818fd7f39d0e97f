/*
 * Storage for the process-wide callback slots through which combat code questions, and reports to,
 * the level run and the battle screen. A slot starts empty, and calling an empty std::function
 * throws std::bad_function_call, so a caller has to test the slot first, as Fireing() does.
 */
#include "combat/damage/battle_hooks.h"

namespace qv {

std::function<bool()> BattleHooks::fireing;
std::function<int(int)> BattleHooks::addMonsterCount;
std::function<void()> BattleHooks::placeLvlNpcs;
std::function<void(int)> BattleHooks::passLvl;
std::function<void(int)> BattleHooks::setSkillRollCountWhenBegin;
std::function<void(bool)> BattleHooks::joystickEnable;
std::function<void()> BattleHooks::addFailTimes;
std::function<void(std::function<void()>)> BattleHooks::slowMotion;
std::function<void(std::function<void(int)>)> BattleHooks::reviveDialog;
std::function<void(const std::string&)> BattleHooks::reportLvlDeath;
std::function<void()> BattleHooks::countContinue;
std::function<void()> BattleHooks::hideSkillSel;
std::function<bool()> BattleHooks::guideActive;
std::function<void()> BattleHooks::guideWalkDone;
std::function<void()> BattleHooks::hideGuide;
std::function<bool()> BattleHooks::inPassZone;

// Assigning nullptr also destroys what the stored callable captured. Keep this list in step with
// the definitions above: a slot left out would keep its old callable after a teardown.
void BattleHooks::Reset() {
    fireing = nullptr;
    addMonsterCount = nullptr;
    placeLvlNpcs = nullptr;
    passLvl = nullptr;
    setSkillRollCountWhenBegin = nullptr;
    joystickEnable = nullptr;
    addFailTimes = nullptr;
    slowMotion = nullptr;
    reviveDialog = nullptr;
    reportLvlDeath = nullptr;
    countContinue = nullptr;
    hideSkillSel = nullptr;
    guideActive = nullptr;
    guideWalkDone = nullptr;
    hideGuide = nullptr;
    inPassZone = nullptr;
}

}  // namespace qv
