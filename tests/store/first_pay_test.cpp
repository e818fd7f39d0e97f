// The first-purchase screen: opened before the shop ever was, it makes the
// store ready itself, so its first press buys; it grants once and its menu
// button goes. Without a store it says so and shows the list price.
#include <gtest/gtest.h>

#include "store/firstpay/ui_first_pay.h"
#include "store/iap/editor_store.h"
#include "store/iap/no_billing_store.h"
#include "store/register_store.h"
#include "store/shop/store_rows.h"
#include "support/error_log.h"
#include "support/menu_world.h"

namespace qv {
namespace {

class FirstPay : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterStoreComponents();
        StoreRows::Load(test_support::TBoxesTable());
        store = engine.Create("Pay");
        store->AddComponent<EditorStore>();
        screen = engine.Create("UIFirstPay", canvas);
        screen->SetActive(false);
        pay = engine.Create("btnPay", screen);
        pay->AddComponent<Button>();
        label = engine.Create("t", pay)->AddComponent<Text>();
        auto* fp = screen->AddComponent<UIFirstPay>();
        fp->btnPay = Ref<GameObject>(pay);
        for (int i = 0; i < 8; ++i) engine.Frame(0.25f);
    }
    void TearDown() override {
        StoreRows::Clear();
        MenuWorld::TearDown();
    }
    GameObject* store = nullptr;
    GameObject* screen = nullptr;
    GameObject* pay = nullptr;
    Text* label = nullptr;
};

TEST_F(FirstPay, OpenedBeforeTheShopItsFirstPressBuysOnce) {
    ASSERT_FALSE(IPAManager::Ready()) << "nothing has asked the store yet";
    const int diamonds = ssd().mDiamond, coins = ssd().mCurCoin;
    screen->SetActive(true);
    engine.Frame(kDt);
    EXPECT_TRUE(IPAManager::Ready());
    Click(pay);
    EXPECT_EQ(Tip(), "");
    EXPECT_EQ(ssd().mFirstPayed, 1);
    EXPECT_EQ(ssd().mDiamond, diamonds + 300);
    EXPECT_EQ(ssd().mCurCoin, coins + 5000);
    EXPECT_TRUE(ItemsShown());
    EXPECT_FALSE(screen->activeSelf());
    // Bought: another press (past the store's one-second throttle) grants nothing.
    CloseMessages();
    screen->SetActive(true);
    for (int i = 0; i < 5; ++i) engine.Frame(0.25f);
    Click(pay);
    EXPECT_EQ(ssd().mDiamond, diamonds + 300);
}

TEST_F(FirstPay, AFullBagIsFoundBeforeAnythingIsPaidAndTheOfferStays) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    const int diamonds = ssd().mDiamond, coins = ssd().mCurCoin;
    screen->SetActive(true);
    engine.Frame(kDt);
    FillBag(0, 5);
    Click(pay);
    EXPECT_EQ(Tip(), "Bag full");
    // A result that arrives anyway (the bag filled after the tap) grants
    // nothing and leaves the offer.
    UIFirstPay::OnBuyResult(true);
    EXPECT_EQ(ssd().mFirstPayed, 0u);
    EXPECT_EQ(ssd().mDiamond, diamonds);
    EXPECT_EQ(ssd().mCurCoin, coins);
    // With a place free, the pack comes whole.
    ClearTip();
    FillBag(1, 5);
    for (int i = 0; i < 5; ++i) engine.Frame(0.25f);
    Click(pay);
    EXPECT_EQ(ssd().mFirstPayed, 1u);
    EXPECT_EQ(ssd().mDiamond, diamonds + 300);
    ASSERT_NE(Role::bag->bagEquipSlots.get(0), nullptr);
    EXPECT_EQ(Role::bag->bagEquipSlots.get(0)->sdId, 1011);
}

TEST_F(FirstPay, WithoutAStoreThePressSaysSoAndThePriceIsTheListPrice) {
    engine.DestroyImmediate(store);
    engine.Create("NoBilling")->AddComponent<NoBillingStore>();
    screen->SetActive(true);
    engine.Frame(kDt);
    EXPECT_EQ(label->text, "¥6");
    Click(pay);
    EXPECT_EQ(Tip(), "No billing") << "the store's refusal, not a wait for products";
    EXPECT_EQ(ssd().mFirstPayed, 0);
    // A store that gives its own price text: the button shows it.
    IPAManager::inst->mProductsDetail["firstpay"].price = "$0.99";
    ProductRegistry::RefreshProductUI();
    EXPECT_EQ(label->text, "$0.99");
}

}  // namespace
}  // namespace qv
