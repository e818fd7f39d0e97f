// The sign-in calendar: which cell is claimable day by day, what a claim
// pays (plainly and doubled by an ad), the wrap after the last cell, the
// claim refused twice a day, and the screen's cells and buttons.
#include <gtest/gtest.h>

#include "battle/perks/ad_offer_look.h"
#include "economy/daysign/register_day_sign.h"
#include "economy/daysign/ui_day_sign.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "support/analytics_recorder.h"
#include "support/error_log.h"
#include "support/fake_ads.h"
#include "support/menu_world.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

// Four cells: coins; coins and two materials; one piece of equipment and
// diamonds; a reward whose count does not parse (an empty slot) and coins.
SdTable Calendar() {
    return CSVReader::ExplainString(
        "id,title,r1t,r1i,r1c,r2t,r2i,r2c,r3t,r3i,r3c,r4t,r4i,r4c\n"
        "int,string,string,mixed,mixed,string,mixed,mixed,string,mixed,mixed,string,mixed,mixed\n"
        "cells\n"
        "1,Day 1,c,0,100,,,,,,,,,\n"
        "2,Day 2,c,0,200,m,901,2,,,,,,\n"
        "3,Day 3,e,1011,1,d,0,30,,,,,,\n"
        "4,Day 4,m,902,x,c,0,400,,,,,,\n");
}

class DaySign : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterDaySignComponents();
        RegisterTouchComponents();
        {
            // The shipped-like calendar holds one bad cell on purpose.
            test_support::ErrorLog badCell;
            UIDaySign::Load(Calendar());
            EXPECT_TRUE(badCell.Has("is not a whole number"));
        }
        screen = engine.Instantiate("UI/UIDaySign", canvas)->GetComponent<UIDaySign>();
        engine.Frame(kDt);
    }
    void TearDown() override {
        UIDaySign::table = {};
        UIDaySign::loaded = false;
        MenuWorld::TearDown();
    }
    pd::DaySign& p() { return ssd().mDaySign; }
    void NextDay() { Wall(86400); }
    // The cells the screen shows: "P" claimed, "L" locked, "C" claimable.
    std::string Cells() {
        std::string s;
        for (auto& c : screen->cells) {
            GameObject* g = c.get();
            if (!g || !g->activeSelf()) continue;
            s += g->name() == "CurrentDayClass" ? 'C' : g->Find("done") ? 'P' : 'L';
        }
        return s;
    }
    GameObject* Current() {
        for (auto& c : screen->cells)
            if (GameObject* g = c.get(); g && g->activeSelf() && g->name() == "CurrentDayClass")
                return g;
        return nullptr;
    }
    // The claim buttons under the calendar.
    GameObject* Sign() { return screen->btnSign.get(); }
    GameObject* Ad() { return screen->btnAd.get(); }
    void Open() {
        UIDaySign::Open();
        engine.Frame(kDt);
    }
    UIDaySign* screen = nullptr;
};

TEST_F(DaySign, DayByDayTheCellsFollowTheClaims) {
    Open();
    EXPECT_EQ(Cells(), "CLLL");  // a fresh profile: cell 1 on any day
    EXPECT_TRUE(UIDaySign::Claimable());
    EXPECT_TRUE(Sign()->activeSelf() && Ad()->activeSelf());
    EXPECT_FALSE(screen->nextText->activeSelf());
    Click(Sign());
    engine.Frame(kDt);
    EXPECT_EQ(ssd().mCurCoin, 100);
    EXPECT_EQ(Cells(), "PLLL");  // claimed today: nothing more
    EXPECT_FALSE(UIDaySign::Claimable());
    // The claim buttons give way to a line saying when the next gift comes.
    EXPECT_FALSE(Sign()->activeSelf() || Ad()->activeSelf());
    EXPECT_TRUE(screen->nextText->activeSelf());
    EXPECT_EQ(screen->nextText->GetComponent<Text>()->text, "Come back tomorrow");

    NextDay();
    screen->ReshUI();
    EXPECT_EQ(Cells(), "PCLL");
    EXPECT_TRUE(Sign()->activeSelf());
    EXPECT_TRUE(UIDaySign::Claim(2, 1));
    EXPECT_EQ(ssd().mCurCoin, 300);
    EXPECT_EQ(Role::bag->GetMatNum(901), 2);

    // Three days away: the next cell in order, nothing lost.
    Wall(86400 * 4);
    screen->ReshUI();
    EXPECT_EQ(Cells(), "PPCL");
    EXPECT_EQ(p().RecvPos, 3);
    EXPECT_EQ(p().SignTotal, 2);
}

TEST_F(DaySign, TheLastCellWrapsToTheFirst) {
    p().RecvPos = 4;
    p().RecvDay = Now() / 86400 - 1;
    EXPECT_TRUE(UIDaySign::Claim(4, 1));
    EXPECT_EQ(ssd().mCurCoin, 400);  // the unparsable material is not paid
    EXPECT_EQ(Role::bag->GetMatNum(902), 0);
    EXPECT_EQ(p().RecvPos, 1);
    Open();
    EXPECT_EQ(Cells(), "LLLL");  // cell 1 is next, but today is claimed
    NextDay();
    screen->ReshUI();
    EXPECT_EQ(Cells(), "CLLL");
}

TEST_F(DaySign, ASecondClaimTheSameDayPaysNothing) {
    test_support::AnalyticsRecorder rec;
    Open();
    GameObject* sign = Sign();
    Click(sign);
    Click(sign);  // a second press, as if the first had not hidden it yet
    EXPECT_FALSE(UIDaySign::Claim(2, 1));
    EXPECT_FALSE(UIDaySign::Claim(1, 1));
    EXPECT_EQ(ssd().mCurCoin, 100);
    EXPECT_EQ(p().SignTotal, 1);
    EXPECT_EQ(rec.Named("Sign"), std::vector<std::string>{"Sign times=1 multiple=1"});
}

TEST_F(DaySign, TheAdClaimDoublesEveryCountOnlyAfterAWatchedAd) {
    test_support::FakeAds ads;
    test_support::AnalyticsRecorder rec;
    p().RecvPos = 3;
    Open();
    ads.chkResult = [] { return 1; };  // not watched: the controller showed its tip
    Click(Ad());
    EXPECT_EQ(ssd().mDiamond, 0);
    EXPECT_EQ(p().RecvPos, 3);
    int where = -1;
    ads.look = [&](std::function<void()> cb, int w) {
        where = w;
        cb();
    };
    ads.chkResult = [] { return 0; };
    Click(Ad());
    EXPECT_EQ(where, AdWhere::signIn);
    EXPECT_EQ(ssd().mDiamond, 60);
    int pieces = 0;
    for (const auto& e : Role::bag->bagEquipSlots.native()) pieces += e ? 1 : 0;
    EXPECT_EQ(pieces, 2);  // one piece doubled is two pieces
    EXPECT_TRUE(ItemsShown());
    EXPECT_EQ(rec.Named("Sign"), std::vector<std::string>{"Sign times=1 multiple=2"});
}

TEST_F(DaySign, WithoutAVideoServiceTheDoubleClaimIsGreyedAndSaysWhy) {
    test_support::FakeAds ads;
    ads.service = false;
    bool looked = false;
    ads.look = [&](std::function<void()>, int) { looked = true; };
    std::vector<int> tips;
    Connection c = UIErrorTip::shownCode.Scoped([&](int code) { tips.push_back(code); });
    Open();
    const auto pos = p().RecvPos;
    GameObject* ad = Ad();
    ASSERT_NE(ad->GetComponent<AdOfferLook>(), nullptr);
    EXPECT_TRUE(ad->GetComponent<AdOfferLook>()->greyed());
    Click(ad);
    EXPECT_FALSE(looked);
    EXPECT_EQ(tips, std::vector<int>{79});
    EXPECT_EQ(p().RecvPos, pos);
    Click(Sign());  // the plain claim still pays
    EXPECT_EQ(p().RecvPos, pos + 1);
}

TEST_F(DaySign, AClaimAfterMidnightTakesTheDayOfThePress) {
    // Open at 23:59:30 of one day; the press comes after 00:00 UTC.
    Wall(86400 - 30);
    Open();
    const uint32_t before = Now() / 86400;
    Wall(60);
    Click(Sign());
    EXPECT_EQ(p().RecvDay, before + 1);
    engine.Frame(kDt);
    EXPECT_EQ(Cells(), "PLLL");  // the new day is claimed: cell 2 waits for tomorrow
}

TEST_F(DaySign, PositionOutsideTheCalendarAndTheTotalsWrap) {
    p().RecvPos = 9;
    EXPECT_EQ(UIDaySign::CurrentPos(), 1);
    Open();
    EXPECT_EQ(Cells(), "CLLL");
    p().SignTotal = 255;
    test_support::AnalyticsRecorder rec;
    EXPECT_TRUE(UIDaySign::Claim(1, 1));
    EXPECT_EQ(p().RecvPos, 2);
    EXPECT_EQ(rec.Named("Sign"), std::vector<std::string>{"Sign times=0 multiple=1"});
}

TEST_F(DaySign, SlotsShowWhatIsPaid) {
    p().RecvPos = 4;
    Open();
    GameObject* cell = Current();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->Find("r1")->activeSelf());  // the count does not parse
    EXPECT_TRUE(cell->Find("r2")->activeSelf());
    EXPECT_EQ(cell->Find("r2/t")->GetComponent<Text>()->text, "X400");
    EXPECT_FALSE(cell->Find("r3")->activeSelf());
    EXPECT_EQ(cell->Find("day")->GetComponent<Text>()->text, "Day 4");
}

TEST_F(DaySign, ACalendarWithoutItsDaysIsRefusedAndTheOldOneKept) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    EXPECT_THROW(
        UIDaySign::Load(CSVReader::ExplainString(
            "id,title,r1t,r1i,r1c\nint,string,string,mixed,mixed\nx\n1,a,c,0,1\n3,b,c,0,1\n")),
        TableError);
    EXPECT_EQ(UIDaySign::table.cells.size(), 4u);
}

TEST_F(DaySign, ABadRewardIsLeftOutOfItsDayAndTheCalendarLoads) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    TableProblems::Clear();
    const struct {
        const char* reward;  // type, id, count of the day's first reward
        const char* column;
    } bad[] = {
        {"q,0,1", "r1t"},    {"c,0,-5", "r1c"},         {"d,0,-50", "r1c"}, {"e,9999,1", "r1i"},
        {"m,9999,3", "r1i"}, {"e,,1", "r1i"},           {"m,901,", "r1c"},  {"c,0,x", "r1c"},
        {",0,100", "r1t"},   {"c,0,2000000000", "r1c"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.reward);
        ASSERT_NO_THROW(UIDaySign::Load(CSVReader::ExplainString(
            std::string("id,title,r1t,r1i,r1c,r2t,r2i,r2c\nint,string,string,mixed,mixed,string,"
                        "mixed,mixed\nx\n1,a,c,0,100,,,\n2,b,") +
            b.reward + ",c,0,400\n")));
        ASSERT_EQ(UIDaySign::table.cells.size(), 2u);
        const DaySignCell& day = UIDaySign::table.cells[1];
        EXPECT_FALSE(day.rewards[0].valid);
        EXPECT_TRUE(day.rewards[1].valid) << "the day's other rewards stay";
        EXPECT_EQ(day.rewards[1].c, 400);
        std::vector<CellError> problems = TableProblems::Take();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].Text().rfind(std::string("daysign:2:") + b.column + ": ", 0), 0u)
            << problems[0].Text();
    }
}

TEST_F(DaySign, ATapOnADayNamesWhatItGives) {
    struct Names : ItemIcons {
        void DrawEquip(GameObject*, int) override {}
        void DrawMaterial(GameObject*, int) override {}
        std::string MaterialIcon(int) override { return {}; }
        std::string EquipName(int id) override { return "bow " + std::to_string(id); }
        std::string MaterialName(int id) override { return id == 901 ? "iron" : ""; }
    } names;
    ScopedSeam<ItemIcons> provided(&names);
    std::vector<std::string> tips;
    Connection c = UIErrorTip::shown.Scoped([&](const std::string& t) { tips.push_back(t); });
    Open();
    ASSERT_EQ(screen->cells.size(), 4u);
    Click(screen->cells[1].get());  // a locked day answers too
    Click(screen->cells[2].get());
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0], "Day 2: Coins X200, iron X2");
    EXPECT_EQ(tips[1], "Day 3: bow 1011 X1, Diamonds X30");
    Click(screen->cells[3].get());  // a material the tables do not name is left out
    EXPECT_EQ(tips.back(), "Day 4: Coins X400");
    EXPECT_EQ(p().RecvPos, 1) << "a tap on a day claims nothing";
}

}  // namespace
}  // namespace qv
