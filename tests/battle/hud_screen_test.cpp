// The battle screen on its shipped template: the revive dialog, the red
// flash, the experience bar, the summon button, the boss arrow and the
// pause panel's ways in and out.
#include "battle/hud/ally_summons.h"
#include "battle/perks/ad_offer_look.h"
#include "battle/run/battle_time.h"
#include "combat/actions/act_auto_atk.h"
#include "hud_fixture.h"
#include "persist/profile/level_tables.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv::hud_test {
namespace {

class HudScreen : public HudWorld {
  protected:
    std::vector<int> results;
    void Open() {
        view->ShowRelifeDialog([this](int r) { results.push_back(r); });
    }
    // A rewarded ad that reports back when told, with the verdict given.
    std::function<void()> pendingAd;
    int adVerdict = 0;
    void ScriptAds() {
        test_support::Ads().look = [this](std::function<void()> cb, int) {
            pendingAd = std::move(cb);
        };
        test_support::Ads().chkResult = [this] { return adVerdict; };
    }
};

TEST_F(HudScreen, TheReviveCountdownRunsOutOnceAfterFiveTicks) {
    Open();
    EXPECT_TRUE(Shown(view->RelifeGO));
    // Every text the countdown shows, and when the result came (game time).
    std::vector<std::string> shown{TextOf(view->RelifeTxtCD)};
    const double start = engine.clock().time();
    double at = -1;
    for (int i = 0; i < 400 && results.empty(); ++i) {
        Frames();
        if (TextOf(view->RelifeTxtCD) != shown.back()) shown.push_back(TextOf(view->RelifeTxtCD));
        if (!results.empty()) at = engine.clock().time() - start;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(at, 5.0, 0.15);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(Shown(view->RelifeGO));
    EXPECT_EQ(view->RelifeTime, 5);
    Seconds(3);
    EXPECT_EQ(results.size(), 1u);
    // The buttons of a closed dialog pass nothing more.
    Click(view->RelifeBtnClose);
    Click(view->RelifeBtnDiamondRelife);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HudScreen, EachWayOutOfTheReviveDialogPassesExactlyOneResult) {
    ScriptAds();
    struct Case {
        const char* name;
        int diamonds;
        std::function<void()> act;
        int result;
        int diamondsAfter;
    } cases[] = {
        {"close", 50, [&] { Click(view->RelifeBtnClose); }, 0, 50},
        {"diamonds", 40, [&] { Click(view->RelifeBtnDiamondRelife); }, 2, 10},
        {"ad watched", 50,
         [&] {
             Click(view->RelifeBtnFreeRelife);
             Seconds(6);  // the countdown waits for the ad
             adVerdict = 0;
             pendingAd();
         },
         1, 50},
        {"ad skipped, then diamonds", 50,
         [&] {
             Click(view->RelifeBtnFreeRelife);
             adVerdict = 1;
             pendingAd();
             Click(view->RelifeBtnDiamondRelife);
         },
         2, 20},
    };
    for (const Case& c : cases) {
        results.clear();
        Role::ssd->mDiamond = c.diamonds;
        Open();
        c.act();
        Seconds(6);
        EXPECT_EQ(results, std::vector<int>{c.result}) << c.name;
        EXPECT_EQ(Role::ssd->mDiamond, c.diamondsAfter) << c.name;
        EXPECT_FALSE(Shown(view->RelifeGO)) << c.name;
        EXPECT_EQ(view->RelifeTime, 5) << c.name;
    }
}

TEST_F(HudScreen, TooFewDiamondsKeepTheDialogAndItsCountdown) {
    GameObject* tip = engine.Instantiate("UI/UIErrorTip", canvas);
    ASSERT_NE(tip, nullptr);
    Role::ssd->mDiamond = 29;
    Open();
    Seconds(1.01f);
    Click(view->RelifeBtnDiamondRelife);
    EXPECT_TRUE(UIErrorTip::Visible());
    EXPECT_EQ(Role::ssd->mDiamond, 29);
    EXPECT_TRUE(Shown(view->RelifeGO));
    EXPECT_TRUE(results.empty());
    Seconds(4.2f);
    EXPECT_EQ(results, std::vector<int>{0});  // the countdown went on
}

TEST_F(HudScreen, ARefusedOrFailedAdLeavesTheDialogWithItsCountdown) {
    ScriptAds();
    Role::ssd->mDiamond = 50;
    Open();
    Seconds(1.01f);  // "4"
    Tap(view->RelifeBtnFreeRelife);
    ASSERT_TRUE(pendingAd);
    Seconds(3);  // the countdown waits while the video plays
    EXPECT_EQ(TextOf(view->RelifeTxtCD), "4");
    adVerdict = 1;
    pendingAd();
    EXPECT_TRUE(Shown(view->RelifeGO));
    EXPECT_TRUE(results.empty());
    Seconds(1.01f);
    EXPECT_EQ(TextOf(view->RelifeTxtCD), "3") << "the countdown goes on";
    // Give Up and the diamond revive are still there: here, diamonds.
    Tap(view->RelifeBtnDiamondRelife);
    EXPECT_EQ(results, std::vector<int>{2});
    EXPECT_EQ(Role::ssd->mDiamond, 20);
    EXPECT_FALSE(Shown(view->RelifeGO));
}

TEST_F(HudScreen, WithoutAnAdServiceTheFreeReviveIsGreyedAndAPressOnlyTellsWhy) {
    GameObject* tip = engine.Instantiate("UI/UIErrorTip", canvas);
    ASSERT_NE(tip, nullptr);
    std::vector<int> tips;
    Connection tipsSeen = UIErrorTip::shownCode.Scoped([&](int c) { tips.push_back(c); });
    ScriptAds();
    test_support::Ads().service = false;
    Role::ssd->mDiamond = 10;
    Open();
    auto* look = view->RelifeBtnFreeRelife->GetComponent<AdOfferLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->greyed());
    EXPECT_FALSE(view->RelifeBtnDiamondRelife->GetComponent<AdOfferLook>());
    Tap(view->RelifeBtnFreeRelife);
    EXPECT_EQ(tips, std::vector<int>{79});
    EXPECT_FALSE(pendingAd) << "no video is asked for";
    EXPECT_TRUE(Shown(view->RelifeGO));
    Seconds(1.01f);
    EXPECT_EQ(TextOf(view->RelifeTxtCD), "4") << "the countdown goes on";
    // Too few diamonds, then Give Up: one result, a refusal.
    Tap(view->RelifeBtnDiamondRelife);
    EXPECT_TRUE(Shown(view->RelifeGO));
    Tap(view->RelifeBtnClose);
    EXPECT_EQ(results, std::vector<int>{0});
    // A service attached later: the next dialog's button is as it was made.
    test_support::Ads().service = true;
    results.clear();
    Open();
    EXPECT_FALSE(look->greyed());
}

TEST_F(HudScreen, AnAdAnsweringAfterTheRunClosedTheDialogGrantsNothing) {
    ScriptAds();
    Open();
    Click(view->RelifeBtnFreeRelife);
    hud::CloseBattlePopups();  // the run ends while the ad plays
    pendingAd();
    Seconds(6);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Shown(view->RelifeGO));
}

TEST_F(HudScreen, TheFlashFollowsLowHealthAndHits) {
    auto hp = [&](float v) { hero->mCurAttri.setv(AAttri::hp, v); };
    hp(50);
    EXPECT_FALSE(view->lifeFlushShown());
    Actor::heroHurt.Emit();  // a hit: shown for 1.1 s
    EXPECT_TRUE(view->lifeFlushShown());
    hp(30);  // below a third while shown: stays as it is
    Seconds(1.2f);
    EXPECT_FALSE(view->lifeFlushShown());  // the hit's timer hid it
    hp(25);                                // the next change below a third shows it, without end
    EXPECT_TRUE(view->lifeFlushShown());
    Seconds(3);
    EXPECT_TRUE(view->lifeFlushShown());
    hp(80);
    EXPECT_FALSE(view->lifeFlushShown());
}

TEST_F(HudScreen, TheExperienceBarIsClampedAndAnEmptyTableCannotDivide) {
    auto fill = [&] { return view->expSlider->GetComponent<Image>()->fillAmount; };
    LevelUpSD::exps = {10, 30, 60};
    Role::SetCurExp(5);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_EQ(TextOf(view->lvl), "LV.1");
    Role::SetCurExp(45);
    EXPECT_FLOAT_EQ(fill(), 0.75f);
    EXPECT_EQ(TextOf(view->lvl), "LV.3");
    Role::SetCurExp(500);  // beyond the table
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_EQ(TextOf(view->lvl), "LV.4");
    Role::SetCurExp(-7);
    EXPECT_FLOAT_EQ(fill(), 0.f);
    LevelUpSD::exps = {0};  // a broken table with a threshold of 0
    Role::SetCurExp(3);
    EXPECT_FLOAT_EQ(fill(), 1.f);
    LevelUpSD::exps.clear();
}

class HudSummon : public HudScreen {
  protected:
    GameObject* Button() { return view->ZhaoHuanSkillCDProgress->parent(); }
    int Allies() {
        int n = 0;
        for (auto& r : Actor::teams[Actor::team_hero])
            if (Actor* a = r.get(); a && a->isDummy) ++n;
        return n;
    }
    void SetUp() override {
        HudScreen::SetUp();
        Layout();
        MonsterSD::table.Set(6001, [] {
            SdRecord r;
            r.Set("resname", "actor/monster/c01_boss_ally");
            r.Set("hp", "500");
            return r;
        }());
    }
    struct Bounty : AllySummons {
        std::optional<int> AllyMonster(int row, int mode) override {
            if (row != 1) return std::nullopt;
            return mode == 0 ? 6001 : 6999;  // the hard mode's ally has no row
        }
    } allies;
    ScopedSeam<AllySummons> alliesProvided{&allies};
    void Unused() {}
};

TEST_F(HudSummon, HiddenWithoutAnAllyAndReadyFiveSecondsIntoTheRun) {
    Frames(2);
    EXPECT_FALSE(Button()->activeSelf());
    Role::LvlProgress->wanted.AtkHelpBossId = 1;
    Seconds(4.8f);
    EXPECT_TRUE(Button()->activeSelf());
    EXPECT_FALSE(Shown(view->ZhaoHuanSkillGlow));
    Seconds(0.3f);
    EXPECT_TRUE(Shown(view->ZhaoHuanSkillGlow));
    EXPECT_FLOAT_EQ(BattleView::summonCharge(), 1.f);
}

TEST_F(HudSummon, ADoubleTapSummonsOnceAndSpendsTheCharge) {
    Role::LvlProgress->wanted.AtkHelpBossId = 1;
    BattleView::setSummonCharge(1);
    Frames();
    ASSERT_TRUE(Shown(view->ZhaoHuanSkillGlow));
    view->OnSummonClick();
    view->OnSummonClick();
    Seconds(0.2f);
    view->OnSummonClick();  // the charge is gone
    Seconds(0.2f);
    EXPECT_EQ(Allies(), 1);
    EXPECT_LT(BattleView::summonCharge(), 0.2f);
    Actor* ally = nullptr;
    for (auto& r : Actor::teams[Actor::team_hero])
        if (r && r->isDummy) ally = r.get();
    ASSERT_NE(ally, nullptr);
    EXPECT_FALSE(ally->canDieDrop);
    EXPECT_TRUE(ally->GetComponent<HeroDummy>() != nullptr);
}

TEST_F(HudSummon, AFailedSummonIsLoggedAndLeavesTheChargeFull) {
    Role::LvlProgress->wanted.AtkHelpBossId = 1;
    Role::SetCurMode(1);
    BattleView::setSummonCharge(1);
    Frames();
    view->OnSummonClick();
    Seconds(0.2f);
    EXPECT_TRUE(Logged("monster id error id=6999"));
    EXPECT_EQ(Allies(), 0);
    EXPECT_FLOAT_EQ(BattleView::summonCharge(), 1.f);
    EXPECT_TRUE(Shown(view->ZhaoHuanSkillGlow));  // ready to try again
}

TEST_F(HudScreen, TheBossArrowPointsAtAnOffScreenBoss) {
    Layout();
    GameObject* cam = engine.Create("MainCamera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().setPosition(Vec3(0, 10, -8));
    cam->transform().setEulerAngles(Vec3(50, 0, 0));
    GameObject* boss = engine.Create("boss");
    LvlsConfig::inst->bossGO = boss;
    GameObject* arrow = view->bossTipArrow->gameObject();
    boss->transform().setPosition(Vec3(0, 0, 0));  // in view
    Frames();
    EXPECT_FALSE(arrow->activeSelf());
    boss->transform().setPosition(Vec3(60, 0, 0));  // far to the right
    Frames();
    ASSERT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(view->bossTipArrow->anchoredPosition.x, view->arrowOuter.x, 1e-3f);
    EXPECT_LT(arrow->transform().localEulerAngles().z, 360.f);
    const float rot = arrow->transform().localEulerAngles().z;
    EXPECT_GT(rot, 180.f);  // turned clockwise, toward the right
    LvlsConfig::inst->bossGO.reset();
    Frames();
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(HudScreen, PauseFreezesAndEveryWayOutRestoresTime) {
    Layout();
    auto scale = [&] { return engine.clock().timeScale(); };
    // The pause button.
    Click(view->pause);
    EXPECT_TRUE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(scale(), 0.f);
    Click(UIPause::inst->cgame);
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(scale(), 1.f);
    // Escape opens it, a second Escape (a later frame) resumes.
    input::SetKey(Key::Escape, true);
    Frames();
    input::SetKey(Key::Escape, false);
    EXPECT_TRUE(UIPause::IsShown());
    Frames();
    input::SetKey(Key::Escape, true);
    Frames();
    input::SetKey(Key::Escape, false);
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(scale(), 1.f);
    // Focus loss while a fight runs.
    LvlsConfig::StateForTests().fireing = true;
    view->OnApplicationPause(true);
    EXPECT_TRUE(UIPause::IsShown());
    // Frozen already: a second way in changes nothing.
    view->OpenPause();
    EXPECT_FLOAT_EQ(scale(), 0.f);
    UIPause::inst->OnAbandonCancel();  // cancelling the abandon resumes play
    EXPECT_FALSE(UIPause::IsShown());
    EXPECT_FLOAT_EQ(scale(), 1.f);
    // No fight: focus loss leaves the game running.
    LvlsConfig::StateForTests().fireing = false;
    view->OnApplicationPause(true);
    EXPECT_FALSE(UIPause::IsShown());
}

}  // namespace
}  // namespace qv::hud_test

namespace qv::hud_test {
namespace {

TEST_F(HudScreen, TheReviveDialogKeepsTimeRunningAndPausingInSlowMotionResumesSlow) {
    Layout();
    auto scale = [&] { return engine.clock().timeScale(); };
    BattleRun::Begin(false);
    // The revive dialog counts down in game time: it never stops time.
    BattleTime::SetSlowMotion(true);
    Open();
    EXPECT_FLOAT_EQ(scale(), BattleTime::kSlowScale);
    BattleTime::SetSlowMotion(false);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    Seconds(1.1f);
    EXPECT_EQ(TextOf(view->RelifeTxtCD), "4");
    Click(view->RelifeBtnClose);
    // Paused during slow motion: resuming goes back to the slow motion.
    BattleTime::SetSlowMotion(true);
    Click(view->pause);
    EXPECT_FLOAT_EQ(scale(), 0.f);
    Click(UIPause::inst->cgame);
    EXPECT_FLOAT_EQ(scale(), BattleTime::kSlowScale);
    BattleTime::Reset();
}

TEST_F(HudScreen, ListenersComeAndGoWithTheScreen) {
    // Hits and the boss bar reach the screen through connections it holds
    // itself: nothing global to re-bind, nothing left behind.
    EXPECT_FALSE(Shown(view->LifeFlushGO));
    Actor::heroHurt.Emit();
    EXPECT_TRUE(Shown(view->LifeFlushGO));
    EXPECT_EQ(Actor::heroHurt.size(), 1u);
    EXPECT_EQ(LvlsConfig::bossFill.size(), 1u);
    Engine::Get().DestroyImmediate(view->gameObject());
    EXPECT_TRUE(Actor::heroHurt.empty()) << "the screen's listeners go with it";
}

// Canvas rectangle of a widget: lower-left and upper-right corners.
std::pair<Vec2, Vec2> RectOf(GameObject* g) {
    Vec2 c[4];
    g->GetComponent<RectTransform>()->GetCanvasCorners(c);
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}
bool Overlap(GameObject* a, GameObject* b) {
    auto [a0, a1] = RectOf(a);
    auto [b0, b1] = RectOf(b);
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}
bool Inside(GameObject* inner, GameObject* outer) {
    auto [i0, i1] = RectOf(inner);
    auto [o0, o1] = RectOf(outer);
    return i0.x >= o0.x - 0.01f && i0.y >= o0.y - 0.01f && i1.x <= o1.x + 0.01f &&
           i1.y <= o1.y + 0.01f;
}

TEST_F(HudScreen, ThePauseButtonClearsTheBarsAndBadgesStayInTheirIcons) {
    GameObject* box = engine.Instantiate("UI/UIMsgBox", canvas);
    ASSERT_NE(box, nullptr);
    for (Vec2i size : {Vec2i(1080, 1920), Vec2i(1080, 2340), Vec2i(1440, 3120)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        screen::Set(size.x, size.y);
        Frames(1);
        GameObject* pause = view->pause.get();
        EXPECT_FALSE(Overlap(pause, view->expSlider->parent()));  // the bar's back
        EXPECT_FALSE(Overlap(pause, view->bossHpSlider.get()));
        EXPECT_FALSE(Overlap(pause, view->lvl.get()));
        for (auto& r : UIJieShuan::inst->images) {
            GameObject* icon = r.get();
            ASSERT_FALSE(icon->children().empty());
            EXPECT_TRUE(Inside(icon->children().front(), icon)) << icon->name();
        }
        GameObject* rs = box->GetComponent<UIMsgBox>()->GetItemsBox->Find("rs");
        ASSERT_NE(rs, nullptr);
        for (GameObject* slot : rs->children())
            EXPECT_TRUE(Inside(slot->Find("t"), slot)) << slot->name();
    }
}

}  // namespace
}  // namespace qv::hud_test
