#pragma once
// BattleRun: the state machine of one chapter run and its outcomes.
//
//   Idle -> Walking | Intro        chapter start (Begin)
//   Walking | Intro -> Fighting    level entry with monsters (OnLevelEntered)
//   Fighting -> Walking            win with more levels
//   Fighting -> Ending             win of the last level (slow motion, then
//                                  the settlement 0.5 s later)
//   Fighting -> HeroDown           the hero's final death (slow motion, then
//                                  the revive dialog or a fall)
//   HeroDown -> Fighting           revived; a clear that came while he was
//                                  down is then carried out as the win
//   HeroDown -> Ending             fall (settlement after 0.5 s)
//   Ending -> Settlement           the settlement is shown
//   any but Idle -> Idle           breaked, or the settlement's close:
//                                  ExitBattle, exactly once
//
// Each level latches one outcome: a win or fall asked for in any other state
// is ignored, so a death overlapping the last kill, a second slow motion or a
// late revive answer cannot end a level twice. Every run timer (slow motion,
// settlement delay) carries the run's epoch and is dropped once the run has
// moved on; ExitBattle also ends every time-scale state (BattleTime).
// Lifetime: one static state object (BattleRunState), from Begin to
// ExitBattle. Threading: main thread.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/signal.h"

namespace qv {

enum class ExitBattleType { win = 0, fall = 1, breaked = 2 };
enum class RunState { Idle, Walking, Intro, Fighting, HeroDown, Ending, Settlement };

const char* RunStateName(RunState s);

// The state of one chapter run, in one object owned by BattleRun: written
// only by the run's own operations below, read by anyone through
// BattleRun::run() or the const names BattleRun keeps for its fields.
struct BattleRunState {
    RunState state = RunState::Idle;
    // Bumped whenever the run is torn down or begun: timers of an older run
    // compare it and drop themselves.
    uint64_t epoch = 1;
    // A clear that came while the hero was down, decided once he is back up.
    bool pendingWin = false;
    // What runs once the slow motion under way ends.
    std::vector<std::function<void()>> afterSlow;

    // Chapter totals (shown by the settlement), reset by ExitBattle.
    int chapter_total_account_exp = 0;
    int chapter_total_coin = 0;
    // Items gathered in this chapter run, id and count, in the order first
    // gathered.
    std::vector<std::pair<int, int>> chapter_total_item;
    bool IsWinPass = true;
    bool IsPassAllLvl = false;
    // The hero has taken a step since the run's first level was entered:
    // the walking hint is not shown again until the next run.
    bool heroWalked = false;
    // The run's first level has been entered.
    bool levelEntered = false;
    // The chapter was started with the ad-boosted entry (set by the chapter
    // panel before the run begins; cleared when it ends): double coins and
    // item rolls, and the boosted start's skill on a level passed before.
    bool adBoosted = false;
    // The chapter had been cleared before this run began (read when it
    // begins, before the run credits any progress; cleared when it ends):
    // only then does the settlement offer its ad bonus.
    bool chapterPassedBefore = false;
};

struct BattleRun {
    static const BattleRunState& run();
    // The fields under their own names, read-only.
    static const int& chapter_total_account_exp;
    static const int& chapter_total_coin;
    static const std::vector<std::pair<int, int>>& chapter_total_item;
    static const bool& IsWinPass;
    static const bool& IsPassAllLvl;
    static const bool& heroWalked;
    static const bool& levelEntered;
    static const bool& adBoosted;
    static const bool& chapterPassedBefore;

    // The chapter panel's choice of the ad-boosted entry, before Begin.
    static void SetAdBoosted(bool on);
    // The hero took a step: counts once the run's first level was entered.
    static void NoteHeroStep();
    // The settlement's screen went: its experience total is spent.
    static void ClearAccountExp();
    // Tests only: the state to set up a case directly.
    static BattleRunState& StateForTests();

    // What the run has done: a level's drops were credited (offerPerk: a
    // level-up may open the perk choice), and the settlement is due. Test
    // hooks: the game itself calls what follows directly (the level-up, the
    // settlement screen), and only tests listen.
    static Signal<bool> dropsCollected;
    static Signal<> settlementDue;

    // Adds gathered coins and items to the chapter totals.
    static void AddTotals(int coins, const std::vector<int>& items);
    static void AddItemTotal(int id, int n);

    static RunState state();
    // A chapter run starts (the layout is in place and the hero placed).
    static void Begin(bool intro);
    // Ends the current level with outcome t.
    static void OnPassLvl(ExitBattleType t);
    // Leaves the chapter: resets the run, puts the hero away, destroys every
    // unit not on the hero's team, shows the menu, loads the menu scene.
    static void ExitBattle();

    // Called by the level entry once the fight is on.
    static void OnLevelEntered();
    // The hero's final death (his death counter is raised here).
    static void OnHeroDown();
    // Per frame while the layout lives: notices a revived hero.
    static void Poll();
    // Slow motion for 1.2 s of game time, then `then` (dropped when the
    // run has moved on). A second request during one extends nothing: its
    // continuation runs when the running one ends.
    static void SlowMotion(std::function<void()> then);
    static bool slowMotionActive();

    // Back to Idle with nothing pending, totals cleared, time running (tests).
    static void Reset();

    static constexpr float kSettleDelay = 0.5f;
    static constexpr const char* kMenuScene = "uilight";
};

}  // namespace qv
