// The first-purchase screen: opened before the shop ever was, it makes the
// store ready itself, so its first press buys; it grants once and its menu
// button goes.
#include <gtest/gtest.h>

#include "store/firstpay/ui_first_pay.h"
#include "store/iap/editor_store.h"
#include "store/register_store.h"
#include "store/shop/store_rows.h"
#include "support/menu_world.h"

namespace qv {
namespace {

class FirstPay : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterStoreComponents();
        StoreRows::Load(test_support::TBoxesTable());
        engine.Create("Pay")->AddComponent<EditorStore>();
        screen = engine.Create("UIFirstPay", canvas);
        screen->SetActive(false);
        pay = engine.Create("btnPay", screen);
        pay->AddComponent<Button>();
        auto* fp = screen->AddComponent<UIFirstPay>();
        fp->btnPay = Ref<GameObject>(pay);
        for (int i = 0; i < 8; ++i) engine.Frame(0.25f);
    }
    void TearDown() override {
        StoreRows::Clear();
        MenuWorld::TearDown();
    }
    GameObject* screen = nullptr;
    GameObject* pay = nullptr;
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

}  // namespace
}  // namespace qv
