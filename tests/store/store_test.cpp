// The store interface: the one-second throttle, a store that cannot bill,
// the development store's results, the product registry and the checks on
// product ids when the table loads.
#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "shell/tables/table_error.h"
#include "store/iap/channel.h"
#include "store/iap/editor_store.h"
#include "store/iap/no_billing_store.h"
#include "store/shop/store_rows.h"
#include "support/menu_world.h"

namespace qv {
namespace {

// Exercises buying through a store: a test product tallies the results it is told of, and the
// tests compare those tallies with the tip shown and the store's state. Most tests add a store
// component to a "Pay" object, call requestProducts, register products by address and then call
// buy. Purchase timing follows the engine's real-time clock, so frames must be run to get past the
// throttle.
struct Counting : ShopSku {
    int wins = 0, losses = 0;
    void OnBuyResult(bool succ, uint32_t) override { (succ ? wins : losses) += 1; }
};

class Store : public test_support::MenuWorld {
  protected:
    // Rows, registered products and the mode flag are reached through static calls and would
    // otherwise carry over into the next test.
    void TearDown() override {
        StoreRows::Clear();
        ProductRegistry::ClearAllSkus();
        paths::SetDevMode(false);
        MenuWorld::TearDown();
    }
    // Real time in steps a float adds up exactly.
    void Real(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.75 s gives 3 frames and 0 gives none.
        // Pass multiples of 0.25, since 0.3 would run a single frame.
        for (int n = int(seconds / 0.25 + 0.5); n > 0; --n) engine.Frame(0.25f);
    }
    template <class S>
    S* MakeStore() {
        return engine.Create("Pay")->AddComponent<S>();
    }
};

TEST_F(Store, RequestsWithinOneSecondOfTheLastAcceptedOneAreRefused) {
    auto* store = MakeStore<EditorStore>();
    store->requestProducts();
    Counting p;
    p.sku = "gem";
    ProductRegistry::Register(&p);
    const double t0 = engine.clock().realtimeSinceStartup();
    // The next check needs a clock still inside its first second; later than that, the purchase
    // would be accepted.
    ASSERT_LT(t0, 1.0);
    store->buy(&p, 0);  // in the first second: taken as a repeat (nothing before counts as 0)
    EXPECT_EQ(Tip(), "Too many");
    EXPECT_EQ(p.wins, 0);
    Real(1.0);
    // The wait counts from the last accepted tap, and exactly one second is enough. The second tap
    // comes at 0.5 s and is refused; the third, another 0.5 s on, is 1.0 s after the first and
    // passes, so a refusal does not restart the wait. Three taps win in total.
    struct Tap {
        double after;  // seconds since the previous tap
        bool accepted;
    } taps[] = {{0, true}, {0.5, false}, {0.5, true}, {0.75, false}, {1.5, true}};
    int wins = 0;
    for (const Tap& t : taps) {
        Real(t.after);
        ClearTip();
        store->buy(&p, 0);
        wins += t.accepted ? 1 : 0;
        EXPECT_EQ(p.wins, wins) << "tap after " << t.after;
        EXPECT_EQ(Tip(), t.accepted ? "" : "Too many") << "tap after " << t.after;
        EXPECT_FALSE(UINetWaiting::Visible()) << "a finished request leaves no overlay";
    }
}

TEST_F(Store, WithoutBillingNothingIsAskedOrGranted) {
    auto* store = MakeStore<NoBillingStore>();
    store->requestProducts();
    EXPECT_FALSE(store->CanBill);
    EXPECT_TRUE(IPAManager::Answered()) << "the shop does not wait for it forever";
    Counting p;
    p.sku = "gem";
    ProductRegistry::Register(&p);
    // Past the first second, so the refusal below comes from billing and not from the throttle.
    Real(2);
    store->buy(&p, 0);
    EXPECT_EQ(Tip(), "No billing");
    // The sum is zero only if the product heard neither a win nor a loss.
    EXPECT_EQ(p.wins + p.losses, 0);
    EXPECT_FALSE(UINetWaiting::Visible());
    EXPECT_EQ(store->pret, 0) << "a refused request does not count for the throttle";
}

TEST_F(Store, ChannelPicksTheStoreByMode) {
    for (bool dev : {true, false}) {
        SCOPED_TRACE(dev);
        paths::SetDevMode(dev);
        GameObject* root = engine.Create("root");
        root->AddComponent<Channel>()->IPAInit();
        IPAManager* store = IPAManager::inst;
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->gameObject()->name(), "Pay");
        EXPECT_EQ(dynamic_cast<EditorStore*>(store) != nullptr, dev);
        store->requestProducts();
        EXPECT_EQ(store->CanBill, dev);
        // Both objects go at once, so the second pass does not meet the first pass's store.
        engine.DestroyImmediate(store->gameObject());
        engine.DestroyImmediate(root);
    }
}

TEST_F(Store, OnlyTheFirstProductOfAnIdHearsOfItsPurchase) {
    auto* store = MakeStore<EditorStore>();
    store->requestProducts();
    Counting first, second, other;
    first.sku = second.sku = "same";
    other.sku = "other";
    for (ShopSku* p : std::initializer_list<ShopSku*>{&first, &second, &other})
        ProductRegistry::Register(p);
    // A repeated id is listed once, at its first place.
    EXPECT_EQ(ProductRegistry::allSkus, (std::vector<std::string>{"same", "other"}));
    Real(2);
    // The second product is passed in, yet the first one wins: the result is routed by id, not by
    // the pointer given to buy.
    store->buy(&second, 0);
    EXPECT_EQ(first.wins, 1);
    EXPECT_EQ(second.wins, 0);
    EXPECT_EQ(other.wins, 0);
}

TEST_F(Store, PriceIsTheStoresTextOrTheListPrice) {
    Counting p;
    p.sku = "gem";
    p.rmb = 6;
    // No store exists yet, so the text is built from rmb.
    EXPECT_EQ(ProductRegistry::PriceText(p), "¥6");
    auto* store = MakeStore<EditorStore>();
    store->mProductsDetail["gem"].price = "$0.99";
    EXPECT_EQ(ProductRegistry::PriceText(p), "$0.99");
    EXPECT_EQ(IPAManager::GenerateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(IPAManager::GenerateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Store, ProductIdsAreCheckedWhenTheTableLoads) {
    StoreRows::Load(test_support::TBoxesTable());
    ASSERT_EQ(ProductRegistry::allSkus.size(), 6u + 5u + 4u);
    EXPECT_EQ(ProductRegistry::allSkus.front(), "gem100");
    // Edits a copy of one row and puts it back, so each case differs from the good table in a
    // single cell.
    auto with = [](int32_t row, const char* id) {
        SdTable t = test_support::TBoxesTable();
        SdRecord r = *t.Find(row);
        r.Set("iid", id);
        t.Set(row, r);
        return t;
    };
    struct Bad {
        const char* what;
        SdTable table;
    } bad[] = {
        {"empty id", with(402, "")},
        {"id used twice", with(403, "gempack")},
        {"activity price sharing an id", with(604, "gem100")},
    };
    for (Bad& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_THROW(StoreRows::Load(b.table), TableError);
        // The rows from before stay, registered as they were.
        EXPECT_EQ(ProductRegistry::allSkus.size(), 15u);
        // Stops the test here on null, before the next line dereferences it.
        ASSERT_NE(StoreRows::libaoEquip, nullptr);
        EXPECT_EQ(StoreRows::libaoEquip->sku, "gearpack");
    }
    SdTable negative = test_support::TBoxesTable();
    SdRecord mat = *negative.Find(404);
    mat.Set("a7", "-1.5");
    negative.Set(404, mat);
    EXPECT_THROW(StoreRows::Load(negative), TableError) << "negative hours";
    SdTable missing = test_support::TBoxesTable();
    // Copies each row except 303, so only its absence can cause the throw.
    SdTable cut;
    for (const auto& [k, r] : missing)
        if (k != 303) cut.Set(k, r);
    EXPECT_THROW(StoreRows::Load(cut), TableError) << "a missing row";
}

}  // namespace
}  // namespace qv
