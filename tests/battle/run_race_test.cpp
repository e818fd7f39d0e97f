// One outcome per level whatever overlaps: deaths, revives, the last kill,
// abandons during slow motion or the revive countdown.
#include "battle/run/battle_time.h"
#include "run_fixture.h"

namespace qv::run_test {
namespace {

TEST_F(RunWorld, ASecondDeathGoesStraightToFall) {
    BuildLayout();
    Enter(1);
    KillHero();
    EXPECT_EQ(BattleRun::state(), RunState::HeroDown);
    EXPECT_EQ(engine.clock().timeScale(), BattleTime::kSlowScale);
    Seconds(3.f);  // 1.2 game seconds at 0.45
    ASSERT_EQ(reviveDialogs, 1);
    pendingRevive(ActDeath::relife_gem);
    Seconds(0.1f);
    EXPECT_EQ(BattleRun::state(), RunState::Fighting);
    EXPECT_FALSE(hero->isDead());

    KillHero();
    Seconds(4.f);
    EXPECT_EQ(reviveDialogs, 1);  // no second offer
    EXPECT_EQ(settlements, 1);
    EXPECT_EQ(collectsPlain, 1);
    EXPECT_FALSE(BattleRun::IsWinPass);
    EXPECT_EQ(Role::LvlProgress->failtimes[1], 2);
    EXPECT_EQ(BattleRun::state(), RunState::Settlement);
}

TEST_F(RunWorld, AnAbandonDuringSlowMotionLeavesOnceWithNoSettlement) {
    BuildLayout();
    Enter(3);
    KillAll();  // last level: slow motion, then the settlement
    ASSERT_TRUE(BattleRun::slowMotionActive());
    BattleRun::OnPassLvl(ExitBattleType::breaked);
    BattleRun::OnPassLvl(ExitBattleType::breaked);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(engine.clock().timeScale(), 1.f);
    Seconds(5.f);
    EXPECT_EQ(settlements, 0);
    EXPECT_EQ(menus, 1);
}

TEST_F(RunWorld, AnAbandonDuringTheReviveCountdownIgnoresTheLateAnswer) {
    BuildLayout();
    Enter(1);
    KillHero();
    Seconds(3.f);
    ASSERT_EQ(reviveDialogs, 1);
    BattleRun::OnPassLvl(ExitBattleType::breaked);
    pendingRevive(ActDeath::relife_no);  // the countdown runs out afterwards
    Seconds(2.f);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(settlements, 0);
    EXPECT_EQ(BattleRun::state(), RunState::Idle);
}

struct OverlapCase {
    const char* name;
    int level;
    int reviveAnswer;  // the answer to the dialog after the last kill
    int settlements;
    bool winPass;
    int curLevel;
};
class Overlaps : public RunWorld, public ::testing::WithParamInterface<OverlapCase> {};

// The hero falls, and a shot already in flight kills the last monster during
// his slow motion: the clear waits for his revive (then counts) or his fall
// (then only the fall counts).
TEST_P(Overlaps, TheLastKillWhileTheHeroIsDownEndsInOneOutcome) {
    const OverlapCase& c = GetParam();
    BuildLayout();
    Enter(c.level);
    KillHero();
    KillAll();
    EXPECT_EQ(Role::CurLevel, c.level);  // nothing decided yet
    Seconds(3.f);
    ASSERT_EQ(reviveDialogs, 1);
    pendingRevive(c.reviveAnswer);
    Seconds(4.f);
    EXPECT_EQ(settlements, c.settlements);
    EXPECT_EQ(BattleRun::IsWinPass, c.winPass);
    EXPECT_EQ(Role::CurLevel, c.curLevel);
    EXPECT_EQ(engine.clock().timeScale(), 1.f);
}

const OverlapCase kOverlaps[] = {
    {"RevivedMidChapterWalksOn", 1, ActDeath::relife_ad, 0, true, 2},
    {"RevivedOnTheLastLevelWins", 3, ActDeath::relife_gem, 1, true, 3},
    {"DeclinedFalls", 1, ActDeath::relife_no, 1, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Run, Overlaps, ::testing::ValuesIn(kOverlaps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RunWorld, ADeathAfterTheLastClearChangesNothing) {
    BuildLayout();
    Enter(3);
    KillAll();
    KillHero();  // e.g. a burn ticking on after the clear
    Seconds(4.f);
    EXPECT_EQ(reviveDialogs, 0);
    EXPECT_EQ(settlements, 1);
    EXPECT_TRUE(BattleRun::IsWinPass);
}

}  // namespace
}  // namespace qv::run_test
