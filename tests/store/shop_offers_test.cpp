// The shop's offers on the shipped shop page: the coin-to-diamond exchange
// over a whole period, the monthly card, the packs and the bundles.
#include <gtest/gtest.h>

#include "store/iap/editor_store.h"
#include "store/register_store.h"
#include "store/shop/store_rows.h"
#include "store/shop/tbox_coin.h"
#include "store/shop/tbox_libao_equip.h"
#include "store/shop/tbox_libao_mat.h"
#include "store/shop/tbox_libao_yueka.h"
#include "store/shop/ui_charge_diamond.h"
#include "store/shop/ui_shop.h"
#include "support/error_log.h"
#include "support/menu_world.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

class CountingStore : public EditorStore {
  public:
    int requests = 0;

  protected:
    void _buy(ShopSku* sku, uint32_t goodsId) override {
        ++requests;
        EditorStore::_buy(sku, goodsId);
    }
};

class Shop : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterStoreComponents();
        RegisterTouchComponents();
        StoreRows::Load(test_support::TBoxesTable());
        store = engine.Create("Pay")->AddComponent<CountingStore>();
        for (int i = 0; i < 8; ++i) engine.Frame(0.25f);  // past the first second
        shopPage = engine.Instantiate("UI/UIShop", canvas);
        ASSERT_NE(shopPage, nullptr);
        shopPage->SetActive(true);  // the tab opens it
        engine.Frame(kDt);
    }
    void TearDown() override {
        StoreRows::Clear();
        MenuWorld::TearDown();
    }
    GameObject* Item(const char* name) {
        return shopPage->Find(std::string("Scroll/View/Content/") + name);
    }
    static bool On(GameObject* g) { return g && g->activeInHierarchy(); }
    static bool Usable(GameObject* g) {
        return g && g->GetComponent<Button>() && g->GetComponent<Button>()->interactable;
    }
    static std::string TextOf(GameObject* g) {
        auto* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // The next purchase tap may go through (the store's throttle).
    void Later() {
        for (int i = 0; i < 5; ++i) engine.Frame(0.25f);
    }
    CountingStore* store = nullptr;
    GameObject* shopPage = nullptr;
};

TEST_F(Shop, OpeningTheShopMakesTheStoreReadyAndHidesTheLoader) {
    EXPECT_TRUE(store->CanBill);
    Run(0.35f);
    EXPECT_FALSE(shopPage->Find("Loader")->activeSelf());
    EXPECT_EQ(TextOf(Item("gem0/n")), "100");
    EXPECT_EQ(TextOf(Item("gem0/m")), "¥6");
}

TEST_F(Shop, ExchangeRunsItsFiveStepsThenWaitsForThePeriodToEnd) {
    GameObject* charge = Item("Charge");
    auto* ui = charge->GetComponent<UIChargeDiamond>();
    GameObject* btn = charge->Find("btnCharge");
    ssd().mCurCoin = 100000;
    // (seconds after the last exchange, button usable) for each step: the
    // steps wait 0, 300, 600, 1200 and 1800 s and give 20, 30, 50, 80, 120.
    struct Step {
        int wait;
        int diamonds;
    } steps[] = {{0, 20}, {300, 30}, {600, 50}, {1200, 80}, {1800, 120}};
    int diamonds = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (steps[i].wait > 0) {
            Wall(steps[i].wait - 1);
            ui->Refresh();
            EXPECT_FALSE(Usable(btn));
            EXPECT_TRUE(On(charge->Find("cd_per_times")));
            EXPECT_EQ(TextOf(charge->Find("cd_per_times/t")), "Free in 00:00:01");
            EXPECT_FALSE(ui->Charge());
            Wall(1);
        }
        ui->Refresh();
        EXPECT_TRUE(Usable(btn));
        EXPECT_EQ(TextOf(charge->Find("remainTimes")), "Left: " + std::to_string(5 - i));
        Click(btn);
        diamonds += steps[i].diamonds;
        EXPECT_EQ(ssd().mDiamond, diamonds);
        EXPECT_EQ(ssd().mChargeDiamond.TimesCharged, uint32_t(i + 1));
        EXPECT_EQ(Message(), "Got " + std::to_string(steps[i].diamonds) + " diamonds");
    }
    EXPECT_EQ(ssd().mCurCoin, 100000 - (2000 + 3500 + 6000 + 10000 + 16000));
    // All five taken: disabled, counting down to the end of the 24 h period.
    ui->Refresh();
    EXPECT_FALSE(Usable(btn));
    EXPECT_TRUE(On(charge->Find("cd")));
    EXPECT_EQ(TextOf(charge->Find("cd/n")), "24:00:00");
    EXPECT_FALSE(ui->Charge());
    Wall(86400);
    ui->Refresh();
    EXPECT_FALSE(Usable(btn)) << "exactly the period is not past it";
    Wall(1);
    ui->Refresh();
    EXPECT_EQ(ssd().mChargeDiamond.TimesCharged, 0u);
    EXPECT_TRUE(Usable(btn));
    EXPECT_EQ(TextOf(charge->Find("coin")), "X2000");
    // The device clock set back before the last exchange: disabled.
    Click(btn);
    Wall(-60);
    ui->Refresh();
    EXPECT_FALSE(Usable(btn));
    EXPECT_FALSE(On(charge->Find("remainTimes")));
    // Too few coins for a step.
    Wall(86400 * 2);
    ssd().mCurCoin = 10;
    CloseMessages();
    EXPECT_FALSE(ui->Charge());
    EXPECT_EQ(Tip(), "No coins");
}

TEST_F(Shop, MonthlyCardClaimsOnItsIntervalUntilItRunsOut) {
    GameObject* card = Item("YueKa");
    auto* ui = card->GetComponent<TBoxLiBaoYueKa>();
    GameObject* claim = card->Find("btnRecvDiamond");
    EXPECT_FALSE(TBoxLiBaoYueKa::IfChargedMonthCard());
    EXPECT_FALSE(On(claim));
    // Redraws replace the card's handler: one tap is one purchase.
    ui->RefreshUI();
    ui->RefreshUI();
    Click(card);
    EXPECT_EQ(store->requests, 1);
    EXPECT_EQ(ssd().mYueKa.BuyYueKaTime, Now());
    EXPECT_TRUE(TBoxLiBaoYueKa::IfChargedMonthCard());
    EXPECT_FLOAT_EQ(TBoxLiBaoYueKa::CoinTimes(), 1.5f);
    Later();
    Click(card);  // running: no second purchase
    EXPECT_EQ(store->requests, 1);
    // The first claim is due at once (never claimed).
    ui->UpdateState();
    EXPECT_TRUE(Usable(claim));
    EXPECT_TRUE(On(claim->Find("rq")));
    Click(claim);
    EXPECT_EQ(ssd().mDiamond, 100);
    EXPECT_FALSE(On(claim));
    ui->UpdateState();
    EXPECT_FALSE(Usable(claim));
    EXPECT_EQ(TextOf(claim->Find("cd")), "24:00:00");
    EXPECT_FALSE(ui->Claim());
    // A day later (and a second, the claim time is a strict bound) again.
    Wall(86401);
    ui->UpdateState();
    EXPECT_TRUE(ui->Claim());
    EXPECT_EQ(ssd().mDiamond, 200);
    EXPECT_EQ(TextOf(card->Find("days/cd")), "28");
    // The card runs out after 720 hours: buyable again, no claim button.
    Wall(720 * 3600);
    ui->UpdateState();
    EXPECT_TRUE(ui->CanBuyYueKa);
    EXPECT_FALSE(On(claim));
    EXPECT_FALSE(TBoxLiBaoYueKa::IfChargedMonthCard());
    EXPECT_FLOAT_EQ(TBoxLiBaoYueKa::CoinTimes(), 1.f);
}

TEST_F(Shop, MaterialPackComesBackAfterItsCooldown) {
    GameObject* pack = Item("LiBaoMat");
    EXPECT_TRUE(On(pack));
    EXPECT_FALSE(On(pack->Find("slot3"))) << "a slot without a material is hidden";
    Click(pack);
    EXPECT_EQ(Role::bag->GetMatNum(901), 20);
    EXPECT_EQ(Role::bag->GetMatNum(902), 20);
    EXPECT_TRUE(ItemsShown());
    EXPECT_FALSE(On(pack));
    const uint32_t bought = Now();
    EXPECT_EQ(ssd().mLiBaoMat.PreChargeTime, bought);
    Wall(72 * 3600);
    Run(1.05f);  // the shop's check every second
    EXPECT_FALSE(On(pack)) << "at exactly the cooldown it is not back";
    Wall(1);
    Run(1.05f);
    EXPECT_TRUE(On(pack));
    Later();
    Click(pack);
    EXPECT_EQ(Role::bag->GetMatNum(901), 40);
}

TEST_F(Shop, OneTimePacksAndBundles) {
    GameObject* gems = Item("LiBaoDiamond");
    Click(gems);
    EXPECT_EQ(ssd().mDiamond, 680);
    EXPECT_EQ(ssd().mLiBaoBS.ChargeTimes, 1u);
    EXPECT_FALSE(On(gems));
    gems->SetActive(true);  // shown again (the page reopens): it hides itself
    EXPECT_FALSE(On(gems));

    Later();
    Click(Item("LiBaoEquip"));
    EXPECT_EQ(ssd().mLiBaoEquip.ChargeTimes, 1u);
    int pieces = 0;
    for (auto& p : Role::bag->bagEquipSlots.native()) pieces += p ? 1 : 0;
    EXPECT_EQ(pieces, 4);

    Later();
    Click(Item("gem2"));
    EXPECT_EQ(ssd().mDiamond, 680 + 1500);
    // Coins for diamonds: 30 for 3000, refused with too few.
    ssd().mDiamond = 29;
    EXPECT_FALSE(TBoxCoin::Buy(0));
    EXPECT_EQ(Tip(), "No diamonds");
    ssd().mDiamond = 30;
    EXPECT_TRUE(TBoxCoin::Buy(0));
    EXPECT_EQ(ssd().mDiamond, 0);
    EXPECT_EQ(ssd().mCurCoin, 3000);
    EXPECT_EQ(Message(), "Got 3000 coins");
}

TEST_F(Shop, APackTheBagCannotTakeIsRefusedBeforeItIsPaid) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    const struct {
        const char* pack;
        int free, freeStacks;  // bag places left
        bool (*bought)();
        void (*result)();  // a store result that arrives anyway
    } cases[] = {
        {"LiBaoEquip", 3, 5, [] { return Role::ssd->mLiBaoEquip.ChargeTimes != 0; },
         [] { TBoxLiBaoEquip::OnBuyResult(true); }},
        {"LiBaoMat", 600, 1, [] { return Role::ssd->mLiBaoMat.PreChargeTime != 0; },
         [] { TBoxLiBaoMat::OnBuyResult(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        FillBag(c.free, c.freeStacks);
        Later();
        const int before = store->requests;
        Click(Item(c.pack));
        EXPECT_EQ(Tip(), "Bag full");
        EXPECT_EQ(store->requests, before) << "nothing asked of the store";
        EXPECT_FALSE(c.bought());
        c.result();
        EXPECT_FALSE(c.bought()) << "no bought mark without the goods";
        EXPECT_EQ(Role::bag->GetMatNum(901), 0);
        int pieces = 0;
        for (auto& p : Role::bag->bagEquipSlots.native()) pieces += p ? 1 : 0;
        EXPECT_EQ(pieces, 600 - c.free);
        ClearTip();
    }
}

TEST_F(Shop, GrantsNearTheTopStopThereInsteadOfWrapping) {
    // (coins, diamonds) before a purchase that grants on top of them.
    const int32_t kTop = INT32_MAX;
    ssd().mCurCoin = kTop - 1000;
    ssd().mDiamond = 30;
    EXPECT_TRUE(TBoxCoin::Buy(0));  // 3000 coins for 30 diamonds
    EXPECT_EQ(ssd().mCurCoin, kTop);
    EXPECT_EQ(ssd().mDiamond, 0);
    ssd().mDiamond = kTop - 10;
    Later();
    Click(Item("gem2"));  // 1500 diamonds
    EXPECT_EQ(ssd().mDiamond, kTop);
}

}  // namespace
}  // namespace qv
