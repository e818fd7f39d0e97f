// The settlement's item list and ad bonus, and the pause panel's abandon.
#include "battle/perks/ad_offer_look.h"
#include "battle/settle/settle_list.h"
#include "hud_fixture.h"
#include "services/analytics/data_report.h"
#include "shell/tables/csv_reader.h"
#include "shell/text/ctt.h"
#include "support/fake_menu_and_store.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/ui_error_tip.h"

namespace qv::hud_test {
namespace {

// Turns a finished run's totals into the settlement's reward list and ad bonus, then drives the
// real screen to see what it shows and pays. The two table tests call settle::BuildList and
// settle::AdBonus with plain numbers. The SettleScreen tests write the shared BattleRun totals,
// open the screen with DelayShowJieShuan, and read back widgets, wallet and run state. Order
// matters: whether the bonus is offered depends on progress as it stood at BattleRun::Begin, so a
// test that needs the offer calls PassChapterOne before Begin. Ad answers are scripted through
// test_support::Ads().
TEST(SettleList, ItemsInOrderThenCoinsWithinTheImages) {
    struct Case {
        settle::ItemCounts items;
        int coins;
        size_t images;
        std::vector<std::string> slots;  // "id:badge" or "c:badge"
        std::string levelitemNum;
    } cases[] = {
        {{{101, 2}, {102, 1}}, 55, 8, {"101:X2", "102:", "c:X55"}, "101,2;"},
        {{{102, 1}, {101, 2}}, 0, 8, {"102:", "101:X2"}, "101,2;"},
        {{{101, 2}, {102, 3}}, 55, 2, {"101:X2", "102:X3"}, "101,2;102,3;"},  // no room for coins
        {{{101, 2}, {102, 3}, {103, 4}}, 9, 1, {"101:X2"}, "101,2;"},  // later items unlisted
        {{{101, 0}, {104, -3}}, 1, 8, {"c:X1"}, ""},                   // nothing gathered
        {{}, 0, 8, {}, ""},
    };
    for (const Case& c : cases) {
        // Items take image slots in the order given, counts of zero or below are dropped, and
        // coins come last if an image is left. With 101 x2, 102 x1, 55 coins and 8 images, three
        // slots result.
        const settle::List l = settle::BuildList(c.items, c.coins, c.images);
        std::vector<std::string> got;
        // An item held once has no badge, while coins carry one even for a single coin ("c:X1").
        for (const auto& s : l.slots)
            got.push_back((s.coin ? std::string("c") : std::to_string(s.id)) + ":" +
                          (s.badge ? s.badgeText : ""));
        EXPECT_EQ(got, c.slots);
        // The report string takes only items that got a slot and number more than one: 102 x1 is
        // left out in the first case, and 102 x3 and 103 x4 in the fourth, where a single image is
        // filled by 101.
        EXPECT_EQ(l.levelitemNum, c.levelitemNum);
    }
}

TEST(SettleList, TheAdBonusIsATenthWithAtLeastOneOfEachGain) {
    struct Case {
        int exp, coins;
        settle::ItemCounts items;
        int expBonus;
        std::vector<std::string> rewards;  // "t:id:c"
    } cases[] = {
        {0, 55, {}, 0, {"c:0:5"}},
        {0, 3, {}, 0, {"c:0:1"}},
        {37, 0, {{101, 2}, {102, 25}}, 3, {"m:101:1", "m:102:2"}},
        {9, 0, {}, 0, {}},  // experience rounds down to nothing
        {0, 0, {}, 0, {}},
        {2147483647, 2147483647, {}, 214748364, {"c:0:214748364"}},
    };
    for (const Case& c : cases) {
        // Coins and items are divided by ten and raised to 1 if anything was gained: 55 coins give
        // 5, 3 give 1, 25 of an item give 2. Experience has no such minimum, so 37 gives 3 and 9
        // gives 0. A gain of zero adds no reward entry.
        const settle::Bonus b = settle::AdBonus(c.exp, c.coins, c.items);
        EXPECT_EQ(b.accountExp, c.expBonus);
        std::vector<std::string> got;
        for (const auto& r : b.rewards)
            got.push_back(r.t + ":" + std::to_string(r.id) + ":" + std::to_string(r.c));
        EXPECT_EQ(got, c.rewards);
    }
    // The true sum, 2147484000, does not fit an int, so it stops at the int maximum instead of
    // wrapping negative.
    EXPECT_EQ(settle::SatAdd(2147483000, 1000), 2147483647);
}

// Fixture for the screen tests: adds text and chapter tables, a fake menu that counts returns, and
// an ad that answers at once. Tests replace the ad hooks where timing or verdict matters.
class SettleScreen : public HudWorld {
  protected:
    UIJieShuan* js = nullptr;
    test_support::FakeMenuAndStore store;
    int& menus = store.menus;
    // Chapter 1 cleared before: chapter 2 is the one that can be fought.
    void PassChapterOne() {
        Role::LvlProgress->e[1] = 1;
        // This entry is what makes chapter 1 count as passed; with only e[1] set, it is entered
        // but not cleared.
        Role::LvlProgress->e[2] = 1;
    }
    void SetUp() override {
        HudWorld::SetUp();
        js = UIJieShuan::inst;
        // Text 30 becomes "Chapter 1" once the chapter number replaces the ampersand, and 89 is
        // the name a tap on the coin slot shows.
        ctt::Load(
            CSVReader::ExplainString("id,desc\nint,string\ncode texts\n30,Chapter &\n89,Coins\n"));
        ChapterSD::table.Set(1, [] {
            SdRecord r;
            r.Set("lvls", "10");
            return r;
        }());
        // The callback runs inside the click, so a test can check the result on the next line.
        test_support::Ads().look = [](std::function<void()> cb, int) { cb(); };
    }
    void TearDown() override {
        // The text table is static and would otherwise carry over into later tests.
        ctt::table = SdTable();
        HudWorld::TearDown();
    }
    void Totals(int coins, std::initializer_list<std::pair<int, int>> items, int exp = 0) {
        BattleRunState& run = BattleRun::StateForTests();
        run.chapter_total_coin = coins;
        run.chapter_total_account_exp = exp;
        // Cleared first, so a call replaces the run's items instead of adding to them.
        run.chapter_total_item.clear();
        for (auto [id, n] : items) BattleRun::AddItemTotal(id, n);
    }
    GameObject* Img(size_t i) { return js->images[i].get(); }
    // The badge is the image's first child. A hidden one reads as "", whatever text it still
    // holds.
    std::string Badge(size_t i) {
        GameObject* b = Img(i)->children().front();
        return b->activeSelf() ? b->GetComponent<Text>()->text : "";
    }
};

TEST_F(SettleScreen, AFallListsTheGainsTheLevelReachedAndTheFailPicture) {
    Totals(55, {{101, 2}, {102, 1}});
    BattleRun::StateForTests().IsWinPass = false;
    Role::SetCurLevel(3);
    struct Icons : ItemIcons {
        void DrawEquip(GameObject*, int) override {}
        void DrawMaterial(GameObject*, int) override {}
        std::string MaterialIcon(int id) override { return "icon/" + std::to_string(id); }
        std::string MaterialName(int id) override { return "stone " + std::to_string(id); }
    } icons;
    // Declared after icons, so the seam is released before the object it points to is destroyed.
    ScopedSeam<ItemIcons> iconsProvided(&icons);
    const auto& sent = DataReport::jd;
    UIJieShuan::DelayShowJieShuan();
    ASSERT_TRUE(UIJieShuan::IsShown());
    EXPECT_EQ(TextOf(js->lvl), "3/10");
    EXPECT_EQ(TextOf(js->chapter), "Chapter 1");
    EXPECT_TRUE(Shown(js->fail));
    EXPECT_FALSE(Shown(js->win));
    // An assert, because images 0 to 3 are indexed below and a shorter list would be read past its
    // end.
    ASSERT_GE(js->images.size(), 4u);
    EXPECT_EQ(Img(0)->GetComponent<Image>()->sprite, "icon/101");
    EXPECT_EQ(Badge(0), "X2");
    EXPECT_EQ(Img(1)->GetComponent<Image>()->sprite, "icon/102");
    EXPECT_EQ(Badge(1), "");
    EXPECT_EQ(Img(2)->GetComponent<Image>()->sprite, js->CoinSprite);
    EXPECT_EQ(Badge(2), "X55");
    // Two items and the coins fill three slots; the leftover image must be hidden.
    EXPECT_FALSE(Img(3)->activeSelf());
    // A tap on a reward names it.
    std::vector<std::string> tips;
    Connection named = UIErrorTip::shown.Scoped([&](const std::string& t) { tips.push_back(t); });
    for (size_t i = 0; i < 3; ++i) Click(Img(i));
    EXPECT_EQ(tips, (std::vector<std::string>{"stone 101", "stone 102", "Coins"}));
    EXPECT_EQ(sent.levelitemNum, "101,2;");
    EXPECT_EQ(sent.levelcoin, 55);
    EXPECT_FALSE(Shown(js->adClose));  // the chapter was never passed
}

TEST_F(SettleScreen, TheAdBonusGivesATenthOnceAndOnlyWhenWatched) {
    PassChapterOne();
    BattleRun::Begin(false);
    // A tenth of these totals is 5 coins and 3 experience; two of item 901 round down to 0 and are
    // raised to 1.
    Totals(55, {{901, 2}}, 37);
    Role::ssd->mCurCoin = 100;
    Role::ssd->mAccountExp = 0;
    int verdict = 1;
    // Captures verdict by reference, so the same hook can answer "skipped" (1) on the first click
    // and "watched" (0) on the second.
    test_support::Ads().chkResult = [&] { return verdict; };
    UIJieShuan::DelayShowJieShuan();
    ASSERT_TRUE(Shown(js->adClose));

    Click(js->adClose);  // skipped: the offer comes back, nothing given
    EXPECT_TRUE(Shown(js->adClose));
    EXPECT_EQ(Role::ssd->mCurCoin, 100);

    verdict = 0;
    Click(js->adClose);
    EXPECT_FALSE(Shown(js->adClose));
    EXPECT_EQ(Role::ssd->mCurCoin, 105);
    EXPECT_EQ(Role::ssd->mAccountExp, 3);
    EXPECT_EQ(Role::bag->GetMatNum(901), 1);

    // Called directly because the button is hidden by now: the refusal has to come from the
    // handler itself.
    js->OnAdBonus();  // a second grant through any path is refused
    EXPECT_EQ(Role::ssd->mCurCoin, 105);
    EXPECT_EQ(Role::bag->GetMatNum(901), 1);
}

TEST_F(SettleScreen, CloseEndsTheRunOnceAndALateAdGivesNothing) {
    Layout();
    PassChapterOne();
    BattleRun::Begin(false);
    std::function<void()> pending;
    // Keeps the callback instead of running it, so the ad is still open when the screen is closed.
    test_support::Ads().look = [&](std::function<void()> cb, int) { pending = std::move(cb); };
    // The late ad counts as watched and would pay 5 coins, so only the closed screen can explain
    // an unchanged wallet.
    test_support::Ads().chkResult = [] { return 0; };
    Totals(50, {});
    Role::ssd->mCurCoin = 0;
    UIJieShuan::DelayShowJieShuan();
    Click(js->adClose);
    Click(js->btnClose);
    EXPECT_FALSE(UIJieShuan::IsShown());
    EXPECT_EQ(BattleRun::state(), RunState::Idle);
    EXPECT_EQ(menus, 1);
    pending();  // the ad reports back after the screen closed
    EXPECT_EQ(Role::ssd->mCurCoin, 0);
}

TEST_F(SettleScreen, TheAdBonusFollowsWhetherTheChapterWasClearedBeforeTheRun) {
    // A first clear credits the chapter during the run; the bonus is still
    // not offered. A chapter cleared before is offered it after a fall too.
    struct Case {
        const char* name;
        bool passedBefore;
        bool clearedNow;
        bool offered;
    } cases[] = {
        {"first clear", false, true, false},
        {"clear again", true, true, true},
        {"fall in a chapter cleared before", true, false, true},
        {"fall in a new chapter", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh progress for each case; a clear from an earlier row would otherwise make the next
        // chapter look passed.
        Role::StateForTests().LvlProgress = std::make_unique<Role::lvlprg_pd>();
        Role::LvlProgress->e[1] = 1;
        if (c.passedBefore) PassChapterOne();
        BattleRun::Begin(false);
        // Must follow Begin, so that the clear happens during the run and not before it.
        if (c.clearedNow) Role::LvlProgress->OnChapterCleared(0, 1, false);
        // Both "first clear" and "clear again" read as passed here, yet only the second is offered
        // the bonus: current progress alone cannot decide it.
        ASSERT_EQ(Role::GetChapterStat(1, 0) == Role::ELvlStat::passed,
                  c.passedBefore || c.clearedNow);
        UIJieShuan::DelayShowJieShuan();
        EXPECT_EQ(Shown(js->adClose), c.offered);
        js->gameObject()->SetActive(false);
        BattleRun::Reset();
    }
}

TEST_F(SettleScreen, WithoutAnAdServiceTheBonusIsGreyedAndAPressOnlyTellsWhy) {
    GameObject* tip = engine.Instantiate("UI/UIErrorTip", canvas);
    ASSERT_NE(tip, nullptr);
    std::vector<int> tips;
    Connection tipsSeen = UIErrorTip::shownCode.Scoped([&](int c) { tips.push_back(c); });
    test_support::Ads().service = false;
    int looks = 0;
    test_support::Ads().look = [&](std::function<void()> cb, int) {
        ++looks;
        cb();
    };
    // A video, if asked for, would count as watched and pay, so the empty wallet below shows that
    // the press stopped earlier.
    test_support::Ads().chkResult = [] { return 0; };
    PassChapterOne();
    BattleRun::Begin(false);
    Totals(55, {});
    Role::ssd->mCurCoin = 0;
    UIJieShuan::DelayShowJieShuan();
    ASSERT_TRUE(Shown(js->adClose));
    auto* look = js->adClose->GetComponent<AdOfferLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->greyed());
    const Color drawn = js->adClose->GetComponent<Image>()->color;
    EXPECT_NEAR(drawn.r, drawn.g, 1e-4);  // grey, not its own orange
    Tap(js->adClose);
    EXPECT_EQ(tips, std::vector<int>{79});
    EXPECT_EQ(looks, 0) << "no video is asked for";
    EXPECT_TRUE(Shown(js->adClose)) << "the offer stays";
    EXPECT_EQ(Role::ssd->mCurCoin, 0);

    // Once a service exists the button has its own colours and pays.
    js->gameObject()->SetActive(false);
    // The switch is made while the screen is hidden; showing it again brings the button's look up
    // to date.
    test_support::Ads().service = true;
    UIJieShuan::DelayShowJieShuan();
    EXPECT_FALSE(look->greyed());
    EXPECT_GT(js->adClose->GetComponent<Image>()->color.r,
              js->adClose->GetComponent<Image>()->color.b + 0.3f);
    Tap(js->adClose);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(Role::ssd->mCurCoin, 5);
}

TEST_F(SettleScreen, EscapeOnTheSettlementOpensNoPauseBehindIt) {
    Layout();
    BattleRun::Begin(false);
    // Set by hand, since no level is entered here. The last part of the test pauses with the same
    // flag, so the earlier refusals are due to the settlement on top.
    LvlsConfig::StateForTests().fireing = true;
    UIJieShuan::DelayShowJieShuan();
    ASSERT_TRUE(UIJieShuan::IsShown());
    // The battle screen is still active underneath, so being hidden is not what keeps Escape from
    // pausing.
    ASSERT_TRUE(Shown(Ref<GameObject>(view->gameObject())));
    PressKey(Key::Escape);
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
    // Nor the pause button's own path while the settlement covers it.
    view->OpenPause();
    EXPECT_FALSE(UIPause::IsShown());
    // With the battle screen on top again, Escape pauses and resumes.
    js->gameObject()->SetActive(false);
    PressKey(Key::Escape);
    EXPECT_TRUE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
    PressKey(Key::Escape);
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(SettleScreen, AbandoningFromThePauseEndsTheRunWithoutSettlement) {
    Layout();
    BattleRun::Begin(false);
    // Non-zero totals, so a payout on abandoning would show in the wallet.
    Totals(40, {{901, 3}});
    Role::ssd->mCurCoin = 0;
    int settlements = 0;
    Connection counting = BattleRun::settlementDue.Scoped([&] { ++settlements; });
    Click(view->pause);
    ASSERT_TRUE(UIPause::IsShown());
    UIPause::inst->OnAbandonConfirm();
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
    EXPECT_EQ(BattleRun::state(), RunState::Idle);
    // Gives a delayed settlement time to appear before the count is checked. Time already runs at
    // normal scale here, as checked above.
    Seconds(3);
    EXPECT_EQ(settlements, 0);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Role::ssd->mCurCoin, 0);
}

}  // namespace
}  // namespace qv::hud_test
