// The perk library and its spinning choice, driven through the shipped
// panel template: counts per run, re-spins, the ad variant, an empty
// library, and the spin on real time while game time stands still.
#include "battle/perks/skill_scroll.h"
#include "battle/run/run_for_combat.h"
#include "drops_fixture.h"
#include "platform/ui/selectable.h"
#include "shell/text/text_widget.h"
#include "skills/skill_tables.h"
#include "support/analytics_recorder.h"

namespace qv::drops_test {
namespace {

// Only perk 3002 gets into the library: 3001 has spos 1 and 3003 a pollmax of 0, while 3002 has no
// spos cell and a count of 2. With a single candidate each roll is certain, so the tests need no
// fixed random seed.
class PerksChoice : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        SkillSD::read(MakeTable({
            {3001, {{"name", "Opening"}, {"spos", "1"}, {"pollmax", "1"}, {"am1", "arrow_cs+1"}}},
            {3002,
             {{"name", "Front"},
              {"pollmax", "2"},
              {"am1", "arrow_cf+1"},
              {"ad1", "arrow_cf+3"},
              {"desc", "one more"},
              {"dad", "three more"},
              {"icon", "UI/icons/coin"}}},
            {3003, {{"name", "Never"}, {"pollmax", "0"}, {"am1", "arrow_cb+1"}}},
        }));
        // The library is filled from the rows just read, so the table has to be read first. The ad
        // test repeats this pair of calls when it swaps the table.
        UISkillSel::ResetSkillLib();
        panel = UISkillSel::Ensure();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // Closes a choice the test left open before the base fixture goes down; otherwise game
        // time would still be stopped.
        UISkillSel::Hide();
        World::TearDown();
    }
    SkillScroll* Strip() { return panel->scroll.get(); }
    GameObject* Child(const char* path) { return panel->gameObject()->Find(path); }
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
    // the failure recorded.
    static void Press(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_NE(go->GetComponent<Button>(), nullptr);
        go->GetComponent<Button>()->Click();
    }
    // Opens after the level-up delay and lets the strip stop.
    void OpenAndSpin() {
        // A frame is 0.02 s, so 52 frames make 1.04 s and pass the one-second delay. The next 90
        // make 1.8 s, past the 5/3 s the strip needs to stop, which cmptAni then shows.
        UISkillSel::DelayShow(1.f);
        Frames(52);
        ASSERT_TRUE(UISkillSel::IsOpen());
        Frames(90);
        ASSERT_TRUE(Strip()->cmptAni);
    }
    // Reads the first entry only, which is enough with one perk in the library. Zero means the
    // library is empty: the perk is either out on the strip or used up.
    int Count() const {
        return UISkillSel::SkillLib.empty() ? 0 : UISkillSel::SkillLib[0]->pollCount;
    }
    // The plain option of 3002 adds 1 to this attribute and the ad option adds 3, so the value
    // tells which one was applied.
    float Arrows() const { return hero->mCurAttri.getv(AAttri::arrow_cf); }

    UISkillSel* panel = nullptr;
    test_support::AnalyticsRecorder analytics;
    // Perks taken, as (skill id, option) from the "LevelUp" events.
    std::vector<std::pair<int, int>> Reports() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : analytics.events) {
            if (e.name != "LevelUp") continue;
            // A parameter missing from the event leaves its number at 0, which no expected pair
            // contains. Option 1 is the plain perk and 2 the ad variant.
            int sid = 0, type = 0;
            for (const auto& [k, v] : e.params) {
                if (k == "skillkey") sid = std::stoi(v);
                if (k == "skilltype") type = std::stoi(v);
            }
            out.push_back({sid, type});
        }
        return out;
    }
};

TEST_F(PerksChoice, APerkIsTakenUpToItsCountThenReturnsNextRun) {
    ASSERT_EQ(UISkillSel::SkillLib.size(), 1u) << "only spos 0 rows with a count are offered";
    EXPECT_EQ(Count(), 2);

    OpenAndSpin();
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
    EXPECT_TRUE(UISkillSel::SkillLib.empty()) << "the rolled perk is out while shown";
    // A click on "bg" takes the plain option. The count falls from 2 to 1 at this point, not at
    // the roll, and the perk goes back into the library.
    Press(Child("bg"));
    EXPECT_FALSE(UISkillSel::IsOpen());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Arrows(), 1.f);
    EXPECT_EQ(Count(), 1);

    // The second take uses the last count, so this time the perk does not return.
    OpenAndSpin();
    Press(Child("bg"));
    EXPECT_FLOAT_EQ(Arrows(), 2.f);
    EXPECT_TRUE(UISkillSel::SkillLib.empty()) << "taken twice: gone for this run";
    EXPECT_EQ(Reports(), (std::vector<std::pair<int, int>>{{3002, 1}, {3002, 1}}));
    EXPECT_EQ(UISkillSel::HeroPerkIcons(),
              (std::vector<std::string>{"UI/icons/coin", "UI/icons/coin"}));

    // Nothing left: the choice does not open, game time keeps running.
    UISkillSel::DelayShow(1.f);
    // 60 frames are 1.2 s, long enough for the panel to have opened if it were going to.
    Frames(60);
    EXPECT_FALSE(UISkillSel::IsOpen());
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);

    UISkillSel::ResetSkillLib();
    EXPECT_EQ(Count(), 2);
}

TEST_F(PerksChoice, AReSpinOrAHideGivesTheRolledPerkBackUncounted) {
    int looks = 0;
    // The fake runs the callback at once, so the outcome of the ad is already in place when Press
    // returns.
    test_support::Ads().look = [&](std::function<void()> cb, int w) {
        EXPECT_EQ(w, AdWhere::refreshSkill);
        ++looks;
        cb();
    };
    // A result of 0 means the ad was granted; the refusals below answer 1.
    test_support::Ads().chkResult = [] { return 0; };
    OpenAndSpin();
    GameObject* fresh = Child("fresh");
    ASSERT_TRUE(fresh->activeSelf());
    Press(fresh);
    EXPECT_EQ(looks, 1);
    EXPECT_TRUE(UISkillSel::IsOpen()) << "reopened at once";
    EXPECT_FALSE(fresh->activeSelf()) << "one re-spin per choice";
    EXPECT_FALSE(Strip()->cmptAni) << "spinning anew";
    ASSERT_TRUE(Strip()->rolled);
    // The perk went back and was rolled again as the only candidate. Its count is still 2, so a
    // re-spin costs nothing.
    EXPECT_EQ(Strip()->rolled->pollCount, 2);

    UISkillSel::Hide();
    EXPECT_EQ(Count(), 2);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);

    // A refused ad changes nothing.
    test_support::Ads().chkResult = [] { return 1; };
    OpenAndSpin();
    Press(Child("fresh"));
    // A strip still at rest and a library still empty show that the first roll stands: nothing was
    // given back or rolled anew.
    EXPECT_TRUE(Strip()->cmptAni);
    EXPECT_TRUE(UISkillSel::SkillLib.empty());
}

TEST_F(PerksChoice, TheAdVariantNeedsAGrantedAdAndOnlyShowsWhenThereIsOne) {
    int verdict = 1;
    test_support::Ads().look = [](std::function<void()> cb, int w) {
        EXPECT_EQ(w, AdWhere::doubleSkill);
        cb();
    };
    // Captured by reference, so changing verdict between the two clicks turns the refusal into a
    // grant.
    test_support::Ads().chkResult = [&] { return verdict; };
    OpenAndSpin();
    GameObject* ad = Child("ad");
    ASSERT_TRUE(ad->activeSelf());
    Press(Child("ad/c"));
    EXPECT_TRUE(UISkillSel::IsOpen()) << "refused: still offered";
    verdict = 0;
    Press(Child("ad/c"));
    // The ad option replaces the plain one: 3 arrows, not 1 + 3.
    EXPECT_FLOAT_EQ(Arrows(), 3.f);
    EXPECT_EQ(Reports().back(), (std::pair<int, int>{3002, 2}));

    // A perk without ad modifiers shows no ad box.
    SkillSD::read(
        MakeTable({{3004, {{"name", "Plain"}, {"pollmax", "1"}, {"am1", "arrow_cb+1"}}}}));
    UISkillSel::ResetSkillLib();
    OpenAndSpin();
    EXPECT_FALSE(ad->activeSelf());
    EXPECT_TRUE(Child("bg")->activeSelf());
}

TEST_F(PerksChoice, TheSpinRunsOnRealTimeWhileGameTimeStands) {
    UISkillSel::DelayShow(1.f);
    // 40 frames are 0.8 s of the one-second delay; the 12 after them bring it to 1.04 s.
    Frames(40);
    EXPECT_FALSE(UISkillSel::IsOpen()) << "the delay counts game time";
    Frames(12);
    ASSERT_TRUE(UISkillSel::IsOpen());
    const double gameTime = engine.clock().time();
    // The panel opened within the last few frames, so the strip has now spun for a little over 1.6
    // s, just short of 5/3 s. Six more frames add 0.12 s and carry it past the stop.
    Frames(80);  // 1.6 s of real time
    EXPECT_FALSE(Strip()->cmptAni);
    Press(Child("bg"));
    EXPECT_TRUE(UISkillSel::IsOpen()) << "no take before the strip stops";
    Frames(6);  // past 5/3 s
    EXPECT_TRUE(Strip()->cmptAni);
    // Over 80 frames have run since gameTime was read, yet the game clock has not moved.
    EXPECT_DOUBLE_EQ(engine.clock().time(), gameTime);
    EXPECT_EQ(textwidget::Get(Child("name")).value_or(""), "Front");
    EXPECT_EQ(textwidget::Get(Child("ad/c/desc")).value_or(""), "three more");

    // The hero's defeat closes the choice and cancels a pending one.
    RunForCombat().HideSkillSel();
    EXPECT_FALSE(UISkillSel::IsOpen());
    UISkillSel::DelayShow(1.f);
    RunForCombat().HideSkillSel();
    // Again longer than the delay, so a choice that was still pending would have opened by now.
    Frames(60);
    EXPECT_FALSE(UISkillSel::IsOpen());
    EXPECT_EQ(Count(), 2);
}

TEST_F(PerksChoice, NpcRollsTakeAndGiveBackCounts) {
    // Unlike the panel, this roll takes its count at once: 2 becomes 1 and the perk stays in the
    // library. The second roll returns the same perk and takes it out.
    SkillRPPtr a = UISkillSel::RollOneSkill();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pollCount, 1);
    SkillRPPtr b = UISkillSel::RollOneSkill();
    EXPECT_EQ(b, a);
    EXPECT_TRUE(UISkillSel::SkillLib.empty());
    EXPECT_FALSE(UISkillSel::RollOneSkill()) << "an empty library rolls none";
    UISkillSel::ReAddOne(b);
    ASSERT_EQ(UISkillSel::SkillLib.size(), 1u);
    // The perk is already back in the library, so this call only raises its count to 2 and adds no
    // second entry.
    UISkillSel::ReAddOne(a);
    EXPECT_EQ(UISkillSel::SkillLib.size(), 1u);
    EXPECT_EQ(Count(), 2);
}

}  // namespace
}  // namespace qv::drops_test
