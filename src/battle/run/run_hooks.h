#pragma once
// What the level run reaches in the rest of the game: the battle screen, the
// drops and the perk choice, the settlement display, the main menu, the
// store's monthly card, music and analytics. Each owner fills its entries
// when it installs; an unset entry is skipped (a missing screen never stops
// a run) and an unset query answers false / 1.
// Lifetime: process-wide; Reset() clears every entry (tests).
// Threading: main thread only.
#include <functional>
#include <string>

namespace qv {

struct RunHooks {
    // --- battle screen ---
    static std::function<void(bool)> showBattleView;
    static std::function<void()> hideSkipIntro;
    // Shows the skip-intro button; a click (or a press on its "fse" child)
    // calls onSkip.
    static std::function<void(std::function<void()> onSkip)> showSkipIntro;
    static std::function<void(bool)> expBar;
    static std::function<void(bool)> bossBar;
    static std::function<void(float)> bossBarFill;
    // The tutorial hint object of the battle screen.
    static std::function<void(bool)> guideHint;
    // The look of the slow motion (the run owns its time scale and timer).
    static std::function<void()> slowTimeEffect;
    // The settlement display (fall, or the last level cleared).
    static std::function<void()> showSettlement;
    // Leaving the battle: close the revive dialog and the pause panel and
    // stop their countdowns.
    static std::function<void()> closeBattlePopups;

    // --- drops and perks ---
    static std::function<void()> dropClear;
    static std::function<void(bool offerSkill)> dropCollect;
    static std::function<void(float delay)> skillSelDelayShow;
    static std::function<void()> skillSelHide;
    static std::function<void()> skillSelReset;

    // --- menus, store, audio, analytics ---
    static std::function<void(bool passedAll)> showMenu;
    static std::function<bool()> monthCardActive;
    static std::function<float()> monthCardExpTimes;
    // The chapter was started with the boosted entry.
    static std::function<bool()> adFire;
    static std::function<void(const std::string&)> playMusic;
    static std::function<void(int chapter, int level)> rpLvlEnter;
    static std::function<void()> resetReport;
    // Skills: attach a perk row to the hero (level-up skill 3001, equipment
    // skills), whether the hero already took a perk, drop them all, and
    // force the hero's default-skill target.
    static std::function<bool(int sid, int whichAM)> attachHeroSkill;
    static std::function<bool(int sid)> heroHasSkill;
    static std::function<void()> detachHeroSkills;
    static std::function<void()> clearHeroBuffs;
    static std::function<void(class Actor* target)> forceHeroTarget;

    static bool MonthCardActive() { return monthCardActive && monthCardActive(); }
    static bool AdFire() { return adFire && adFire(); }

    static void Reset();
};

}  // namespace qv
