// Entering a level: spawning from placeholders, the monster count, the boss
// bar, re-entry, the entrance volume, gates and arrows.
#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_triggers.h"
#include "run_fixture.h"

namespace qv::run_test {
namespace {

TEST_F(RunWorld, PlaceholdersSpawnTrimmedAndBadOnesDoNotCount) {
    BuildLayout();
    Enter(1);
    EXPECT_EQ(LvlsConfig::MonsterCount, 2);  // " 1101 " is 1101
    EXPECT_EQ(Monsters().size(), 2u);
    EXPECT_TRUE(LvlsConfig::fireing);
    EXPECT_EQ(Role::LvlProgress->firetimes[1], 1);
    // The last death runs the clear check, which wins the level and moves Role::CurLevel from 1 to
    // 2 without a call from the test.
    KillAll();
    EXPECT_EQ(Role::CurLevel, 2);

    Enter(2);
    EXPECT_EQ(LvlsConfig::MonsterCount, 1);  // "abc" is skipped
    EXPECT_EQ(Monsters().size(), 1u);
    EXPECT_EQ(Role::LvlProgress->firetimes[1], 1);  // only level 1 counts a start
    // Zero means the bar was told to hide; the fixture's starting value of -1 would mean no signal
    // came at all.
    EXPECT_EQ(bossBarShown, 0);
}

TEST_F(RunWorld, ReEntryWhileFightingIsIgnored) {
    BuildLayout();
    Enter(1);
    Actor* first = Monsters().front();
    LvlsConfig::EnterLvl(1);
    LvlsConfig::EnterLvl(2);
    EXPECT_EQ(LvlsConfig::MonsterCount, 2);
    EXPECT_EQ(Monsters().size(), 2u);
    // The same actor in front shows that the monsters were left alone, not cleared and spawned
    // again in equal number.
    EXPECT_EQ(Monsters().front(), first);
    EXPECT_EQ(LvlsConfig::inst->mCurLvl.get(), LvlsConfig::inst->Level(1));
}

TEST_F(RunWorld, ALevelWithoutAnyMonsterStaysUnfought) {
    // Neither name can spawn: "abc" is not a number and 9999 has no row in the monster table.
    BuildLayout({LevelJson(1, {"abc", "9999"}, false)});
    Enter(1);
    EXPECT_EQ(LvlsConfig::MonsterCount, 0);
    EXPECT_FALSE(LvlsConfig::fireing);
    EXPECT_EQ(BattleRun::state(), RunState::Walking);
    // The run is still Walking, so a win is ignored: no level gained and no settlement.
    BattleRun::OnPassLvl(ExitBattleType::win);  // nothing to win
    EXPECT_EQ(Role::CurLevel, 1);
    EXPECT_EQ(settlements, 0);
}

TEST_F(RunWorld, TheBossBarFollowsTheBossHp) {
    BuildLayout();
    Enter(3);
    ASSERT_TRUE(LvlsConfig::inst->bossGO);
    EXPECT_EQ(bossBarShown, 1);
    EXPECT_FLOAT_EQ(bossFill, 1.f);
    Actor* boss = LvlsConfig::inst->bossGO->GetComponent<Actor>();
    // A quarter of hpmax must give a fill of 0.25. No frame runs before the check, so the change
    // of hp itself has to drive the bar.
    boss->mCurAttri.setv(AAttri::hp, boss->mCurAttri.getv(AAttri::hpmax) / 4);
    EXPECT_FLOAT_EQ(bossFill, 0.25f);
}

TEST_F(RunWorld, TheEntranceFiresOnceForTheHeroAndClosesTheGates) {
    BuildLayout();
    GameObject* lvl1 = LvlsConfig::inst->Level(1);
    // The code-built levels have no entrance, so one is added here, and its trigger is called
    // directly instead of moving the hero into the volume.
    GameObject* entrance = engine.Create("entrance", lvl1);
    auto* vol = entrance->AddComponent<Collider>();
    vol->SetTrigger(true);
    auto* trig = entrance->AddComponent<LvlEnterTrigger>();
    GameObject* gate = lvl1->Find("gate");
    GameObject* arrow = lvl1->Find("path_arrow");
    ASSERT_TRUE(gate && arrow);
    EXPECT_FALSE(arrow->activeSelf());  // hidden when the level config starts
    // Opened by hand, since a gate that was already closed could not show that the entrance closes
    // it.
    gate->SetActive(false);

    GameObject* stranger = engine.Create("stranger");
    trig->OnTriggerEnter(*stranger);
    EXPECT_FALSE(LvlsConfig::fireing);

    trig->OnTriggerEnter(*hero->gameObject());
    EXPECT_TRUE(LvlsConfig::fireing);
    EXPECT_TRUE(gate->activeSelf());
    // The volume is switched off once the hero has set it off, so walking back through cannot
    // start the level again.
    EXPECT_FALSE(vol->enabled());

    KillAll();  // the win opens the gate and shows the arrow
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(Role::CurLevel, 2);
}

}  // namespace
}  // namespace qv::run_test
