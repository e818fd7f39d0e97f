// The main menu on the shipped screen: the chapter map's locks and buttons,
// the mode switch, the chapter panel's begin routine with its stamina rule
// (one entry's cost, twice for the boosted entry, through the clamping
// setter) and the boosted entry through the ad controller.
#include <gtest/gtest.h>

#include "battle/level/register_level.h"
#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "combat/game_layers.h"
#include "combat/register_combat.h"
#include "platform/core/component_registry.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/scene_theme.h"
#include "platform/ui/scroll_view.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"
#include "progression/menu/menu_seams.h"
#include "progression/menu/register_menu.h"
#include "support/error_log.h"
#include "support/menu_world.h"
#include "support/shipped_languages.h"
#include "support/shipped_tables.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

using test_support::MakeTable;

struct Offers : MenuOffers {
    int cost = 5;
    int buyStamina = 0, firstPay = 0, activity = 0;
    int StaminaCost() override { return cost; }
    int64_t StaminaWait(int points) override { return points * 600 - 30; }
    void OpenBuyStamina() override { ++buyStamina; }
    void OpenFirstPay() override { ++firstPay; }
    void ActivityTimeUpdate() override { ++activity; }
};

SdTable Chapters(const char* suffix) {
    SdTable t;
    for (int c = 1; c <= 14; ++c) {
        SdRecord r;
        r.Set("name", std::string("Ch") + std::to_string(c) + suffix);
        r.Set("lvls", "10");
        r.Set("desc", "d");
        if (c <= 2) {
            r.Set("scene", c == 1 ? "chapter01" : "chapter02");
            r.Set("monsters", c == 1 ? "c01" : "c02");
        }
        t.Set(c, r);
    }
    return t;
}

class Menu : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterEngineComponents();
        RegisterPhysicsComponents();
        RegisterNavComponents();
        RegisterCombatComponents();
        RegisterLevelComponents();
        ComponentRegistry::Get().Add<LvlsConfig>();
        RegisterMenuComponents();
        RegisterTouchComponents();
        BattleRun::Reset();
        Role::LvlProgress->e[1] = 1;
        Role::SetCurMode(0);
        Role::SetCurLevel(1);
        ChapterSD::table = Chapters("");
        {
            // The menu holds screens of the shop and the daily economy, whose
            // components live in higher layers that this suite does not link:
            // the loader names each of them and leaves it out, and nothing else.
            test_support::ErrorLog higherLayers;
            root = engine.Instantiate("UI/MainView", canvas);
            for (const std::string& line : higherLayers.lines) {
                bool known = false;
                for (const char* type :
                     {"UIShop", "UIChargeDiamond", "TBoxDiamond", "TBoxCoin", "TBoxLiBaoYueKa",
                      "TBoxLiBaoMat", "TBoxLiBaoEquip", "TBoxLiBaoDiamond", "UIFirstPay",
                      "UIBuyTiLi", "UIActivityPay"})
                    known |= line.find("unknown component type \"" + std::string(type) + "\"") !=
                             std::string::npos;
                EXPECT_TRUE(known) << line;
            }
        }
        ASSERT_NE(root, nullptr);
        engine.Frame(kDt);
        map = MapView::inst;
        sel = MapSelView::inst;
        ASSERT_TRUE(map && sel);
    }
    void TearDown() override {
        BattleRun::Reset();
        ChapterSD::table = {};
        MenuWorld::TearDown();
    }
    bool Locked(int i) { return map->locks[size_t(i)]->activeSelf(); }
    // Opens chapter c's panel and presses begin; runs until the run is on.
    bool Enter(int c) {
        CloseMessages();
        ClearTip();
        if (!sel->gameObject()->activeSelf()) Click(map->mapbtns[size_t(c - 1)].get());
        if (!sel->OnBegin()) return false;
        for (int i = 0; i < 300 && sel->Loading(); ++i) engine.Frame(kDt);
        EXPECT_FALSE(sel->Loading());
        return BattleRun::state() != RunState::Idle;
    }
    PhysicsSystem phys{engine, GameLayerMatrix()};
    NavSystem nav{engine};
    Offers offers;
    struct Cap : StaminaCap {
        int32_t TiliMax() override { return 30; }
    } cap;
    // The ad controller: counts looks and answers with `verdict`.
    struct Ads : RewardedAds {
        int looks = 0, lastWhere = -1, verdict = 0;
        void AdLook(std::function<void()> cb, int where) override {
            ++looks;
            lastWhere = where;
            cb();
        }
        int ChkResult() override { return verdict; }
        bool HasAdService() override { return service; }
        bool service = true;
    } ads;
    ScopedSeam<MenuOffers> offersSeam{&offers};
    ScopedSeam<StaminaCap> capSeam{&cap};
    ScopedSeam<RewardedAds> adsSeam{&ads};
    GameObject* root = nullptr;
    MapView* map = nullptr;
    MapSelView* sel = nullptr;
};

TEST_F(Menu, MapShowsTheTableWithLocksAndHidesButtonsBeyondIt) {
    EXPECT_FALSE(Locked(0));
    for (int i = 1; i < 14; ++i) EXPECT_TRUE(Locked(i)) << i;
    EXPECT_TRUE(map->mapbtns[13]->activeSelf());
    EXPECT_FALSE(map->mapbtns[14]->activeSelf()) << "15 buttons, 14 chapters";
    EXPECT_EQ(map->names[0]->GetComponent<Text>()->text, "Ch1");
    // A shorter table hides more buttons; a refresh binds one click each.
    ChapterSD::table = MakeTable({{1, {{"name", "Only"}, {"scene", "chapter01"}}}});
    map->UpdateUI();
    map->UpdateUI();
    EXPECT_FALSE(map->mapbtns[1]->activeSelf());
    Click(map->mapbtns[0].get());
    EXPECT_TRUE(sel->gameObject()->activeSelf());
    EXPECT_FALSE(map->gameObject()->activeSelf());
    EXPECT_EQ(sel->MapName->GetComponent<Text>()->text, "Only");
}

TEST_F(Menu, ABountysChapterOpensItsPanelAsItsMapButtonWould) {
    Role::LvlProgress->e[2] = 1;
    map->UpdateUI();
    const struct {
        int chapter;
        bool opens;
    } cases[] = {{2, true}, {1, true}, {5, false} /* locked */, {99, false} /* not on the map */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        sel->gameObject()->SetActive(false);
        map->gameObject()->SetActive(true);
        MapView::ChapterSelected = 0;
        EXPECT_EQ(map->OpenChapter(c.chapter), c.opens);
        EXPECT_EQ(sel->gameObject()->activeSelf(), c.opens);
        EXPECT_EQ(MapView::ChapterSelected, c.opens ? c.chapter : 0);
        if (c.opens)
            EXPECT_EQ(sel->MapName->GetComponent<Text>()->text, "Ch" + std::to_string(c.chapter));
    }
}

TEST_F(Menu, AChapterWithoutASceneGivesTip2) {
    Role::LvlProgress->e[3] = 1;
    map->UpdateUI();
    EXPECT_FALSE(map->SelectChapter(3, 2));
    EXPECT_EQ(Tip(), "Not open");
    EXPECT_FALSE(sel->gameObject()->activeSelf());
}

TEST_F(Menu, ALockedChapterSaysWhatOpensIt) {
    ASSERT_GE(map->mapbtns.size(), 2u);
    Click(map->mapbtns[1].get());
    EXPECT_EQ(Tip(), "Clear chapter 1 first");
    EXPECT_FALSE(sel->gameObject()->activeSelf()) << "no panel for a locked chapter";
}

TEST_F(Menu, BeginTakesOneCostOrTwoForTheBoostedEntryAndClamps) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    // Boosted entries earn their boost through the ad controller.
    struct Case {
        int tili;
        bool boosted;
        bool starts;
        int after;
    } cases[] = {
        {5, false, true, 0},   // exactly the cost
        {4, false, false, 4},  // too little: tip 14
        {5, true, true, 0},    // boosted with one cost in stock: starts, leaves 0
        {12, true, true, 2},
        {45, false, true, 30},  // 40 after the cost, above the cap of 30: the clamp cuts it
        {4, true, false, 4},    // the refusal uses the single cost in both modes
        {2, false, false, 2},   // three short: a run is three points away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tili << (c.boosted ? " boosted" : ""));
        ssd().mTili = c.tili;
        Click(map->mapbtns[0].get());
        ASSERT_TRUE(sel->gameObject()->activeSelf());
        EXPECT_FALSE(MapSelView::AdFire);
        EXPECT_EQ(sel->beginBtn->Find("reward")->GetComponent<Text>()->text, "X5");
        if (c.boosted) {
            Click(sel->beginBtn->Find("ad"));
            EXPECT_TRUE(MapSelView::AdFire);
            EXPECT_EQ(sel->beginBtn->Find("reward")->GetComponent<Text>()->text, "X10");
        }
        EXPECT_EQ(Enter(1), c.starts);
        EXPECT_EQ(ssd().mTili, c.after);
        EXPECT_EQ(Tip(), "");
        if (!c.starts) {
            // The refusal says when stamina comes back (600 s a point here,
            // 30 s to the next) and offers to buy some.
            GameObject* box = UIMsgBox::inst->ChkBoxTwoBtn.get();
            ASSERT_TRUE(box->activeInHierarchy());
            EXPECT_EQ(box->Find("t")->GetComponent<Text>()->text, "No stamina");
            EXPECT_EQ(
                box->Find("c")->GetComponent<Text>()->text,
                c.tili == 4 ? "Next in 09:30\nA run in 09:30" : "Next in 09:30\nA run in 29:30");
            EXPECT_EQ(box->Find("btn/t")->GetComponent<Text>()->text, "Buy stamina");
            const int bought = offers.buyStamina;
            Click(box->Find("btn"));
            EXPECT_EQ(offers.buyStamina, bought + 1);
            CloseMessages();
        }
        if (c.starts) {
            EXPECT_EQ(BattleRun::adBoosted, c.boosted);
            Run(1.2f);  // the fade
            EXPECT_FALSE(MainView::Visible());
            BattleRun::OnPassLvl(ExitBattleType::breaked);
            Run(0.1f);
            MainView::Show(true);
        } else {
            sel->OnHome();
        }
        sel->gameObject()->SetActive(false);
        map->gameObject()->SetActive(true);
    }
    EXPECT_EQ(ads.looks, 3);
    EXPECT_EQ(ads.lastWhere, AdWhere::reLvl);
    EXPECT_TRUE(logged.Has("battle screens: no interface canvas"));
}

TEST_F(Menu, AFailedAdLeavesTheEntryNormal) {
    ads.verdict = 1;
    Click(map->mapbtns[0].get());
    Click(sel->beginBtn->Find("ad"));
    EXPECT_FALSE(MapSelView::AdFire);
    EXPECT_EQ(sel->beginBtn->Find("reward")->GetComponent<Text>()->text, "X5");
    EXPECT_TRUE(sel->beginBtn->Find("ad")->activeSelf());
}

TEST_F(Menu, WithoutAnAdServiceTheBoostIsGreyedAndSaysWhy) {
    ads.service = false;
    std::vector<int> codes;
    Connection tips = UIErrorTip::shownCode.Scoped([&](int code) { codes.push_back(code); });
    Click(map->mapbtns[0].get());
    GameObject* ad = sel->beginBtn->Find("ad");
    auto* look = ad->GetComponent<AdOfferLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->greyed());
    Click(ad);
    EXPECT_EQ(ads.looks, 0) << "no video is asked for";
    EXPECT_EQ(codes, std::vector<int>{79});
    EXPECT_FALSE(MapSelView::AdFire);
    EXPECT_TRUE(ad->activeSelf());
    // A service that attaches later: the panel shows the offer again.
    ads.service = true;
    sel->OnHome();
    Click(map->mapbtns[0].get());
    EXPECT_FALSE(look->greyed());
    Click(ad);
    EXPECT_EQ(ads.looks, 1);
    EXPECT_TRUE(MapSelView::AdFire);
}

TEST_F(Menu, TheChapterPanelAndTheHiddenMapTakeTheNewLanguage) {
    test_support::ShippedLanguages languages(engine);
    ChapterSD::Register();
    languages.Load();
    struct WithEvents : MenuScreens {
        bool Has(Screen s) override { return s == Screen::Events; }
        bool Open(Screen) override { return true; }
        bool Shown(Mark) override { return false; }
    } screens;
    ScopedSeam<MenuScreens> provided(&screens);
    map->UpdateUI();
    EXPECT_TRUE(map->eventsBox->activeSelf());
    Click(map->mapbtns[0].get());
    EXPECT_FALSE(map->eventsBox->activeSelf()) << "it goes with the map";
    auto text = [](const Ref<GameObject>& g) { return g->GetComponent<Text>()->text; };
    for (const char* folder : {"", "english/"}) {
        SCOPED_TRACE(folder);
        if (*folder) languages.ToEnglish();
        const SdTable chapters = test_support::ShippedTable("chapters", folder);
        EXPECT_EQ(text(sel->MapName), chapters.Find(1)->Get("name"));
        EXPECT_EQ(text(sel->Desc), chapters.Find(1)->Get("desc"));
        EXPECT_FALSE(map->eventsBox->activeSelf()) << "the hidden map stays hidden";
    }
    // The map was hidden behind the panel; it shows the new names on return.
    sel->OnHome();
    EXPECT_EQ(text(map->names[1]),
              test_support::ShippedTable("chapters", "english/").Find(2)->Get("name"));
}

TEST_F(Menu, TheDiamondPressShowsTheShopsDiamondsAtItsTop) {
    MainView* v = MainView::inst;
    v->SelectTab(MainView::kTabShop);
    engine.Frame(kDt);
    std::vector<ScrollView*> views;
    v->views[MainView::kTabShop]->GetComponentsInChildren(views, true);
    ASSERT_EQ(views.size(), 1u);
    ScrollView* shop = views[0];
    ScrollBar* bar = shop->verticalScrollbar.get();
    ASSERT_NE(bar, nullptr);
    bar->SetValue(0);  // the player scrolled to the packs at the bottom
    ASSERT_FLOAT_EQ(shop->normalizedPosition().y, 0.f);
    v->OnBuyDiamond();
    EXPECT_FLOAT_EQ(shop->normalizedPosition().y, 1.f);
    // The bar's handle stands at its top, where the page is.
    EXPECT_FLOAT_EQ(bar->handleRect->anchorMax.y, 1.f);
}

TEST_F(Menu, HardModeRedrawsWithItsOwnLocks) {
    // Switching modes loads the hard table; here it is given directly.
    Role::SetCurMode(1);
    ChapterSD::table = Chapters(" (Hard)");
    map->UpdateUI();
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(Locked(i)) << "nothing cleared in easy mode";
    EXPECT_EQ(map->names[0]->GetComponent<Text>()->text, "Ch1 (Hard)");
    Role::LvlProgress->h[1] = 1;
    map->UpdateUI();
    EXPECT_FALSE(Locked(0));
}

TEST_F(Menu, EveryShowingTellsTheScreensBehindIt) {
    // The sign-in calendar behind the menu is rebuilt each time it shows.
    struct Counting : MenuScreens {
        bool Has(Screen) override { return false; }
        bool Open(Screen) override { return false; }
        bool Shown(Mark) override { return false; }
        void MenuShown() override { ++shown; }
        int shown = 0;
    } screens;
    ScopedSeam<MenuScreens> provided(&screens);
    MainView::Show(false);
    MainView::Show(true);
    EXPECT_EQ(screens.shown, 1);
    MainView::Show(false);
    EXPECT_EQ(screens.shown, 1);
    MainView::Show(true);
    EXPECT_EQ(screens.shown, 2);
}

TEST_F(Menu, TopBarAndTabsAndTheIdleRewardButton) {
    ssd().mTili = 12;
    ssd().mCurCoin = 345;
    MainView* v = MainView::inst;
    v->RefreshTop();
    EXPECT_EQ(v->strength->GetComponent<Text>()->text, "12/30");
    EXPECT_EQ(v->CoinNum->GetComponent<Text>()->text, "345");
    EXPECT_FALSE(v->offliGift->activeSelf());
    ssd().mInbornLvls.native()[7] = 1;
    v->CheckOfflRewardBtnVH();
    EXPECT_FALSE(v->offliGift->activeSelf()) << "no idle-reward screen: no button";
    struct WithIdleRewards : MenuScreens {
        bool Has(Screen s) override { return s == Screen::IdleRewards; }
        bool Open(Screen) override { return true; }
        bool Shown(Mark) override { return false; }
    } screens;
    ScopedSeam<MenuScreens> provided(&screens);
    v->CheckOfflRewardBtnVH();
    EXPECT_TRUE(v->offliGift->activeSelf());
    // Tabs: one page at a time, and the chapter panel goes with a tab change.
    Click(map->mapbtns[0].get());
    v->SelectTab(MainView::kTabShop);
    EXPECT_TRUE(v->views[MainView::kTabShop]->activeSelf());
    EXPECT_FALSE(v->views[MainView::kTabMap]->activeSelf());
    EXPECT_FALSE(sel->gameObject()->activeSelf());
    EXPECT_TRUE(v->toggles[4]->Find("selbg")->activeSelf());
    EXPECT_FALSE(v->toggles[2]->Find("selbg")->activeSelf());
    Click(v->onBuyTiLi.get());
    EXPECT_EQ(offers.buyStamina, 1);
    // The scroll target of the coin and diamond presses cannot divide by 0.
    EXPECT_EQ(MainView::ScrollValue(0.5f, 1.f), 0.f);
    EXPECT_EQ(MainView::ScrollValue(0.5f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(MainView::ScrollValue(0.5f, 0.5f), 0.5f);
    // The activity update runs every 2 s while the menu shows.
    const int before = offers.activity;
    Run(4.1f);
    EXPECT_EQ(offers.activity - before, 2);
}

TEST_F(Menu, APopupOfAPageCoversTheSideButtonsAndTakesTheirTaps) {
    screen::Set(1080, 1920);
    struct Opening : MenuScreens {
        bool Has(Screen s) override { return s == Screen::Settings; }
        bool Open(Screen s) override { return s == Screen::Settings && ++settings; }
        bool Shown(Mark) override { return false; }
        int settings = 0;
    } screens;
    ScopedSeam<MenuScreens> provided(&screens);
    MainView* v = MainView::inst;
    v->setting->SetActive(true);
    v->SelectTab(MainView::kTabBox);
    engine.Frame(kDt);
    auto centre = [](GameObject* g) {
        auto* rt = g->GetComponent<RectTransform>();
        Vec2 c[4];
        rt->GetCanvasCorners(c);
        return ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
    };
    const Vec2 at = centre(v->setting.get());
    EventSystem es;
    auto tap = [&] {
        es.Process({PointerEvent::Down, 0, at});
        es.Process({PointerEvent::Up, 0, at});
        engine.Frame(kDt);
    };
    tap();
    ASSERT_EQ(screens.settings, 1) << "the side button is reached while nothing covers it";

    // A result view opened inside the chests page, over the whole page, with
    // its own button under the settings button's place.
    GameObject* page = v->views[MainView::kTabBox].get();
    GameObject* popup = engine.Create("result", page);
    auto* rt = popup->AddComponent<RectTransform>();
    rt->anchorMin = Vec2(0);
    rt->anchorMax = Vec2(1);
    rt->sizeDelta = Vec2(0);
    popup->AddComponent<Image>();
    int popupTaps = 0;
    popup->AddComponent<Button>()->SetOnClick([&] { ++popupTaps; });
    popup->AddComponent<ModalPanel>();
    tap();
    EXPECT_EQ(screens.settings, 1) << "the pop-up covers the side button";
    EXPECT_EQ(popupTaps, 1) << "the tap lands on the pop-up";
    EXPECT_FALSE(v->setting->activeInHierarchy());

    // Closing it, or leaving the tab with it up, gives the buttons back.
    popup->SetActive(false);
    tap();
    EXPECT_EQ(screens.settings, 2);
    popup->SetActive(true);
    EXPECT_FALSE(v->setting->activeInHierarchy());
    v->SelectTab(MainView::kTabMap);
    EXPECT_TRUE(v->setting->activeInHierarchy()) << "the pop-up went with its page";
}

TEST_F(Menu, EachChapterHasThePictureOfItsPlaceAndLocksShowTheLockGlyph) {
    // A chapter shows the place its row names (the place its layout is
    // drawn in), not the themes file's turn of places: chapter 4 is the marsh.
    ChapterSD::table = test_support::ShippedTable("chapters", "english/");
    ASSERT_NE(ChapterSD::Row(4), nullptr);
    EXPECT_EQ(MapView::ChapterPicture(1), "UI/chapters/woods");
    EXPECT_EQ(MapView::ChapterPicture(4), "UI/chapters/" + ChapterSD::Row(4)->Get("theme"));
    EXPECT_EQ(MapView::ChapterPicture(4), "UI/chapters/marsh");
    EXPECT_EQ(MapView::ChapterPicture(10), "UI/chapters/lava");
    EXPECT_EQ(MapView::ChapterPicture(0), "");
    // Each picture is a glyph of the icon font on its place's sky, so a
    // retinted theme shows through on the map panel too.
    auto bytes =
        ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/Settings/themes.json");
    ASSERT_TRUE(bytes);
    const Json themes = Json::parse(bytes->begin(), bytes->end());
    for (int c = 1; c <= 14; ++c) {
        auto sp = Resources::Get().Sprite(MapView::ChapterPicture(c));
        ASSERT_NE(sp, nullptr) << c;
        EXPECT_NE(sp->icon, 0u) << c;
        const std::string sky =
            themes["themes"][ChapterSD::Row(c)->Get("theme")]["camera"]["background"];
        EXPECT_EQ(sp->color, uint32_t(std::stoul(sky.substr(1), nullptr, 16))) << c;
    }
    Click(map->mapbtns[0].get());
    auto* pic = sel->map->GetComponent<Image>();
    EXPECT_EQ(pic->sprite, "UI/chapters/woods");
    EXPECT_FLOAT_EQ(pic->color.r * pic->color.g * pic->color.b, 1.f) << "the picture is not tinted";
    // The lock mark is the icon font's lock (U+F33E), not a letter.
    Text* mark = map->locks[1]->GetComponentInChildren<Text>(true);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text, "\uF33E");
}

}  // namespace
}  // namespace qv
