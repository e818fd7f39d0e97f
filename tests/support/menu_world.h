/*
 * Sets up process-wide state for one test at a time and undoes it afterwards. SetUp points the
 * resource roots, the UTC source, the text and item tables and the profile at test data, then lets
 * Main take its first frame and puts the pop-ups on a canvas. A test then drives the game with Run
 * and Wall, presses buttons with Click and reads the result back through Tip, Message and
 * ItemsShown. TBoxesTable only builds its table; SetUp does not load it, so a test that needs
 * those rows hands them over itself.
 */
#pragma once
// A headless world for the menu, stamina and store tests: the shared pop-ups
// built from their shipped templates, Main running the real-time timers, a
// profile made in memory (no save files), the stamina and shop rows of the
// "tboxes" table as the game ships them, and a wall clock the test moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "support/bare_main.h"
#include "support/make_table.h"
#include "ui/notices/install.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/notices/ui_net_waiting.h"
#include "ui/touch/register_touch.h"

namespace qv::test_support {

// The "tboxes" rows the stamina and the shop read, with the shipped values.
inline SdTable TBoxesTable() {
    // Three lines come before the data: column names, types and a remark. The a-columns are mixed
    // because their meaning changes by row: a3 is 24 in row 105 but "3000 coins" in row 201. Each
    // row needs 11 commas, or iid, rmb and title shift.
    return CSVReader::ExplainString(
        "id,a1,a2,a3,a4,a5,a6,a7,a8,iid,rmb,title\n"
        "int,mixed,mixed,mixed,mixed,mixed,mixed,mixed,mixed,string,int,string\n"
        "rows\n"
        "100,20,40,10,30,720,5,,,,,\n"
        "105,2000,20,24,0,,,,,,,\n"
        "106,3500,30,24,300,,,,,,,\n"
        "107,6000,50,24,600,,,,,,,\n"
        "108,10000,80,24,1200,,,,,,,\n"
        "109,16000,120,24,1800,,,,,,,\n"
        "201,3000,30,3000 coins,,,,,,,,\n"
        "202,8500,80,8500 coins,,,,,,,,\n"
        "203,23000,200,23000 coins,,,,,,,,\n"
        "301,100,6,,,,,,,gem100,6,g\n"
        "302,600,30,,,,,,,gem600,30,g\n"
        "303,1500,68,,,,,,,gem1500,68,g\n"
        "304,3000,128,,,,,,,gem3000,128,g\n"
        "305,8000,328,,,,,,,gem8000,328,g\n"
        "306,20000,648,,,,,,,gem20000,648,g\n"
        "401,30,100,1.5,1.5,1.5,24,720,card,monthcard,30,m\n"
        "402,680,18,pack,,,,,,gempack,18,p\n"
        "403,30,1011,2011,3011,4011,gear,,,gearpack,30,p\n"
        "404,12,901,902,0,0,20,72,mats,matpack,12,p\n"
        "501,300,5000,1011,,,,,,firstpay,6,f\n"
        "601,,,,,,,,,limited1,1,a\n"
        "602,,,,,,,,,limited12,12,a\n"
        "603,,,,,,,,,limited30,30,a\n"
        "604,,,,,,,,,limited68,68,a\n");
}

class MenuWorld : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;
    // 2026-06-01 00:00:00 UTC.
    static constexpr int64_t kStartUnix = 1780272000;

    // The order matters: templates can be instantiated only after the roots are set and their
    // components registered, and the old roots must be saved before they are replaced.
    void SetUp() override {
        oldRoots_ = Resources::Get().Roots();
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        unixNow = kStartUnix;
        // The lambda reads unixNow at each call, so a change shows at the next query. It holds
        // this, so it must be removed before the fixture dies.
        SetUtcSource([this] { return unixNow; });
        RegisterShellComponents();
        RegisterUiComponents();
        RegisterTouchComponents();
        InstallTextAndNotices();
        ctt::Load(CSVReader::ExplainString(
            "id,desc\nint,string\ncode texts\n0,No coins\n2,Not open\n13,No diamonds\n15,Diamonds\n"
            "14,No stamina\n18,Got & diamonds\n19,Got & coins\n20,Bought\n21,OK\n23,Buy "
            "stamina\n24,Got & stamina\n31,Beat the boss of chapter &\n38,Free in &\n43,Notice\n"
            "50,Connecting\n52,No billing\n53,Too many\n55,Purchasing\n66,Loading products\n"
            "77,Left:\n78,Left today:\n79,No video ads\n80,Bag full\n"
            "44,Cancel\n82,Next in &\n83,A run in &\n84,Short of diamonds\n"
            "85,Clear chapter & first\n86,Hard opens later\n88,Story after chapter &\n89,Coins\n"
            "90,Come back tomorrow\n"));
        Role::ResetProfile();
        // These ids match the equipment in "tboxes" rows 403 and 501, and 901 and 902 below match
        // row 404; change them together. FillBag also uses 1011.
        EquipSD::Load(MakeTable({{1011, {{"etype", "0"}, {"quality", "1"}, {"icon", "e1"}}},
                                 {2011, {{"etype", "1"}, {"quality", "1"}}},
                                 {3011, {{"etype", "2"}, {"quality", "2"}}},
                                 {4011, {{"etype", "3"}, {"quality", "2"}}}}));
        ItemSD::Load(MakeTable({{901, {{"name", "m1"}}}, {902, {{"name", "m2"}}}}));
        // This expects the error about the missing static-data manager, so no manager may be
        // created earlier.
        main = test_support::StartMainWithoutTables(engine, kDt);
        canvas = engine.Create("Canvas");
        engine.DontDestroyOnLoad(canvas);  // as the launcher's canvas is
        Main::ResetStartup();
        engine.Instantiate("UI/UIErrorTip", canvas);
        engine.Instantiate("UI/UIMsgBox", canvas);
        engine.Instantiate("UI/UINetWaiting", canvas);
        // Comes after ResetProfile, which would otherwise discard these parts. FillBag and ssd()
        // dereference them without a null check.
        Role::StateForTests().ssd = std::make_unique<Role::ssd_pd>();
        Role::StateForTests().bag = std::make_unique<Role::baggage_pd>();
        Role::StateForTests().LvlProgress = std::make_unique<Role::lvlprg_pd>();
    }
    // Runs while the engine and its objects still exist; they go later, with the fixture's
    // members.
    void TearDown() override {
        Role::ResetProfile();
        SetUtcSource(nullptr);
        Resources::Get().SetRoots(oldRoots_);
        StaticDataMgr::ClearReceivers();
        ctt::table = SdTable();
    }
    // Real (and, through the injected clock, wall) time passes.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 50 for one second still
        // gives 50 frames. Less than half a step, such as 0.005, runs none. The loop leaves
        // unixNow as it is.
        for (int n = int(seconds / kDt + 0.5f); n > 0; --n) engine.Frame(kDt);
    }
    // Only the wall clock moves (the game was closed, or the device clock set).
    void Wall(int64_t seconds) { unixNow += seconds; }
    uint32_t Now() const { return Util::to_game_time_sec(unixNow); }
    // Fills the bag's equipment places but `free`, and its material places
    // but `freeStacks` with kinds no grant names (9001, 9002, ...).
    static void FillBag(int free, int freeStacks) {
        auto& b = *Role::bag;
        // Free places are at the front: with free = 2, places 0 and 1 are emptied and the rest
        // overwritten. Zero fills every place.
        for (int i = 0; i < b.bagEquipSlots.Length(); ++i)
            b.bagEquipSlots[i] = i < free ? nullptr : std::make_shared<dbEquip>(1011, 0);
        // The id grows with the index, so no two places hold the same kind; with freeStacks = 1
        // the first one filled is 9002.
        for (int i = 0; i < b.chaiLiao.Length(); ++i)
            b.chaiLiao[i] = i < freeStacks ? nullptr : std::make_shared<Item>(&b, 9001 + i, 1);
    }
    // The error tip's text while it is up, else "".
    static std::string Tip() {
        // An empty result can also mean that the tip is up without a text component or with empty
        // text.
        UIErrorTip* t = UIErrorTip::inst;
        if (!t || !t->gameObject()->activeSelf()) return "";
        auto* tx = t->errTex.get() ? t->errTex->GetComponent<Text>() : nullptr;
        return tx ? tx->text : "";
    }
    static void ClearTip() {
        if (UIErrorTip* t = UIErrorTip::inst) t->gameObject()->SetActive(false);
    }
    // The one-button dialog's content while it is up, else "".
    static std::string Message() {
        UIMsgBox* b = UIMsgBox::inst;
        GameObject* box = b ? b->ChkBox.get() : nullptr;
        // Checks the parents too, since CloseMessages switches off the dialog's own object and not
        // this box.
        if (!box || !box->activeInHierarchy()) return "";
        GameObject* c = box->Find("c");
        auto* tx = c ? c->GetComponent<Text>() : nullptr;
        return tx ? tx->text : "";
    }
    static void CloseMessages() {
        if (UIMsgBox* b = UIMsgBox::inst) b->gameObject()->SetActive(false);
    }
    static bool ItemsShown() {
        UIMsgBox* b = UIMsgBox::inst;
        return b && b->GetItemsBox.get() && b->GetItemsBox->activeInHierarchy();
    }
    // A failed ASSERT leaves only this helper: the test is marked failed but its next lines still
    // run. The click goes straight to the Button, with no touch input involved.
    static void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << go->name();
        go->GetComponent<Button>()->Click();
    }
    Role::ssd_pd& ssd() { return *Role::ssd; }

    Engine engine;
    // Both pointers refer to objects created through the engine and are not deleted here.
    Main* main = nullptr;
    GameObject* canvas = nullptr;
    int64_t unixNow = kStartUnix;
    std::vector<std::string> oldRoots_;
};

}  // namespace qv::test_support
