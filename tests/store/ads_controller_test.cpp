// The rewarded-ad controller: the verdict with and without development
// mode, one verdict per look, and the full watch flow of an ad service.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/perks/battle_ads.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "shell/text/ctt.h"
#include "store/ads/hero_full_video_ad.h"
#include "store/ads/register_ads.h"
#include "support/analytics_recorder.h"
#include "support/shipped_tables.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {
namespace {

// An ad service that never answers by itself: the test plays its calls.
class SilentAd : public HeroFullVideoAd {
  public:
    void Play() override { ++plays; }
    int plays = 0;
};

class AdsController : public ::testing::Test {
  protected:
    void SetUp() override {
        // The code texts the screens and tips look up, as shipped.
        ctt::Load(test_support::ShippedTable("errcode"));
        paths::SetDevMode(false);
        RegisterAdsComponents();
        listening.push_back(UIErrorTip::shownCode.Scoped([this](int c) { tips.push_back(c); }));
        listening.push_back(UINetWaiting::showAsked.Scoped([this] { ++overlays; }));
        listening.push_back(UINetWaiting::hideAsked.Scoped([this] { ++overlayDowns; }));
        // Spend any verdict a previous test left armed.
        HeroFullVideoAd::ChkResult();
        tips.clear();
    }
    void TearDown() override {
        paths::SetDevMode(false);
        HeroFullVideoAd::AttachService(false);
        listening.clear();
    }
    // Runs an offer through the battle seam; returns whether it granted.
    bool Offer(int where = AdWhere::box) {
        bool granted = false, ran = false;
        BattleAds::Look(
            [&] {
                ran = true;
                granted = BattleAds::ChkResult() == 0;
            },
            where);
        EXPECT_TRUE(ran) << "the callback runs at once";
        return granted;
    }
    template <class T = HeroFullVideoAd>
    T* Controller() {
        return engine.Create("ads")->AddComponent<T>();
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) engine.Frame(0.02f);
    }

    Engine engine;
    std::vector<int> tips;
    test_support::AnalyticsRecorder analytics;
    // The ad events reported so far, as (place, outcome).
    std::vector<std::pair<int, int>> Events() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : analytics.events)
            for (int w = 0; w < DataReport::kAdWhereCount; ++w)
                for (int o = 0; o < DataReport::kAdEventCount; ++o)
                    if (DataReport::AdEventName(w, o) == e.name) out.push_back({w, o});
        return out;
    }
    std::vector<Connection> listening;
    // The ad controller as the game reaches it from below the store.
    struct ToController : RewardedAds {
        void AdLook(std::function<void()> cb, int w) override {
            HeroFullVideoAd::AdLook(std::move(cb), w);
        }
        int ChkResult() override { return HeroFullVideoAd::ChkResult(); }
        bool HasAdService() override { return HeroFullVideoAd::HasService(); }
    } controller;
    ScopedSeam<RewardedAds> controllerProvided{&controller};
    int overlays = 0, overlayDowns = 0;
};

TEST_F(AdsController, VerdictsOfTheOfferEntry) {
    const struct {
        const char* name;
        bool dev, controller;
        bool granted;
        std::vector<int> tips;
    } cases[] = {
        {"development mode grants", true, true, true, {}},
        {"development mode grants without a controller", true, false, true, {}},
        {"no ad service: nothing was watched", false, true, false, {48}},
        {"no controller", false, false, false, {49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paths::SetDevMode(c.dev);
        GameObject* go = c.controller ? Controller()->gameObject() : nullptr;
        tips.clear();
        EXPECT_EQ(Offer(), c.granted);
        EXPECT_EQ(tips, c.tips);
        EXPECT_TRUE(Events().empty()) << "the offer entry reports nothing";
        // The verdict is used once: asking again without a new look refuses.
        tips.clear();
        EXPECT_NE(HeroFullVideoAd::ChkResult(), 0);
        EXPECT_EQ(tips.size(), 1u);
        if (go) engine.DestroyImmediate(go);
    }
}

TEST_F(AdsController, AnAdServiceExistsInDevelopmentModeOrOnceOneAttached) {
    Controller();
    EXPECT_FALSE(BattleAds::Available()) << "outside development mode nothing shows videos";
    paths::SetDevMode(true);
    EXPECT_TRUE(BattleAds::Available());
    paths::SetDevMode(false);
    HeroFullVideoAd::AttachService(true);
    EXPECT_TRUE(BattleAds::Available());
    // With a service the verdict rules are unchanged: an offer through the
    // entry without a video still grants nothing.
    tips.clear();
    EXPECT_FALSE(Offer());
    EXPECT_EQ(tips, std::vector<int>{48});
    HeroFullVideoAd::AttachService(false);
    EXPECT_FALSE(BattleAds::Available());
}

TEST_F(AdsController, AFullLookGrantsOnceAndReportsOnce) {
    HeroFullVideoAd* ad = Controller();
    int verdict = -1;
    bool lookingInCallback = true;
    ad->Look(
        [&] {
            lookingInCallback = ad->Looking();
            verdict = HeroFullVideoAd::ChkResult();
        },
        AdWhere::wanted);
    EXPECT_EQ(verdict, 0);
    EXPECT_FALSE(lookingInCallback);
    EXPECT_EQ(Events(), (std::vector<std::pair<int, int>>{{AdWhere::wanted, AdEvent::playSucc}}));
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(overlayDowns, 1);
    EXPECT_NE(HeroFullVideoAd::ChkResult(), 0) << "no second grant from the same look";
    // The earlier look's outcome is not granted again by an offer without a video.
    EXPECT_FALSE(Offer());
}

TEST_F(AdsController, AServiceDrivenLook) {
    SilentAd* ad = Controller<SilentAd>();
    std::vector<int> verdicts;
    auto cb = [&] { verdicts.push_back(HeroFullVideoAd::ChkResult()); };

    ad->Look(cb, AdWhere::signIn);
    EXPECT_EQ(ad->plays, 1);
    // A second look while one is in progress: its callback runs at once and
    // is refused; the first goes on.
    ad->Look(cb, AdWhere::box);
    EXPECT_EQ(verdicts, std::vector<int>{1});
    EXPECT_EQ(tips, std::vector<int>{49});
    EXPECT_EQ(ad->adw, AdWhere::signIn);

    ad->OnLoadCmpt();
    ad->OnLoadCmpt();
    ad->OnGetReward();
    ad->OnGetReward();
    ad->OnAdClose();
    Seconds(0.5f);
    EXPECT_EQ(verdicts, (std::vector<int>{1, 0}));
    EXPECT_EQ(Events(), (std::vector<std::pair<int, int>>{{AdWhere::signIn, AdEvent::loadSucc},
                                                          {AdWhere::signIn, AdEvent::playSucc}}));
    EXPECT_EQ(overlayDowns, 1) << "the overlay comes down once per look";
}

TEST_F(AdsController, SkippedErroredAndTimedOutLooksGrantNothing) {
    SilentAd* ad = Controller<SilentAd>();
    std::vector<int> verdicts;
    auto cb = [&] { verdicts.push_back(HeroFullVideoAd::ChkResult()); };

    ad->Look(cb, AdWhere::get_tili);
    ad->OnGetReward();
    ad->OnSkippedVideo();
    ad->OnAdClose();
    Seconds(0.5f);
    ad->Look(cb, AdWhere::get_tili);
    ad->OnAdError("no fill");
    Seconds(0.5f);
    ad->Look(cb, AdWhere::get_tili);
    Seconds(11.f);
    EXPECT_EQ(verdicts.size(), 2u) << "still waiting before 12 s";
    Seconds(1.5f);

    EXPECT_EQ(verdicts, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(tips, (std::vector<int>{48, 47, 47}));
    EXPECT_EQ(ad->information, "no fill");
    const std::vector<std::pair<int, int>> want = {{AdWhere::get_tili, AdEvent::playSucc},
                                                   {AdWhere::get_tili, AdEvent::breaked},
                                                   {AdWhere::get_tili, AdEvent::loadFailed}};
    EXPECT_EQ(Events(), want);
}

TEST_F(AdsController, AnOfferBecomingVisibleIsReported) {
    GameObject* offer = engine.Create("offer");
    offer->SetActive(false);
    offer->AddComponent<AdShowReport>()->w = AdWhere::reLvl2;
    offer->SetActive(true);
    EXPECT_TRUE(Events().empty()) << "no controller, no report";
    Controller();
    offer->SetActive(false);
    offer->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::pair<int, int>>{{AdWhere::reLvl2, AdEvent::adShow}}));
}

}  // namespace
}  // namespace qv
