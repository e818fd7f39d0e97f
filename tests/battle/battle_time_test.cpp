// The time scale is derived from what the battle shows: the pause panel and
// the perk choice stop time, the slow motion slows it, and whichever state
// ends first, the scale is what the remaining ones ask for.
#include "battle/run/battle_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace qv {
namespace {

// Replays short sequences of battle states starting and ending, and compares the engine clock's
// scale with the expected one after every step. Apply turns a step into the matching BattleTime
// call, and a case lists one expected scale per step. The states are held statically and would
// carry over from case to case, so they are reset before each case and once more after the last.
enum class Step { PauseOn, PauseOff, PerkOn, PerkOff, SlowOn, SlowOff };

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<float> scales;  // after each step
};

void Apply(Step s) {
    using H = BattleTime::Hold;
    switch (s) {
        case Step::PauseOn:
            return BattleTime::Set(H::Pause, true);
        case Step::PauseOff:
            return BattleTime::Set(H::Pause, false);
        case Step::PerkOn:
            return BattleTime::Set(H::PerkChoice, true);
        case Step::PerkOff:
            return BattleTime::Set(H::PerkChoice, false);
        case Step::SlowOn:
            return BattleTime::SetSlowMotion(true);
        case Step::SlowOff:
            return BattleTime::SetSlowMotion(false);
    }
}

TEST(BattleTime, TheScaleIsWhatTheRemainingStatesAskFor) {
    const float slow = BattleTime::kSlowScale;
    using S = Step;
    // A state that stops time wins over the slow motion. In the second case the scale goes from
    // slow to 0 when the choice opens, stays 0 when the slow motion ends beneath it, and returns
    // to 1 only when the choice closes.
    const std::vector<Case> cases = {
        {"perk choice during slow motion, choice closes first",
         {S::SlowOn, S::PerkOn, S::PerkOff, S::SlowOff},
         {slow, 0, slow, 1}},
        {"perk choice during slow motion, slow motion ends first",
         {S::SlowOn, S::PerkOn, S::SlowOff, S::PerkOff},
         {slow, 0, 0, 1}},
        {"pause during the perk choice, pause closes first",
         {S::PerkOn, S::PauseOn, S::PauseOff, S::PerkOff},
         {0, 0, 0, 1}},
        {"pause during the perk choice, choice closes first",
         {S::PerkOn, S::PauseOn, S::PerkOff, S::PauseOff},
         {0, 0, 0, 1}},
        {"pause during slow motion, slow motion ends under the pause",
         {S::SlowOn, S::PauseOn, S::SlowOff, S::PauseOff},
         {slow, 0, 0, 1}},
        {"a state ended twice changes nothing", {S::PauseOn, S::PauseOff, S::PauseOff}, {0, 1, 1}},
    };
    Engine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleTime::Reset();
        // The loop uses one index for both lists, so a shorter scales would be read past its end.
        ASSERT_EQ(c.steps.size(), c.scales.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Apply(c.steps[i]);
            // No frame runs between the step and this check, so the new scale must show at once.
            EXPECT_FLOAT_EQ(e.clock().timeScale(), c.scales[i]) << "after step " << i;
        }
    }
    BattleTime::Reset();
    EXPECT_FLOAT_EQ(e.clock().timeScale(), 1.f);
}

}  // namespace
}  // namespace qv
