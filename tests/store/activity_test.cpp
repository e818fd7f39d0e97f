// The limited-time activity packs: definitions checked when read, the offer
// windows, the purchase counts, and the loader when the configuration is
// late or fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "economy/stamina/register_stamina.h"
#include "progression/menu/main_view.h"
#include "progression/menu/register_menu.h"
#include "store/activity/ui_activity_pay.h"
#include "store/iap/editor_store.h"
#include "store/register_store.h"
#include "store/shop/store_rows.h"
#include "support/error_log.h"
#include "support/menu_world.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

Json Pays(const char* text) {
    return Json::parse(text);
}

// Stands in for the price, equipment and material tables. Prices 601 to 604, equipment 1011 and
// material 901 exist, so 605 and 9999 in the test below count as unknown.
ActivitySD::Known Known() {
    ActivitySD::Known k;
    k.price = [](uint32_t pid) { return pid >= 601 && pid <= 604; };
    k.equip = [](uint32_t id) { return id == 1011; };
    k.material = [](uint32_t id) { return id == 901; };
    return k;
}

TEST(ActivityDefinitions, BadOnesAreDroppedWithALineAndTheRestKept) {
    test_support::ErrorLog errors;
    // Of the 18 entries only the first and the last are valid. The others break one rule each: an
    // unknown price, a count of 0, a bad window, a bad item, a repeated id, an id given as text,
    // no items, or not being an object.
    const Json pays = Pays(R"([
      {"id": 1, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": 2, "pid": 605, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": 3, "pid": 601, "buyc": 0, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": 4, "pid": 601, "buyc": 1, "dt": 2, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": 5, "pid": 601, "buyc": 1, "dt": 0, "ot": "3-0", "items": [{"type": "d", "c": 10}]},
      {"id": 6, "pid": 601, "buyc": 1, "dt": 0, "ot": "a-3", "items": [{"type": "d", "c": 10}]},
      {"id": 7, "pid": 601, "buyc": 1, "dt": 1, "ot": "2027.2.30-2027.3.1", "items": [{"type": "d", "c": 10}]},
      {"id": 8, "pid": 601, "buyc": 1, "dt": 0, "ot": "5", "items": [{"type": "d", "c": 10}]},
      {"id": 9, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "x", "c": 10}]},
      {"id": 10, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 0}]},
      {"id": 11, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "c", "c": 5000000}]},
      {"id": 12, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "e", "id": 9999, "c": 1}]},
      {"id": 13, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "m", "id": 901, "c": -4}]},
      {"id": 1, "pid": 602, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": "14", "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": [{"type": "d", "c": 10}]},
      {"id": 15, "pid": 601, "buyc": 1, "dt": 0, "ot": "0-3", "items": []},
      7,
      {"id": 16, "pid": 604, "buyc": 2, "dt": 1, "ot": "2027.1.1-2027.1.8",
       "items": [{"type": "e", "id": 1011, "c": 1}, {"type": "m", "id": 901, "c": 20}]}
    ])");
    std::vector<std::string> why;
    auto good = ActivitySD::Read(pays, Known(), &why);
    ASSERT_EQ(good.size(), 2u);
    EXPECT_EQ(good[0].id, 1u);
    EXPECT_EQ(good[1].id, 16u);
    EXPECT_EQ(good[1].items.size(), 2u);
    // One reason for each dropped entry, 18 - 2 = 16, and the same number of lines in the error
    // log.
    EXPECT_EQ(why.size(), pays.size() - 2);
    EXPECT_EQ(errors.lines.size(), why.size());
    // The number in the line is the position in the list, counted from 0, not the id. Position 1
    // is the pack with id 2, whose price 605 is unknown.
    EXPECT_TRUE(errors.Has("activity pack 1 dropped: \"pid\""));
}

TEST(ActivityWindows, DaysCountFromTheFirstSightAndDatesFromLocalMidnight) {
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards oldTz
    // only tells whether the variable was set at all.
    const std::string keep = oldTz ? oldTz : "";
    // Date windows start at local midnight. With the zone set to UTC, the expected values can be
    // computed from UTC dates on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        // 0 reads the window as days after regtime, 1 as calendar dates. "2-5" with regtime 50
        // runs from 50 + 172800 to 50 + 432000 seconds.
        int dt;
        const char* ot;
        uint32_t regtime;
        bool parses;
        uint32_t start, end;
    } cases[] = {
        {0, "0-3", 1000, true, 1000, 1000 + 3 * 86400},
        {0, "2-5", 50, true, 50 + 2 * 86400, 50 + 5 * 86400},
        {1, "2027.1.1-2027.1.8", 0, true, Util::to_game_time_sec(Util::UtcDateTime{2027, 1, 1}),
         Util::to_game_time_sec(Util::UtcDateTime{2027, 1, 8})},
        {1, "2027.1.1", 0, false, 0, 0},
        {1, "2027.13.1-2027.1.8", 0, false, 0, 0},
        {0, "-3", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ot);
        auto w = ActivitySD::ParseWindow(c.dt, c.ot, c.regtime);
        ASSERT_EQ(w.has_value(), c.parses);
        // A window that must not parse has no start or end to compare.
        if (!w) continue;
        EXPECT_EQ(w->start, c.start);
        EXPECT_EQ(w->end, c.end);
    }
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (oldTz)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps its own copy of the zone and has to be told to read it again.
    tzset();
}

// Builds the main menu with the pack view and a simulated store. The view keeps its state in
// statics, so they are reset both before and after each test.
class Activities : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterMenuComponents();
        RegisterStaminaComponents();
        RegisterStoreComponents();
        RegisterTouchComponents();
        UIActivityPay::Reset();
        StoreRows::Load(test_support::TBoxesTable());
        store = engine.Create("Pay")->AddComponent<EditorStore>();
        // Eight frames of 0.25 s give the store 2 s to start up before the menu is built.
        for (int i = 0; i < 8; ++i) engine.Frame(0.25f);
        menu = engine.Instantiate("UI/MainView", canvas);
        ASSERT_NE(menu, nullptr);
        engine.Frame(kDt);
        // The view comes with the menu prefab, so its instance can be fetched only after the menu
        // has been created and has run a frame. If it is missing, the failed ASSERT in SetUp keeps
        // the test body from running.
        pay = UIActivityPay::inst;
        ASSERT_NE(pay, nullptr);
    }
    void TearDown() override {
        // Reset while the engine and the menu still exist, as the base class takes them down last.
        UIActivityPay::Reset();
        StoreRows::Clear();
        MenuWorld::TearDown();
    }
    GameObject* Button() { return MainView::inst->activityPay.get(); }
    // A missing button and a hidden one both count as no offer.
    bool Offered() { return Button() && Button()->activeSelf(); }
    EditorStore* store = nullptr;
    GameObject* menu = nullptr;
    UIActivityPay* pay = nullptr;
};

// Pack 7 can be bought once and runs 3 days, pack 8 twice and runs 7 days. Pack 8 therefore
// remains when pack 7 is bought out, and it has one item more than the view has slots.
constexpr const char* kTwo = R"([
  {"id": 7, "pid": 602, "buyc": 1, "dt": 0, "ot": "0-3",
   "items": [{"type": "d", "c": 300}, {"type": "c", "c": 8000}]},
  {"id": 8, "pid": 603, "buyc": 2, "dt": 0, "ot": "0-7",
   "items": [{"type": "d", "c": 800}, {"type": "e", "id": 1011, "c": 1}, {"type": "d", "c": 1},
             {"type": "c", "c": 1}, {"type": "c", "c": 2}, {"type": "c", "c": 3}, {"type": "c", "c": 4}]}
])";

TEST_F(Activities, LoaderWaitsForTheConfigurationAndStopsWhenItFails) {
    UIActivityPay::Init();
    EXPECT_FALSE(Offered());
    Run(0.2f);
    EXPECT_FALSE(UIActivityPay::binit) << "nothing has arrived yet";
    // An empty configuration means that fetching it failed, which is different from one that has
    // not come yet.
    UIActivityPay::Configure(std::nullopt);
    Run(0.1f);
    EXPECT_FALSE(UIActivityPay::binit);
    // This counts the routines of the whole engine, so it holds only while nothing else in the
    // menu keeps one running.
    EXPECT_EQ(engine.RoutineCount(), 0u) << "the loader stopped waiting";
    // A late configuration with packs.
    UIActivityPay::Reset();
    UIActivityPay::Init();
    Run(0.1f);
    // Here the configuration arrives after Init(), so the waiting loader has to pick it up. The
    // tests below configure first.
    UIActivityPay::Configure(Pays(kTwo));
    Run(0.1f);
    EXPECT_TRUE(UIActivityPay::binit);
    EXPECT_EQ(UIActivityPay::activity::order, (std::vector<uint32_t>{7, 8}));
}

TEST_F(Activities, OfferedFromTheFirstReadyUpdateForItsDaysAndUntilBoughtOut) {
    UIActivityPay::Configure(Pays(kTwo));
    UIActivityPay::Init();
    Run(0.1f);
    UIActivityPay::TimeUpdate();
    EXPECT_FALSE(Offered()) << "the store is not ready before the shop opened";
    // The days of a pack count from regtime, so it must stay 0 until the store is ready, or the
    // player would lose time from an offer not yet seen.
    EXPECT_EQ(Role::LvlProgress->mActivePay.regtime, 0u);
    // Asking for the products makes the store ready, as opening the shop would.
    store->requestProducts();
    UIActivityPay::TimeUpdate();
    EXPECT_EQ(Role::LvlProgress->mActivePay.regtime, Now());
    ASSERT_TRUE(Offered());
    EXPECT_EQ(pay->mCurrentShow, 7u);
    // Two items: two slots, the rest hidden.
    EXPECT_TRUE(pay->slots[1]->activeSelf());
    EXPECT_FALSE(pay->slots[2]->activeSelf());

    Click(Button());
    EXPECT_TRUE(pay->ui->activeSelf());
    EXPECT_EQ(pay->btnPay->Find("Text")->GetComponent<Text>()->text, "¥12");
    // The simulated store answers within the click, so the rewards can be checked without running
    // another frame.
    Click(pay->btnPay.get());
    EXPECT_EQ(ssd().mDiamond, 300);
    EXPECT_EQ(ssd().mCurCoin, 8000);
    EXPECT_TRUE(ItemsShown());
    EXPECT_EQ(Role::LvlProgress->mActivePay.getPayTimes(7), 1u);
    // Bought out (buyc 1): the next one on offer takes the button.
    EXPECT_EQ(pay->mCurrentShow, 8u);
    EXPECT_TRUE(pay->slots[5]->activeSelf()) << "seven items, six slots";
    // Its window is 7 days from the first sight, inclusive.
    Wall(7 * 86400);
    UIActivityPay::TimeUpdate();
    // Exactly 7 x 86400 seconds after regtime is still inside the window, and the second added
    // below is the first one outside.
    EXPECT_TRUE(Offered());
    Wall(1);
    UIActivityPay::TimeUpdate();
    EXPECT_FALSE(Offered());
    // 0 means no pack is shown. Pack 8 was never bought, so its window ended the offer and not its
    // purchase count.
    EXPECT_EQ(pay->mCurrentShow, 0u);
}

TEST_F(Activities, AResultWithoutAPurchaseUnderWayGrantsNothing) {
    UIActivityPay::Configure(Pays(kTwo));
    UIActivityPay::Init();
    Run(0.1f);
    store->requestProducts();
    // Puts pack 7 on offer first, so the results below are turned down for lack of a purchase and
    // not for lack of an offer.
    UIActivityPay::TimeUpdate();
    UIActivityPay::OnBuyResult(true, 0);   // nothing being paid
    UIActivityPay::OnBuyResult(true, 99);  // unknown activity
    // A known pack this time, but the purchase failed.
    UIActivityPay::OnBuyResult(false, 7);
    EXPECT_EQ(ssd().mDiamond, 0);
    // The purchase count must stay 0 too, or a stray result would use up the pack's only purchase.
    EXPECT_EQ(Role::LvlProgress->mActivePay.getPayTimes(7), 0u);
}

}  // namespace
}  // namespace qv
