// The shop page after a language change, over the shipped tables of both
// languages: the bundles', packs' and monthly card's texts and the exchange
// line follow the new language whether the page is shown or not, and a page
// that is gone is no longer told.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "shell/text/ctt.h"
#include "shell/text/ui_setting.h"
#include "store/iap/editor_store.h"
#include "store/register_store.h"
#include "store/shop/store_rows.h"
#include "store/shop/ui_shop.h"
#include "support/menu_world.h"
#include "support/shipped_languages.h"
#include "support/shipped_tables.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

using test_support::ShippedTable;

class ShopLanguage : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterStoreComponents();
        RegisterTouchComponents();
        languages = std::make_unique<test_support::ShippedLanguages>(engine);
        // The packs grant equipment and materials of these tables.
        StaticDataMgr::SetReceiver("equip", [](const SdTable& t) { EquipSD::Load(t); });
        StaticDataMgr::SetReceiver("items", [](const SdTable& t) { ItemSD::Load(t); });
        StaticDataMgr::SetReceiver("tboxes", [](const SdTable& t) { StoreRows::Load(t); });
        languages->Load();
        engine.Create("Pay")->AddComponent<EditorStore>();
        for (int i = 0; i < 8; ++i) engine.Frame(0.25f);  // the store is ready
        shopPage = OpenShop();
    }
    void TearDown() override {
        StoreRows::Clear();
        languages.reset();
        MenuWorld::TearDown();
    }
    GameObject* OpenShop() {
        GameObject* page = engine.Instantiate("UI/UIShop", canvas);
        EXPECT_NE(page, nullptr);
        if (page) page->SetActive(true);
        engine.Frame(kDt);
        return page;
    }
    // (widget, text it should show) for the language whose tables are in
    // `folder` ("" Chinese, "english/").
    static std::vector<std::pair<std::string, std::string>> Expected(const std::string& folder) {
        const SdTable boxes = ShippedTable("tboxes", folder);
        const SdTable codes = ShippedTable("errcode", folder);
        const SdTable labels = ShippedTable("uitxt", folder);
        auto cell = [&](int row, const char* col) {
            return ReplaceAll(boxes.Find(row)->Get(col), "^", "\n");
        };
        return {{"coin0/desc", cell(201, "a3")},
                {"coin2/desc", cell(203, "a3")},
                {"YueKa/desc", cell(401, "a8")},
                {"LiBaoDiamond/desc", cell(402, "a3")},
                {"LiBaoEquip/desc", cell(403, "a6")},
                {"LiBaoMat/desc", cell(404, "a8")},
                {"Charge/remainTimes", codes.Find(77)->Get("desc") + " 5"},
                {"hCoins", labels.Find(28)->Get("lg")}};
    }
    void ExpectTexts(GameObject* page, const std::string& folder) {
        for (const auto& [path, text] : Expected(folder)) {
            GameObject* g = page->Find("Scroll/View/Content/" + path);
            ASSERT_NE(g, nullptr) << path;
            EXPECT_EQ(g->GetComponent<Text>()->text, text) << path;
        }
    }
    std::unique_ptr<test_support::ShippedLanguages> languages;
    GameObject* shopPage = nullptr;
};

TEST_F(ShopLanguage, ShownOrHiddenTheShopTakesTheNewLanguage) {
    ExpectTexts(shopPage, "");
    languages->ToEnglish();
    ExpectTexts(shopPage, "english/");
    // Hidden (another tab is open) while the language changes back.
    shopPage->SetActive(false);
    ASSERT_TRUE(UISetting::ChangeLanguage(kLanguageChinese));
    shopPage->SetActive(true);
    engine.Frame(kDt);
    ExpectTexts(shopPage, "");
}

TEST_F(ShopLanguage, AShopThatIsGoneIsNotToldOfTheChange) {
    const size_t withShop = UISetting::LanguageListenerCount();
    engine.Destroy(shopPage);
    engine.Frame(kDt);
    EXPECT_EQ(UISetting::LanguageListenerCount(), withShop - 1);
    EXPECT_EQ(UIShop::inst, nullptr);
    languages->ToEnglish();
    // A new page draws in the language now in use.
    ExpectTexts(OpenShop(), "english/");
}

}  // namespace
}  // namespace qv
