// The store interface: the one-second throttle, a store that cannot bill,
// the development store's results, the product registry and the checks on
// product ids when the table loads.
#include <gtest/gtest.h>

#include "economy/stamina/ui_buy_tili.h"
#include "platform/core/paths.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "store/iap/channel.h"
#include "store/iap/editor_store.h"
#include "store/iap/no_billing_store.h"
#include "store/shop/store_rows.h"
#include "support/error_log.h"
#include "support/menu_world.h"

namespace qv {
namespace {

// Drives the store classes through buy with small products put in ProductRegistry, and reads the
// outcome from three places: the product's own win and loss counts, the tip on screen and the
// waiting overlay. A purchase test makes a store, asks it for its products, registers its own and
// lets real time pass the first second before it taps. The later tests load edited copies of the
// shop table and check which products stay registered and what TableProblems or the thrown error
// says. The registry, the shop rows and the development mode are static and outlive a test, so the
// fixture resets them.
struct Counting : ShopSku {
    int wins = 0, losses = 0;
    void OnBuyResult(bool succ, uint32_t) override { (succ ? wins : losses) += 1; }
};

class Store : public test_support::MenuWorld {
  protected:
    // The tests register products that are locals of the test body, so the registry's pointers to
    // them must be dropped before another test registers or buys.
    void TearDown() override {
        StoreRows::Clear();
        ProductRegistry::ClearAllSkus();
        paths::SetDevMode(false);
        MenuWorld::TearDown();
    }
    // Real time in steps a float adds up exactly.
    void Real(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.75 s gives 3 frames, 1.5 s gives 6, and
        // 0 runs none.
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
    // The first tap is only refused if it falls inside the first second, so a slower set-up must
    // fail here and not at the tip below.
    ASSERT_LT(t0, 1.0);
    store->buy(&p, 0);  // in the first second: taken as a repeat (nothing before counts as 0)
    EXPECT_EQ(Tip(), "Too many");
    EXPECT_EQ(p.wins, 0);
    Real(1.0);
    // With the first tap at T, the others fall at T+0.5, T+1, T+1.75 and T+3.25. The one at T+1 is
    // accepted, which shows that exactly one second is enough and that the refused tap at T+0.5
    // did not restart the wait. Three wins in all.
    struct Tap {
        double after;  // seconds since the previous tap
        bool accepted;
    } taps[] = {{0, true}, {0.5, false}, {0.5, true}, {0.75, false}, {1.5, true}};
    int wins = 0;
    for (const Tap& t : taps) {
        Real(t.after);
        // Without this, a "Too many" left by an earlier tap would be read as this tap's answer.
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
    // Past the throttle's first second, so the refusal below can only come from the missing
    // billing.
    Real(2);
    store->buy(&p, 0);
    EXPECT_EQ(Tip(), "No billing");
    // The sum covers both outcomes: a refused request must not call OnBuyResult at all, not even
    // with a failure.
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
        // Destroyed at once, not at the end of a frame, so the next pass finds no store left from
        // the other mode.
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
    // Registration order decides the owner of a shared id: first comes before second, and allSkus
    // lists "same" once.
    for (ShopSku* p : std::initializer_list<ShopSku*>{&first, &second, &other})
        ProductRegistry::Register(p);
    EXPECT_EQ(ProductRegistry::allSkus, (std::vector<std::string>{"same", "other"}));
    Real(2);
    // The result is delivered by product id, not to the object passed in, so buying second counts
    // as a win for first.
    store->buy(&second, 0);
    EXPECT_EQ(first.wins, 1);
    EXPECT_EQ(second.wins, 0);
    EXPECT_EQ(other.wins, 0);
}

TEST_F(Store, PriceIsTheStoresTextOrTheListPrice) {
    Counting p;
    p.sku = "gem";
    p.rmb = 6;
    // No store has been made yet, so the text is built from rmb.
    EXPECT_EQ(ProductRegistry::PriceText(p), "¥6");
    auto* store = MakeStore<EditorStore>();
    store->mProductsDetail["gem"].price = "$0.99";
    EXPECT_EQ(ProductRegistry::PriceText(p), "$0.99");
    EXPECT_EQ(IPAManager::GenerateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(IPAManager::GenerateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

// Returns the test table with one cell replaced. The row must exist, because the result of Find is
// dereferenced directly.
SdTable With(int32_t row, const char* column, const char* value) {
    SdTable t = test_support::TBoxesTable();
    SdRecord r = *t.Find(row);
    r.Set(column, value);
    t.Set(row, r);
    return t;
}

TEST_F(Store, ABadShopRowIsLeftOutAndTheRestLoads) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    // The problem list is shared between tests, and the checks below count exactly what these
    // loads add.
    TableProblems::Clear();
    StoreRows::Load(test_support::TBoxesTable());
    ASSERT_EQ(ProductRegistry::allSkus.size(), 6u + 5u + 4u);
    EXPECT_EQ(ProductRegistry::allSkus.front(), "gem100");
    EXPECT_TRUE(TableProblems::Take().empty()) << "the shipped rows are clean";
    using Sold = bool (*)();
    struct Case {
        int32_t row;
        const char* column;
        const char* value;
        Sold sold;  // whether the row's product is still on sale
        // Ids left out of the 15. Rows 201 to 203 and 105 register no store product, so losing one
        // still leaves 15; losing a row with a product id leaves 14.
        size_t products;
    } cases[] = {
        // Equipment and materials a pack grants must exist; an empty cell is not 0.
        {403, "a2", "9999", [] { return StoreRows::libaoEquip != nullptr; }, 14},
        {403, "a5", "", [] { return StoreRows::libaoEquip != nullptr; }, 14},
        {501, "a3", "9999", [] { return StoreRows::firstPay != nullptr; }, 14},
        {501, "a3", "", [] { return StoreRows::firstPay != nullptr; }, 14},
        {404, "a2", "9999", [] { return StoreRows::libaoMat != nullptr; }, 14},
        // Counts, prices and grants have the right sign and a bound.
        {201, "a1", "-3000", [] { return StoreRows::coins[0].ok; }, 15},
        {202, "a2", "-80", [] { return StoreRows::coins[1].ok; }, 15},
        {203, "a1", "2000000000", [] { return StoreRows::coins[2].ok; }, 15},
        {404, "a6", "-20", [] { return StoreRows::libaoMat != nullptr; }, 14},
        {402, "a1", "-50", [] { return StoreRows::libaoDiamond != nullptr; }, 14},
        {301, "a1", "-100", [] { return StoreRows::diamonds[0] != nullptr; }, 14},
        {105, "a1", "-2000", [] { return StoreRows::charge != nullptr; }, 15},
        {404, "a7", "-1.5", [] { return StoreRows::libaoMat != nullptr; }, 14},
        // Store product ids.
        {402, "iid", "", [] { return StoreRows::libaoDiamond != nullptr; }, 14},
        {403, "iid", "gempack", [] { return StoreRows::libaoEquip != nullptr; }, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.column + "=" + c.value);
        // Puts the good product back first, so a false sold() proves that the bad load removed it
        // and not an earlier case.
        StoreRows::Load(test_support::TBoxesTable());
        ASSERT_NO_THROW(StoreRows::Load(With(c.row, c.column, c.value)));
        EXPECT_FALSE(c.sold());
        EXPECT_EQ(ProductRegistry::allSkus.size(), c.products);
        ASSERT_NE(StoreRows::yueka, nullptr) << "the other rows load";
        // Take also empties the list, which is why each case finds exactly one problem.
        std::vector<CellError> problems = TableProblems::Take();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].table(), "tboxes");
        EXPECT_EQ(problems[0].row(), c.row);
        EXPECT_EQ(problems[0].column(), c.column);
        // rfind with position 0 tests for a prefix, such as "tboxes:403:a2: "; the reason after it
        // is left open.
        EXPECT_EQ(
            problems[0].Text().rfind("tboxes:" + std::to_string(c.row) + ":" + c.column + ": ", 0),
            0u);
    }
}

TEST_F(Store, ARowTheGameCannotDoWithoutStopsTheLoad) {
    StoreRows::Load(test_support::TBoxesTable());
    // An activity price sharing an id, or a missing row: nothing of the new
    // table is kept, the rows from before stay registered.
    SdTable cut;
    // Every row but 303, to stand for a table with a required row missing.
    for (const auto& [k, r] : test_support::TBoxesTable())
        if (k != 303) cut.Set(k, r);
    for (const SdTable& t : {With(604, "iid", "gem100"), cut}) {
        EXPECT_THROW(StoreRows::Load(t), TableError);
        // The count and the old sku together show that a failed load changes nothing, where a bad
        // optional row costs only its own product.
        EXPECT_EQ(ProductRegistry::allSkus.size(), 15u);
        ASSERT_NE(StoreRows::libaoEquip, nullptr);
        EXPECT_EQ(StoreRows::libaoEquip->sku, "gearpack");
    }
    // The stamina settings: every chapter start needs them.
    for (auto [column, value] : {std::pair{"a2", "-40"}, std::pair{"a1", "-10"},
                                 std::pair{"a6", "-5"}, std::pair{"a4", "0"}}) {
        SCOPED_TRACE(column);
        try {
            UIBuyTiLi::Load(With(100, column, value));
            // Reached only when Load does not throw. The try block is used so that the error's row
            // and column can be checked too.
            ADD_FAILURE() << "loaded";
        } catch (const CellError& e) {
            EXPECT_EQ(e.row(), 100);
            EXPECT_EQ(e.column(), column);
        }
    }
    TableProblems::Clear();
}

}  // namespace
}  // namespace qv
