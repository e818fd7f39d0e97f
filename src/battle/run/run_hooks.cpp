/*
 * Holds the storage for the table of callbacks through which the run reaches other parts of the
 * game. Each entry starts as an empty std::function and works once an owner has assigned it;
 * WireRunDefaults fills those for drops, perks and the hero's skills and buffs.
 */
#include "battle/run/run_hooks.h"

namespace qv {

std::function<void(bool)> RunHooks::showBattleView;
std::function<void()> RunHooks::hideSkipIntro;
std::function<void(std::function<void()>)> RunHooks::showSkipIntro;
std::function<void(bool)> RunHooks::expBar;
std::function<void(bool)> RunHooks::bossBar;
std::function<void(float)> RunHooks::bossBarFill;
std::function<void(bool)> RunHooks::guideHint;
std::function<void()> RunHooks::slowTimeEffect;
std::function<void()> RunHooks::showSettlement;
std::function<void()> RunHooks::closeBattlePopups;
std::function<void()> RunHooks::dropClear;
std::function<void(bool)> RunHooks::dropCollect;
std::function<void(float)> RunHooks::skillSelDelayShow;
std::function<void()> RunHooks::skillSelHide;
std::function<void()> RunHooks::skillSelReset;
std::function<void(bool)> RunHooks::showMenu;
std::function<bool()> RunHooks::monthCardActive;
// Unlike monthCardActive and adFire, this has no wrapper that tests it first, and calling an empty
// std::function throws std::bad_function_call.
std::function<float()> RunHooks::monthCardExpTimes;
std::function<bool()> RunHooks::adFire;
std::function<void(const std::string&)> RunHooks::playMusic;
std::function<void(int, int)> RunHooks::rpLvlEnter;
std::function<void()> RunHooks::resetReport;
std::function<bool(int, int)> RunHooks::attachHeroSkill;
std::function<bool(int)> RunHooks::heroHasSkill;
std::function<void()> RunHooks::detachHeroSkills;
std::function<void()> RunHooks::clearHeroBuffs;
std::function<void(Actor*)> RunHooks::forceHeroTarget;

// Assigning nullptr also destroys what a callback captured. A new entry must be added here as
// well, or its callback outlives the reset. Afterwards the defaults are gone too, until
// WireRunDefaults runs again.
void RunHooks::Reset() {
    showBattleView = nullptr;
    hideSkipIntro = nullptr;
    showSkipIntro = nullptr;
    expBar = nullptr;
    bossBar = nullptr;
    bossBarFill = nullptr;
    guideHint = nullptr;
    slowTimeEffect = nullptr;
    showSettlement = nullptr;
    closeBattlePopups = nullptr;
    dropClear = nullptr;
    dropCollect = nullptr;
    skillSelDelayShow = nullptr;
    skillSelHide = nullptr;
    skillSelReset = nullptr;
    showMenu = nullptr;
    monthCardActive = nullptr;
    monthCardExpTimes = nullptr;
    adFire = nullptr;
    playMusic = nullptr;
    rpLvlEnter = nullptr;
    resetReport = nullptr;
    attachHeroSkill = nullptr;
    heroHasSkill = nullptr;
    detachHeroSkills = nullptr;
    clearHeroBuffs = nullptr;
    forceHeroTarget = nullptr;
}

}  // namespace qv
