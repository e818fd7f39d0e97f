// The sign-in calendar: which cell is claimable day by day, what a claim
// pays (plainly and doubled by an ad), the wrap after the last cell, the
// claim refused twice a day, and the screen's cells and buttons.
#include <gtest/gtest.h>

#include "economy/daysign/register_day_sign.h"
#include "economy/daysign/ui_day_sign.h"
#include "shell/tables/table_error.h"
#include "support/analytics_recorder.h"
#include "support/fake_ads.h"
#include "support/menu_world.h"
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
        UIDaySign::Load(Calendar());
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
            s += g->Find("sign") ? 'C' : g->Find("done") ? 'P' : 'L';
        }
        return s;
    }
    GameObject* Current() {
        for (auto& c : screen->cells)
            if (GameObject* g = c.get(); g && g->activeSelf() && g->Find("sign")) return g;
        return nullptr;
    }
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
    Click(Current()->Find("sign"));
    engine.Frame(kDt);
    EXPECT_EQ(ssd().mCurCoin, 100);
    EXPECT_EQ(Cells(), "PLLL");  // claimed today: nothing more
    EXPECT_FALSE(UIDaySign::Claimable());

    NextDay();
    screen->ReshUI();
    EXPECT_EQ(Cells(), "PCLL");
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
    GameObject* sign = Current()->Find("sign");
    Click(sign);
    Click(sign);  // before the redraw has taken the old cell away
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
    Click(Current()->Find("ad"));
    EXPECT_EQ(ssd().mDiamond, 0);
    EXPECT_EQ(p().RecvPos, 3);
    int where = -1;
    ads.look = [&](std::function<void()> cb, int w) {
        where = w;
        cb();
    };
    ads.chkResult = [] { return 0; };
    Click(Current()->Find("ad"));
    EXPECT_EQ(where, AdWhere::signIn);
    EXPECT_EQ(ssd().mDiamond, 60);
    int pieces = 0;
    for (const auto& e : Role::bag->bagEquipSlots.native()) pieces += e ? 1 : 0;
    EXPECT_EQ(pieces, 2);  // one piece doubled is two pieces
    EXPECT_TRUE(ItemsShown());
    EXPECT_EQ(rec.Named("Sign"), std::vector<std::string>{"Sign times=1 multiple=2"});
}

TEST_F(DaySign, AClaimAfterMidnightTakesTheDayOfThePress) {
    // Open at 23:59:30 of one day; the press comes after 00:00 UTC.
    Wall(86400 - 30);
    Open();
    const uint32_t before = Now() / 86400;
    Wall(60);
    Click(Current()->Find("sign"));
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

TEST_F(DaySign, ABadCalendarIsRefusedAndTheOldOneKept) {
    const char* bad[] = {
        "id,title,r1t,r1i,r1c\nint,string,string,mixed,mixed\nx\n1,a,c,0,1\n3,b,c,0,1\n",
        "id,title,r1t,r1i,r1c\nint,string,string,mixed,mixed\nx\n1,a,q,0,1\n",
        "id,title,r1t,r1i,r1c\nint,string,string,mixed,mixed\nx\n1,a,c,0,-5\n",
    };
    for (const char* csv : bad) {
        SCOPED_TRACE(csv);
        EXPECT_THROW(UIDaySign::Load(CSVReader::ExplainString(csv)), TableError);
        EXPECT_EQ(UIDaySign::table.cells.size(), 4u);
    }
}

}  // namespace
}  // namespace qv
