// Level outcomes: what win, fall and breaked credit and unlock, with and
// without the monthly card's experience bonus.
#include "run_fixture.h"
#include "shell/main.h"
#include "support/bare_main.h"
#include "support/error_log.h"

namespace qv::run_test {
namespace {

struct OutcomeCase {
    const char* name;
    int chapter, level;  // level entered (3 is the last)
    ExitBattleType outcome;
    bool card;
    int aexp;              // account experience granted
    int curLevelAfter;     // Role::CurLevel once the outcome is done (after ExitBattle: 1)
    int eThis, eNext, h1;  // progress after the outcome
    int collectOffer, collectPlain, settlements, menus;
    RunState after;  // state 4 s later
};

class Outcomes : public RunWorld, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, CreditAndUnlockAsTheOutcomeSays) {
    const OutcomeCase& c = GetParam();
    monthCard = c.card;
    Role::SetCurChapter(c.chapter);
    Role::LvlProgress->e[c.chapter] = uint8_t(c.level);
    Role::LvlProgress->e[1] = std::max<uint8_t>(Role::LvlProgress->e[1], 1);
    BuildLayout();
    Enter(c.level);
    ASSERT_TRUE(LvlsConfig::fireing);
    ASSERT_EQ(BattleRun::state(), RunState::Fighting);
    const int before = AccountExp();
    const int clearsBefore = clears;

    BattleRun::OnPassLvl(c.outcome);
    EXPECT_FALSE(LvlsConfig::fireing);
    Seconds(4.f);

    EXPECT_EQ(AccountExp() - before, c.aexp);
    EXPECT_EQ(Role::CurLevel, c.curLevelAfter);
    EXPECT_EQ(Role::LvlProgress->e[c.chapter], c.eThis);
    EXPECT_EQ(Role::LvlProgress->e[c.chapter + 1], c.eNext);
    EXPECT_EQ(Role::LvlProgress->h[1], c.h1);
    EXPECT_EQ(collectsOffer, c.collectOffer);
    EXPECT_EQ(collectsPlain, c.collectPlain);
    EXPECT_EQ(settlements, c.settlements);
    EXPECT_EQ(menus, c.menus);
    EXPECT_EQ(BattleRun::state(), c.after);
    if (c.outcome == ExitBattleType::breaked) {
        EXPECT_GT(clears, clearsBefore);  // pending drops discarded
        EXPECT_TRUE(Actor::teams[Actor::team_monster].empty());
    } else {
        EXPECT_EQ(BattleRun::chapter_total_account_exp, c.aexp);
    }
    EXPECT_EQ(engine.clock().timeScale(), 1.f);
}

// aexp is 3 (chapter 1) and 4 (chapter 2, the last normal one); the card
// multiplies by 1.5, truncated: 4 and 6.
const OutcomeCase kCases[] = {
    {"WinMidChapter", 1, 1, ExitBattleType::win, false, 3, 2, 2, 0, 0, 1, 0, 0, 0,
     RunState::Walking},
    {"WinMidChapterCard", 1, 1, ExitBattleType::win, true, 4, 2, 2, 0, 0, 1, 0, 0, 0,
     RunState::Walking},
    {"WinLastLevel", 1, 3, ExitBattleType::win, false, 3, 3, 3, 1, 0, 0, 1, 1, 0,
     RunState::Settlement},
    {"WinLastLevelCard", 1, 3, ExitBattleType::win, true, 4, 3, 3, 1, 0, 0, 1, 1, 0,
     RunState::Settlement},
    {"WinLastChapterUnlocksHard", 2, 3, ExitBattleType::win, false, 4, 3, 3, 1, 1, 0, 1, 1, 0,
     RunState::Settlement},
    {"WinLastChapterCard", 2, 3, ExitBattleType::win, true, 6, 3, 3, 1, 1, 0, 1, 1, 0,
     RunState::Settlement},
    {"FallCreditsAexpAndDrops", 1, 2, ExitBattleType::fall, false, 3, 2, 2, 0, 0, 0, 1, 1, 0,
     RunState::Settlement},
    {"FallCard", 1, 2, ExitBattleType::fall, true, 4, 2, 2, 0, 0, 0, 1, 1, 0, RunState::Settlement},
    {"BreakedCreditsNothing", 1, 2, ExitBattleType::breaked, false, 0, 1, 2, 0, 0, 0, 0, 0, 1,
     RunState::Idle},
    {"BreakedCard", 1, 2, ExitBattleType::breaked, true, 0, 1, 2, 0, 0, 0, 0, 0, 1, RunState::Idle},
};
INSTANTIATE_TEST_SUITE_P(Run, Outcomes, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RunWorld, AFallBringsTheChaptersFallCoinsAndAClearDoesNot) {
    // "fcoin" is paid by a fall only, on top of the drops, and shows in the
    // settlement's coin total; an empty cell pays nothing and a bad one is
    // reported and pays nothing.
    struct Case {
        const char* cell;
        ExitBattleType outcome;
        int level, paid;
        bool logged;
    };
    const Case cases[] = {
        {"250", ExitBattleType::fall, 1, 250, false}, {"250", ExitBattleType::win, 3, 0, false},
        {"", ExitBattleType::fall, 1, 0, false},      {"-5", ExitBattleType::fall, 1, 0, true},
        {"ten", ExitBattleType::fall, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + (c.outcome == ExitBattleType::fall ? " fall" : " win"));
        qv::test_support::ErrorLog logged;
        ChapterSD::table = MakeTable({{1, {{"aexp", "3"}, {"lvls", "3"}, {"fcoin", c.cell}}}});
        Role::ssd->SetCurCoin(1000);
        BuildLayout();
        Enter(c.level);
        BattleRun::OnPassLvl(c.outcome);
        Seconds(4.f);
        EXPECT_EQ(Role::ssd->mCurCoin, 1000 + c.paid);
        EXPECT_EQ(BattleRun::chapter_total_coin, c.paid);
        EXPECT_EQ(logged.Has("bad fcoin"), c.logged);
        BattleRun::ExitBattle();
    }
}

TEST_F(RunWorld, HardOneUnlocksOnceAndKeepsItsProgress) {
    Role::SetCurChapter(2);
    Role::LvlProgress->h[1] = 5;  // hard chapter 1 already played
    BuildLayout();
    Enter(3);
    BattleRun::OnPassLvl(ExitBattleType::win);
    EXPECT_EQ(Role::LvlProgress->h[1], 5);
}

TEST_F(RunWorld, TheSettlementCloseLeavesOnceAndResetsTheRun) {
    BuildLayout();
    Enter(3);
    BattleRun::AddTotals(7, {901, 902, 901});
    BattleRun::OnPassLvl(ExitBattleType::win);
    Seconds(4.f);
    ASSERT_EQ(settlements, 1);
    EXPECT_EQ(BattleRun::chapter_total_coin, 7);
    EXPECT_EQ(BattleRun::chapter_total_item,
              (std::vector<std::pair<int, int>>{{901, 2}, {902, 1}}));
    BattleRun::ExitBattle();
    BattleRun::ExitBattle();  // a second close does nothing
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Role::CurLevel, 1);
    EXPECT_EQ(BattleRun::chapter_total_coin, 0);
    EXPECT_TRUE(BattleRun::chapter_total_item.empty());
    EXPECT_EQ(BattleRun::state(), RunState::Idle);
    EXPECT_EQ(dynamic_cast<ActIdle*>(hero->curAction.get()), hero->GetComponent<ActIdle>());
}

TEST_F(RunWorld, LeavingTheRunPutsTheHeroAway) {
    // Given up or closed from the settlement, the run leaves no hero
    // standing where the room was: he is hidden as at start-up (the chapter
    // start shows him again), and kept.
    for (ExitBattleType how : {ExitBattleType::breaked, ExitBattleType::fall}) {
        SCOPED_TRACE(how == ExitBattleType::breaked ? "give up" : "settlement closed");
        hero->gameObject()->SetActive(true);
        BuildLayout();
        Enter(1);
        BattleRun::OnPassLvl(how);
        if (how == ExitBattleType::fall) BattleRun::ExitBattle();  // the settlement's close
        ASSERT_EQ(BattleRun::state(), RunState::Idle);
        EXPECT_FALSE(hero->gameObject()->activeSelf());
        EXPECT_FALSE(hero->gameObject()->destroyed());
        EXPECT_EQ(Actor::Hero(), hero);
    }
}

}  // namespace
}  // namespace qv::run_test

namespace qv::run_test {
namespace {

TEST_F(RunWorld, LeavingTheRunHidesEveryBattleMarker) {
    // The launcher's markers, as the fight left them: the target marker,
    // the fast-move disc and the boss warning all showing.
    Main* main = test_support::StartMainWithoutTables(engine);
    auto marker = [&](const char* name) {
        GameObject* g = engine.Create(name, main->gameObject());
        g->SetActive(true);
        return Ref<GameObject>(g);
    };
    main->AtkTargetEff = marker("AtkTargetEff");
    main->fastMoveEff = marker("FastMove");
    main->bossYJTX = marker("BossWarning");
    engine.Frame(0.02f);  // Main starts (without tables its start-up fails)
    errors.clear();
    for (ExitBattleType how : {ExitBattleType::breaked, ExitBattleType::fall}) {
        SCOPED_TRACE(how == ExitBattleType::breaked ? "give up" : "settlement closed");
        BuildLayout();
        Enter(1);
        for (auto* r : {&main->AtkTargetEff, &main->fastMoveEff, &main->bossYJTX})
            (*r)->SetActive(true);
        BattleRun::OnPassLvl(how);
        if (how == ExitBattleType::fall) BattleRun::ExitBattle();  // the settlement's close
        EXPECT_FALSE(main->AtkTargetEff->activeSelf());
        EXPECT_FALSE(main->fastMoveEff->activeSelf());
        EXPECT_FALSE(main->bossYJTX->activeSelf());
        engine.DestroyImmediate(layout);
    }
}

}  // namespace
}  // namespace qv::run_test
