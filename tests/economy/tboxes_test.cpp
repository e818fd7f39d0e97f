// Treasure boxes: the settings rows, the blue box's openings over a period,
// the rising price and its reset, the free openings, the refusals, and the
// page's result view.
#include <gtest/gtest.h>

#include "battle/drops/drop_rates.h"
#include "battle/perks/ad_offer_look.h"
#include "economy/tboxes/register_tboxes.h"
#include "economy/tboxes/tbox_rules.h"
#include "economy/tboxes/ui_tboxes.h"
#include "platform/anim/animation.h"
#include "platform/anim/register_anim.h"
#include "platform/core/random.h"
#include "platform/ui/rect_transform.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "support/analytics_recorder.h"
#include "support/counting_sound.h"
#include "support/error_log.h"
#include "support/fake_ads.h"
#include "support/menu_world.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {
namespace {

// Builds the three settings rows, where each argument replaces one row's cells. Row 101 (blue)
// holds the cooldown in seconds, the openings per period, the pool and the period in hours. Rows
// 102 and 103 hold the pool, base price, price step, price period and free period in hours, and
// minimum price. A test can spoil one box and leave the defaults for the others.
std::string Settings(const char* blue = "600,3,0,24", const char* single = "1,60,30,24,24,60",
                     const char* ten = "2,540,0,24,24,540") {
    // The first three lines are headings; the data rows start at 101. The blue row has four cells,
    // so a5 and a6 are absent there.
    return std::string("id,a1,a2,a3,a4,a5,a6\nint,mixed,mixed,mixed,mixed,mixed,mixed\nx\n") +
           "101," + blue + "\n102," + single + "\n103," + ten + "\n";
}

// Pool 0: 10 diamonds; pool 1: 3 of material 901; pool 2: equipment 1011.
SdTable Drops() {
    // There is one row to a pool, so the prize of a roll is known beforehand and tests can check
    // exact counts. The itemtype column reads 0 for diamonds, 1 for equipment and 2 for a
    // material.
    return CSVReader::ExplainString(
        "id,dropidx,itemtype,itemid,itemcount,rate\nint,int,int,int,int,int\nx\n"
        "1,0,0,0,10,1\n2,1,2,901,3,1\n3,2,1,1011,1,1\n4,3,0,0,1,1\n");
}

// A menu world with the box settings and prize pools loaded. The settings live in statics of
// TBoxRules, so what a test loads there has to be undone in TearDown.
class TBoxes : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterTBoxesComponents();
        RegisterAnimComponents();
        // The pools go in before the settings, because loading the settings refuses a box whose
        // pool does not exist.
        RollBoxDropSD::read(Drops());
        TBoxRules::Load(CSVReader::ExplainString(Settings()));
        rnd::SetSource([] { return 0.5f; });
    }
    void TearDown() override {
        rnd::SetSource(nullptr);
        TBoxRules::blue.reset();
        TBoxRules::single.reset();
        TBoxRules::ten.reset();
        MenuWorld::TearDown();
    }
    // Makes the page from its prefab and runs one frame, so it has had an update before a test
    // reads its labels.
    UITBoxes* Page() {
        UITBoxes* b = engine.Instantiate("UI/UITBoxes", canvas)->GetComponent<UITBoxes>();
        engine.Frame(kDt);
        return b;
    }
    // A path that does not exist gives "(none)", so a renamed object shows up as a failed text
    // comparison instead of a crash.
    static std::string Label(GameObject* root, const char* path) {
        GameObject* g = root->Find(path);
        return g ? g->GetComponent<Text>()->text : "(none)";
    }
};

// Two limits act together: 600 s between openings and 3 openings in a period of 24 h. The loop
// checks the cooldown to the second, closed after 599 s and open after 600 s. The last round then
// leaves the cooldown run out, with the count alone holding the box shut.
TEST_F(TBoxes, TheBlueBoxOpensRtMaxTimesAPeriodCdtApart) {
    test_support::FakeAds ads;
    ads.chkResult = [] { return 0; };
    auto& p = ssd().mTBoxRoll1;
    // 2026-06-01 00:00 UTC is a multiple of 86400 s of game time.
    Wall(3600);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(TBoxRules::CanRoll());
        EXPECT_TRUE(TBoxRules::OpenBlue().has_value());
        EXPECT_FALSE(TBoxRules::CanRoll());
        EXPECT_FALSE(TBoxRules::OpenBlue().has_value());  // refused inside the cooldown
        Wall(599);
        EXPECT_FALSE(TBoxRules::CanRoll());
        Wall(1);
    }
    EXPECT_EQ(p.RollTimes, 3u);
    // The cooldown is over here, so this refusal comes from the 3 openings already made.
    EXPECT_FALSE(TBoxRules::CanRoll());
    // Three openings at 10 diamonds each; the refused calls added nothing.
    EXPECT_EQ(ssd().mDiamond, 30);
    // After the third: the wait is to the next multiple of 86400 s.
    EXPECT_EQ(TBoxRules::BlueWait(), 86400u - 3600 - 1800);
    Wall(86400 - 3600 - 1800);
    EXPECT_TRUE(TBoxRules::CanRoll());
    // Read after CanRoll has answered: in the new period the count starts again from 0, not from
    // 3.
    EXPECT_EQ(p.RollTimes, 0u);
}

// The price is the base plus the step for each paid opening in the period: 60, then 60 + 30 = 90,
// then 60 + 2 x 30 = 120. Box number 2 is the single box of row 102, and 3 is the ten box of row
// 103.
TEST_F(TBoxes, ThePriceRisesWithinThePeriodAndFallsBack) {
    test_support::AnalyticsRecorder rec;
    ssd().mDiamond = 1000;
    Wall(10);
    EXPECT_EQ(TBoxRules::Price(2), 60);
    EXPECT_EQ(TBoxRules::OpenPaid(2).size(), 1u);
    EXPECT_EQ(ssd().mDiamond, 940);
    EXPECT_EQ(TBoxRules::Price(2), 90);
    EXPECT_EQ(Role::bag->GetMatNum(901), 3);
    TBoxRules::OpenPaid(2);
    EXPECT_EQ(TBoxRules::Price(2), 120);
    Wall(86400);  // a new price period
    EXPECT_EQ(TBoxRules::Price(2), 60);
    // The events carry the price that was charged, not the raised one that applies afterwards.
    EXPECT_EQ(rec.Named("GoldenBox"), (std::vector<std::string>{"GoldenBox type=one cost=60",
                                                                "GoldenBox type=one cost=90"}));
    // The minimum price holds when the base is below it.
    TBoxRules::Load(CSVReader::ExplainString(Settings("600,3,0,24", "1,10,0.5,24,24,25")));
    // The base of 10 is below the minimum of 25, so 25 is asked.
    EXPECT_EQ(TBoxRules::Price(2), 25);
}

TEST_F(TBoxes, TooFewDiamondsRollsNothing) {
    // One diamond short of the price of 540; further down exactly 540 is enough and leaves 0.
    ssd().mDiamond = 539;
    EXPECT_TRUE(TBoxRules::OpenPaid(3).empty());
    EXPECT_EQ(ssd().mDiamond, 539);
    // A refused opening must not count, or it would raise the price of a box with a step.
    EXPECT_EQ(ssd().mBoxBJ3.RollTimes, 0u);
    EXPECT_FALSE(Tip().empty());
    ssd().mDiamond = 540;
    EXPECT_EQ(TBoxRules::OpenPaid(3).size(), 10u);
    EXPECT_EQ(Role::bag->bagEquipSlots.native().empty(), false);
    EXPECT_EQ(ssd().mDiamond, 0);
}

// The free opening is tracked by FreeRollTime, apart from the RollTimes that drive the price, so
// using one leaves the price as it was.
TEST_F(TBoxes, OneFreeOpeningAFreePeriod) {
    Wall(100);
    EXPECT_TRUE(TBoxRules::HasFreeRoll(2));
    EXPECT_FALSE(TBoxRules::HasFreeRoll(3));  // the ten box has no free opening at step 0
    EXPECT_TRUE(TBoxRules::OpenFree(3).empty());
    EXPECT_EQ(TBoxRules::OpenFree(2).size(), 1u);
    EXPECT_FALSE(TBoxRules::HasFreeRoll(2));
    EXPECT_TRUE(TBoxRules::OpenFree(2).empty());  // a second press pays nothing
    EXPECT_EQ(Role::bag->GetMatNum(901), 3);
    EXPECT_EQ(ssd().mBoxBJ2.RollTimes, 0u);  // not counted toward the price
    // The wait ends at the next multiple of the free period, not 24 h after the press: opened 100
    // s into the day, it is 86400 - 100 = 86300 s.
    EXPECT_EQ(TBoxRules::FreeWait(2), 86400u - 100);
    Wall(86400 - 100);
    EXPECT_TRUE(TBoxRules::HasFreeRoll(2));
}

// Two kinds of failure behave differently. A bad cell drops that box, even if it had good settings
// before, and records one problem with its row and column. A missing row throws and leaves the
// earlier settings in place.
TEST_F(TBoxes, ABoxWithBadSettingsIsLeftOutAndTheOthersStay) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    using Box = std::optional<TBoxBJ2Settings>;
    // The problem list is shared, so entries from before this test would spoil the counts below.
    TableProblems::Clear();
    // Every case spoils one cell; row and column say where the problem must be reported.
    const struct {
        std::string csv;
        int row;
        const char* column;
    } bad[] = {
        {Settings("600,3,0,0"), 101, "a4"},                        // a period of 0
        {Settings("600,3,0,24", "1,60,30,24,0,60"), 102, "a5"},    // a free period of 0
        {Settings("600,3,7,24"), 101, "a3"},                       // no such pool
        {Settings("600,x,0,24"), 101, "a2"},                       // not a number
        {Settings("600,3,0,24", "1,-60,30,24,24,60"), 102, "a2"},  // a negative price
        {Settings("600,3,0,24", "1,60,30,24,24,60", "2,540,0,24,24,-540"), 103, "a6"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.csv);
        // Good settings first, so all three boxes are present and an absent one is the work of
        // this case.
        TBoxRules::Load(CSVReader::ExplainString(Settings()));
        ASSERT_NO_THROW(TBoxRules::Load(CSVReader::ExplainString(b.csv)));
        EXPECT_EQ(TBoxRules::blue.has_value(), b.row != 101);
        EXPECT_EQ(Box(TBoxRules::single).has_value(), b.row != 102);
        EXPECT_EQ(Box(TBoxRules::ten).has_value(), b.row != 103);
        std::vector<CellError> problems = TableProblems::Take();
        // Exactly one: more would mean that a good row was refused too, or that an earlier case's
        // problem was still listed.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].row(), b.row);
        EXPECT_EQ(problems[0].column(), b.column);
    }
    // A box left out cannot be opened.
    TBoxRules::Load(CSVReader::ExplainString(Settings("600,3,0,24", "1,-60,30,24,24,60")));
    // Plenty of diamonds, so the empty result cannot come from a shortage.
    ssd().mDiamond = 1000;
    EXPECT_TRUE(TBoxRules::OpenPaid(2).empty());
    EXPECT_EQ(ssd().mDiamond, 1000);
    TableProblems::Clear();
    // A missing row stops the load and the old settings stay.
    TBoxRules::Load(CSVReader::ExplainString(Settings()));
    // Row 101 is present here with 2 openings, while rows 102 and 103 are missing. That rt_max is
    // still 3 below shows that nothing of a refused table is taken over.
    EXPECT_THROW(TBoxRules::Load(CSVReader::ExplainString(
                     "id,a1,a2,a3,a4,a5,a6\nint,mixed,mixed,mixed,mixed,mixed,mixed\nx\n"
                     "101,600,2,0,24,,\n")),
                 TableError);
    ASSERT_TRUE(TBoxRules::blue.has_value());
    EXPECT_EQ(TBoxRules::blue->rt_max, 3u);
    // A period of 0 hours gives -1 rather than a division by zero.
    EXPECT_EQ(TBoxRules::PeriodIndex(1000, 0), -1);
    // 3 x 86400 + 5 s is 5 s into the period with index 3, counting from 0.
    EXPECT_EQ(TBoxRules::PeriodIndex(86400 * 3 + 5, 24), 3);
}

// Room in the bag is checked before anything is paid or counted, and an opening goes through whole
// or not at all: nine places for ten pieces give no pieces.
TEST_F(TBoxes, AnOpeningTheBagCannotTakeChangesNothing) {
    // The single box rolls material 901, the ten box equipment 1011.
    const struct {
        // Names the failing case in the test output.
        const char* name;
        int box;
        bool free;
        int places, stacks;  // bag places left
    } cases[] = {
        {"single, paid, no material place", 2, false, 600, 0},
        {"single, free, no material place", 2, true, 600, 0},
        {"ten, paid, nine places", 3, false, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillBag(c.places, c.stacks);
        // Enough for either box, so the refusal can only come from the bag.
        ssd().mDiamond = 1000;
        // A reference into the saved profile, so the zeros set below give each case an unused free
        // opening and the base price, and the checks see what the opening wrote.
        pd::TBoxBJ2& p = c.box == 2 ? ssd().mBoxBJ2 : ssd().mBoxBJ3;
        p.RollTimes = 0;
        p.PreRollTime = 0;
        p.FreeRollTime = 0;
        ClearTip();
        EXPECT_TRUE((c.free ? TBoxRules::OpenFree(c.box) : TBoxRules::OpenPaid(c.box)).empty());
        EXPECT_EQ(Tip(), "Bag full");
        EXPECT_EQ(ssd().mDiamond, 1000) << "nothing charged";
        EXPECT_EQ(p.RollTimes, 0u);
        EXPECT_EQ(p.FreeRollTime, 0u) << "the free opening is still there";
        EXPECT_EQ(Role::bag->GetMatNum(901), 0);
    }
    // One more place and the ten box opens whole.
    FillBag(10, 5);
    ssd().mDiamond = 1000;
    EXPECT_EQ(TBoxRules::OpenPaid(3).size(), 10u);
    EXPECT_EQ(ssd().mDiamond, 1000 - 540);
}

// Follows the page through the buttons a player presses: a blue opening after an ad, its result
// view, then a paid ten opening with other pools.
TEST_F(TBoxes, ThePageShowsPricesCountdownsAndResults) {
    test_support::FakeAds ads;
    ssd().mDiamond = 1000;
    UITBoxes* page = Page();
    GameObject* root = page->gameObject();
    EXPECT_EQ(Label(root, "TBoxBJ2/price/needDiamondCount"), "X60");
    EXPECT_TRUE(root->Find("TBoxBJ2/btnFreeRoll")->activeSelf());
    EXPECT_TRUE(root->Find("TBoxBJ1/redpoint")->activeSelf());
    EXPECT_TRUE(UITBoxes::HasRedPoint());

    // An ad not watched opens nothing.
    ads.chkResult = [] { return 1; };
    Click(root->Find("TBoxBJ1/btnRoll"));
    EXPECT_EQ(ssd().mTBoxRoll1.RollTimes, 0u);
    // A result of 0 counts as a watched ad; the 1 used before does not.
    ads.chkResult = [] { return 0; };
    Click(root->Find("TBoxBJ1/btnRoll"));
    EXPECT_EQ(ssd().mTBoxRoll1.RollTimes, 1u);
    EXPECT_TRUE(page->result->activeSelf());
    EXPECT_EQ(Label(root, "result/item1/itemNum"), "X10");
    EXPECT_FALSE(root->Find("result/item1/itemDesc")->activeSelf());
    EXPECT_FALSE(root->Find("TBoxBJ1/redpoint")->activeSelf());
    // The cooldown of 600 s, shown as hours, minutes and seconds.
    EXPECT_EQ(Label(root, "TBoxBJ1/cdobj/Countdown"), "Free in 00:10:00");
    Click(root->Find("result/ret"));
    EXPECT_FALSE(page->result->activeSelf());

    // Ten diamond prizes: every cell draws its own.
    RollBoxDropSD::read(CSVReader::ExplainString(
        "id,dropidx,itemtype,itemid,itemcount,rate\nint,int,int,int,int,int\nx\n"
        "1,0,2,901,3,1\n2,1,2,901,3,1\n3,2,0,0,7,1\n4,3,0,0,1,1\n"));
    // The box settings were not loaded again; they still name pool 2, which now pays 7 diamonds a
    // roll.
    Click(root->Find("TBoxBJ3/btnRoll"));
    ASSERT_TRUE(root->Find("result/item10")->activeSelf());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Label(root, ("result/item10/c" + std::to_string(i) + "/t").c_str()), "X7");
    // 10 from the blue box and 10 x 7 = 70 from the ten box, less its price of 540.
    EXPECT_EQ(ssd().mDiamond, 1000 + 10 + 70 - 540);
}

// The blue box needs an ad, so without a video service its opening must not be advertised, even
// though its cooldown and count would allow it.
TEST_F(TBoxes, WithoutAVideoServiceTheBlueBoxIsGreyedAndLightsNoDot) {
    test_support::FakeAds ads;
    ads.service = false;
    bool looked = false;
    // Notes whether the page tries to start an ad at all; the greyed button must stop before that.
    ads.look = [&](std::function<void()>, int) { looked = true; };
    std::vector<int> tips;
    // Declared after tips, so the connection is destroyed first and the callback cannot outlive
    // the vector it writes to.
    Connection c = UIErrorTip::shownCode.Scoped([&](int code) { tips.push_back(code); });
    UITBoxes* page = Page();
    GameObject* root = page->gameObject();
    GameObject* blue = root->Find("TBoxBJ1/btnRoll");
    ASSERT_NE(blue->GetComponent<AdOfferLook>(), nullptr);
    EXPECT_TRUE(blue->GetComponent<AdOfferLook>()->greyed());
    EXPECT_FALSE(root->Find("TBoxBJ1/redpoint")->activeSelf());
    EXPECT_TRUE(UITBoxes::HasRedPoint());  // the golden box's free opening
    Click(blue);
    EXPECT_FALSE(looked);
    EXPECT_EQ(tips, std::vector<int>{79});  // no video ads in this version
    EXPECT_EQ(ssd().mTBoxRoll1.RollTimes, 0u);
    // With the free openings used, nothing can be done now.
    Click(root->Find("TBoxBJ2/btnFreeRoll"));
    Click(root->Find("result/ret"));
    Click(root->Find("TBoxBJ3/btnFreeRoll"));
    EXPECT_FALSE(TBoxRules::HasFreeRoll(2));
    EXPECT_FALSE(UITBoxes::HasRedPoint());
    // The same page with the service back: the dot is worked out at the call, and the blue box has
    // not been opened yet.
    ads.service = true;
    EXPECT_TRUE(UITBoxes::HasRedPoint());
}

// Follows the roll button through one opening: it moves under the result view's anchor, stays
// locked for two seconds, works again from there, and returns to its own box when the view closes.
TEST_F(TBoxes, APaidOpeningShakesItsBoxLendsItsButtonAndLocksItTwoSeconds) {
    test_support::CountingSound sound;
    ssd().mDiamond = 1000;
    ssd().mBoxBJ2.FreeRollTime = Now();  // this period's free opening is used
    UITBoxes* page = Page();
    GameObject* root = page->gameObject();
    GameObject* roll = root->Find("TBoxBJ2/btnRoll");
    ASSERT_NE(roll, nullptr);
    auto* rt = roll->GetComponent<RectTransform>();
    // Taken before the click, since the opening gives the button another parent.
    const Vec2 home = rt->anchoredPosition;
    Click(roll);
    EXPECT_EQ(ssd().mDiamond, 1000 - 60);
    // The golden box shakes above the prize; the roll button waits below.
    EXPECT_TRUE(page->boxAni1->activeSelf());
    EXPECT_FALSE(page->boxAni0->activeSelf());
    EXPECT_EQ(page->result->GetComponent<Animation>()->currentClip(), "tbox2");
    EXPECT_EQ(roll->parent(), page->DownAnchor.get());
    EXPECT_FALSE(roll->GetComponent<Button>()->interactable);
    // Locked: a second press (or a call past the button) opens nothing.
    page->OnPaidRoll(2);
    // The direct call bypasses the greyed button, so this proves that the page itself keeps the
    // lock.
    EXPECT_EQ(ssd().mDiamond, 1000 - 60);
    // The sound comes during the clip, not with the press.
    EXPECT_TRUE(sound.effects.empty());
    Run(1.1f);
    EXPECT_EQ(sound.effects, std::vector<std::string>{"sound/open_box"});
    // Now 2.1 s after the press, just past the two seconds of the lock.
    Run(1.0f);
    EXPECT_TRUE(roll->GetComponent<Button>()->interactable);
    Click(roll);
    // The second opening in the period costs 60 + 30 = 90.
    EXPECT_EQ(ssd().mDiamond, 1000 - 60 - 90);
    // Closing the view sends the button home.
    Click(root->Find("result/ret"));
    EXPECT_EQ(roll->parent(), root->Find("TBoxBJ2"));
    EXPECT_EQ(rt->anchoredPosition, home);
    EXPECT_FALSE(page->boxAni1->activeSelf());
    // Hiding the page lifts a lock that could not run out.
    EXPECT_FALSE(roll->GetComponent<Button>()->interactable);
    // The second press locked the button again and its two seconds have not passed, so the lock is
    // still on when the page is hidden.
    root->SetActive(false);
    EXPECT_TRUE(roll->GetComponent<Button>()->interactable);
    EXPECT_FALSE(page->RollLocked(2));
}

// The cells' effects start dark, are lit by the end of the clip of about a second, and go dark
// again on closing, so the next opening does not begin with lit cells.
TEST_F(TBoxes, TheTenBoxClipLightsEveryCellAtItsEnd) {
    ssd().mDiamond = 1000;
    UITBoxes* page = Page();
    GameObject* root = page->gameObject();
    Click(root->Find("TBoxBJ3/btnRoll"));
    EXPECT_EQ(page->result->GetComponent<Animation>()->currentClip(), "tbox10");
    EXPECT_FALSE(root->Find("result/item10/c0/eff")->activeSelf());
    Run(1.1f);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(
            root->Find(("result/item10/c" + std::to_string(i) + "/eff").c_str())->activeSelf());
    Click(root->Find("result/ret"));
    EXPECT_FALSE(root->Find("result/item10/c0/eff")->activeSelf());
}

}  // namespace
}  // namespace qv
