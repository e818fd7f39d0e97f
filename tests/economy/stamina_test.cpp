// Stamina: the catch-up on game time, the 1-second tick on the main menu,
// the return from the background, the purchases and the settings row.
#include <gtest/gtest.h>

#include "economy/stamina/tili_add_timer.h"
#include "economy/stamina/ui_buy_tili.h"
#include "progression/menu/main_view.h"
#include "shell/tables/table_error.h"
#include "support/menu_world.h"
#include "ui/notices/menu_links.h"

namespace qv {
namespace {

using test_support::Cells;
using test_support::MakeTable;

class Stamina : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        UIBuyTiLi::Load(test_support::TBoxesTable());
        timer = engine.Create("timer")->AddComponent<TiliAddTimer>();
        engine.Frame(kDt);
    }
    void TearDown() override {
        UIBuyTiLi::sdata.reset();
        MenuWorld::TearDown();
    }
    // A main menu with only its countdown label.
    MainView* Menu(bool shown) {
        GameObject* root = engine.Create("MainView", canvas);
        MainView* m = root->AddComponent<MainView>();
        GameObject* cd = engine.Create("getTiLiCD", root);
        cd->AddComponent<Text>();
        m->getTiLiCD = cd;
        root->SetActive(shown);
        engine.Frame(kDt);
        return m;
    }
    static std::string Label(MainView* m) { return m->getTiLiCD->GetComponent<Text>()->text; }
    struct Cap : StaminaCap {
        int32_t TiliMax() override { return int32_t(UIBuyTiLi::TiliMax()); }
    } cap;
    ScopedSeam<StaminaCap> capProvided{&cap};
    struct OnMenu : MenuLinks {
        bool MainMenuVisible() override { return true; }
        void OpenBuyDiamonds() override {}
    } onMenu;
    TiliAddTimer* timer = nullptr;
};

TEST_F(Stamina, CatchUpGrantsWholeIntervalsAndKeepsThePartRun) {
    struct Case {
        int tili;
        int64_t elapsed;  // seconds since the last grant; -1 for "never granted"
        int interval;
        int wantTili;
        int64_t wantRun;  // seconds of the next interval already run afterwards
    } cases[] = {
        {20, -1, 300, 20, 0},      // first check: store the time, grant nothing
        {20, 1000, 300, 23, 100},  // 3 points; the 100 s left over count
        {20, 1439, 720, 21, 719},  // one point, one second short of the next
        {20, 299, 300, 20, 299},   // not a whole interval yet
        {20, 300, 300, 21, 0},     // exactly one
        {28, 3000, 300, 30, 0},    // stops at the cap
        {80, 300, 300, 30, 0},     // a stock above the cap comes down to it
        {20, -50, 300, 20, -50},   // clock set back: nothing
        {0, 720 * 30, 720, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tili << " after " << c.elapsed << " s");
        ssd().mTili = c.tili;
        const uint32_t now = Now();
        const uint32_t pre = c.elapsed == -1 ? 0 : uint32_t(int64_t(now) - c.elapsed);
        ssd().mTiliGetPreTime = pre;
        timer->TiliAddInterval = c.interval;
        timer->TryAddTiLi();
        EXPECT_EQ(ssd().mTili, c.wantTili);
        EXPECT_EQ(int64_t(ssd().mTiliGetPreTime), int64_t(now) - c.wantRun);
    }
}

TEST_F(Stamina, StartUpCatchesUpThenTheTickGrantsOnlyOnTheMenu) {
    MainView* menu = Menu(false);
    ssd().mTili = 20;
    ssd().mTiliGetPreTime = Now() - 1000;  // closed for 1000 s with the shipped 720 s
    TiliAddTimer::Init();
    EXPECT_EQ(timer->TiliAddInterval, 720);
    EXPECT_EQ(timer->TiliDeductPerBattle, 5);
    EXPECT_EQ(ssd().mTili, 21);
    EXPECT_EQ(ssd().mTiliGetPreTime, Now() - 280) << "the 280 s run of the next point are kept";

    // In a battle (menu hidden) the tick grants nothing however long it is.
    Wall(720 * 3);
    Run(2.1f);
    EXPECT_EQ(ssd().mTili, 21);
    // The first tick on the menu grants everything earned meanwhile at once.
    menu->gameObject()->SetActive(true);
    Run(1.1f);
    EXPECT_EQ(ssd().mTili, 24);
    EXPECT_TRUE(menu->getTiLiCD->activeSelf());
    Wall(100);
    Run(1.0f);
    EXPECT_EQ(Label(menu), "05:40");  // 720 - 280 - 100 s to the next point

    // At the cap the label goes.
    ssd().SetTili(30);
    Run(1.1f);
    EXPECT_FALSE(menu->getTiLiCD->activeSelf());
}

TEST_F(Stamina, ReturningFromTheBackgroundCatchesUp) {
    ssd().mTili = 10;
    ssd().mTiliGetPreTime = Now();
    timer->OnApplicationPause(false);  // before Init: nothing
    TiliAddTimer::Init();
    Wall(720 * 2 + 5);
    timer->OnApplicationPause(true);
    EXPECT_EQ(ssd().mTili, 10);
    timer->OnApplicationPause(false);
    EXPECT_EQ(ssd().mTili, 12);
}

TEST_F(Stamina, BuyingWithTooFewDiamondsChangesNothing) {
    ssd().mDiamond = 39;  // the price is 40
    ssd().mTili = 7;
    EXPECT_FALSE(UIBuyTiLi::BuyWithDiamonds());
    EXPECT_EQ(Tip(), "No diamonds");
    EXPECT_EQ(ssd().mDiamond, 39);
    EXPECT_EQ(ssd().mTili, 7);
    // On the main menu the same shortage opens the buy-diamonds prompt.
    ClearTip();
    ScopedSeam<MenuLinks> onTheMenu(&onMenu);
    EXPECT_FALSE(UIBuyTiLi::BuyWithDiamonds());
    EXPECT_EQ(Tip(), "");
    EXPECT_TRUE(UIMsgBox::inst->buyDiamondChkBox->activeInHierarchy());
}

TEST_F(Stamina, BuyingGoesPastTheCapAndRestartsTheIntervalThere) {
    ssd().mDiamond = 100;
    ssd().mTili = 25;
    ssd().mTiliGetPreTime = Now() - 500;
    EXPECT_TRUE(UIBuyTiLi::BuyWithDiamonds());
    EXPECT_EQ(ssd().mDiamond, 60);
    EXPECT_EQ(ssd().mTili, 45);  // above the cap of 30
    EXPECT_EQ(ssd().mTiliGetPreTime, Now());
    EXPECT_EQ(Message(), "Got 20 stamina");
    // Below the cap after buying: the running interval is kept.
    ssd().mTili = 2;
    ssd().mTiliGetPreTime = Now() - 500;
    EXPECT_TRUE(UIBuyTiLi::BuyWithDiamonds());
    EXPECT_EQ(ssd().mTili, 22);
    EXPECT_EQ(ssd().mTiliGetPreTime, Now() - 500);
}

TEST_F(Stamina, SettingsRowIsCheckedAtLoad) {
    auto row = [](const char* a4, const char* a5) {
        return MakeTable(
            {{100,
              {{"a1", "20"}, {"a2", "40"}, {"a3", "10"}, {"a4", a4}, {"a5", a5}, {"a6", "5"}}}});
    };
    for (const char* bad : {"0", "-720", "x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(UIBuyTiLi::Load(row("30", bad)), TableError);
    }
    EXPECT_THROW(UIBuyTiLi::Load(row("0", "720")), TableError);
    // The settings from before a refused load stay.
    EXPECT_EQ(UIBuyTiLi::TiliMax(), 30);
    UIBuyTiLi::Load(row("50", "60"));
    EXPECT_EQ(UIBuyTiLi::TiliMax(), 50);
    // No row: no settings, a cap of 1, and no timer.
    UIBuyTiLi::Load(SdTable());
    EXPECT_EQ(UIBuyTiLi::TiliMax(), 1);
    TiliAddTimer::Init();
    EXPECT_FALSE(timer->binit);
}

}  // namespace
}  // namespace qv
