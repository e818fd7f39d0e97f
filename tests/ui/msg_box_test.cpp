/*
 * Checks the dialogs that share one message box root: one button, two buttons, the buy-diamonds
 * prompt and the received items. The tests open a panel through the static UIMsgBox calls, answer
 * it by click, press or back key, and read back which objects are active and what they say.
 * Answering normally closes the root first and calls the handler afterwards, so a handler can open
 * the next dialog. Menu, icon and name lookups are played by small fakes, each in place only while
 * its test runs.
 */
#include "notice_fixture.h"
#include "platform/ui/back_key.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "support/counting_sound.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/menu_links.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {
namespace {

class MsgBox : public testing::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        box = Load("UI/UIMsgBox");
    }
    void TearDown() override {
        // This setting is static and outlives the box, so a test that turned closing off would
        // change the ones after it.
        UIMsgBox::SetOnChkBtnClose(true);
        NoticeTest::TearDown();
    }
    // True only if the panel and everything above it are active. With the root closed it is false
    // whatever the panel's own flag says, so tests that care about that flag ask activeSelf
    // instead.
    bool Up(const char* panel) { return box->Find(panel)->activeInHierarchy(); }
    GameObject* box = nullptr;
    test_support::CountingSound played;
    // Bound to a member of `played`, so it must be declared after it.
    int& pageSounds = played.pages;
};

TEST_F(MsgBox, OneButtonDialogClosesThenCallsItsCallbackOnce) {
    int calls = 0;
    UIMsgBox::ShowChkBox("Title", "Body", "OK", [&] {
        ++calls;
        EXPECT_FALSE(box->activeSelf());  // closed before the callback runs
        // The stored callback is already cleared when it runs. If it were cleared afterwards, a
        // callback that opens another dialog would lose the new one's handler.
        EXPECT_FALSE(UIMsgBox::inst->ChkBoxCB);
    });
    EXPECT_TRUE(Up("ChkBox"));
    EXPECT_EQ(TextOf(box->Find("ChkBox/t")), "Title");
    EXPECT_EQ(TextOf(box->Find("ChkBox/c")), "Body");
    EXPECT_EQ(TextOf(box->Find("ChkBox/btn/t")), "OK");
    Click(box->Find("ChkBox/btn"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(box->activeSelf());
    Click(box->Find("ChkBox/btn"));  // hidden: no more calls
    EXPECT_EQ(calls, 1);
}

TEST_F(MsgBox, CallbackMayOpenTheNextDialog) {
    int second = 0;
    UIMsgBox::ShowChkBox("1", "first", "Next",
                         [&] { UIMsgBox::ShowChkBox("2", "second", "Done", [&] { ++second; }); });
    Click(box->Find("ChkBox/btn"));
    // Closing after the callback would have put this second dialog away at once.
    EXPECT_TRUE(Up("ChkBox"));
    EXPECT_EQ(TextOf(box->Find("ChkBox/c")), "second");
    Click(box->Find("ChkBox/btn"));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(MsgBox, DialogThatMayNotCloseCallsOnEveryClick) {
    UIMsgBox::SetOnChkBtnClose(false);
    int calls = 0;
    UIMsgBox::ShowChkBox("Bye", "Restart the game", "OK", [&] { ++calls; });
    // With closing turned off the callback is kept as well as the panel, so three clicks make
    // three calls.
    for (int i = 0; i < 3; ++i) Click(box->Find("ChkBox/btn"));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(Up("ChkBox"));
}

TEST_F(MsgBox, TwoButtonDialogAnswersOnceAndOnlyTheNewestRequest) {
    std::vector<std::string> calls;
    UIMsgBox::ShowChkBox(
        "T", "old", "Yes", "No", [&] { calls.push_back("old yes"); },
        [&] { calls.push_back("old no"); });
    // A second request while the first is still up takes over the text and both buttons; neither
    // of the old handlers may be called any more.
    UIMsgBox::ShowChkBox(
        "T", "line one\\nline two", "Yes", "No", [&] { calls.push_back("yes"); },
        [&] { calls.push_back("no"); });
    // The text passed in holds a backslash and an "n" as two characters, and the dialog turns them
    // into a real line break.
    EXPECT_EQ(TextOf(box->Find("ChkBoxTwoBtn/c")), "line one\nline two");
    EXPECT_EQ(TextOf(box->Find("ChkBoxTwoBtn/btn2/t")), "No");
    Click(box->Find("ChkBoxTwoBtn/btn2"));
    EXPECT_EQ(calls, std::vector<std::string>{"no"});
    EXPECT_FALSE(box->activeSelf());
    // One answer clears both buttons, the one not pressed included.
    for (const char* b : {"ChkBoxTwoBtn/btn", "ChkBoxTwoBtn/btn2"})
        EXPECT_FALSE(box->Find(b)->GetComponent<Button>()->hasOnClick()) << b;
}

TEST_F(MsgBox, BuyDiamondsPrompt) {
    struct Menu : MenuLinks {
        int opened = 0;
        bool MainMenuVisible() override { return true; }
        void OpenBuyDiamonds() override { ++opened; }
    } menu;
    ScopedSeam<MenuLinks> provided(&menu);
    int& opened = menu.opened;
    struct Case {
        const char* button;
        int opens;
    } cases[] = {{"BuyDiamond/cancel", 0}, {"BuyDiamond/buy", 1}};
    for (const auto& c : cases) {
        // The fake menu lives through both cases, so its count starts again for each.
        opened = 0;
        UIMsgBox::ShowBuyDiamondTipBox();
        EXPECT_TRUE(Up("BuyDiamond"));
        Click(box->Find(c.button));
        EXPECT_FALSE(box->activeSelf()) << c.button;
        // The panel's own flag has to be off too, or the prompt would come back with the next
        // dialog that opens the root.
        EXPECT_FALSE(box->Find("BuyDiamond")->activeSelf()) << c.button;
        EXPECT_EQ(opened, c.opens) << c.button;
    }
}

TEST_F(MsgBox, ReceivedItemsFillTheSlotsInOrder) {
    std::vector<std::pair<std::string, int>> drawn;
    // Records which items are drawn through ItemIcons and in what order, as pairs of kind and id.
    struct Icons : ItemIcons {
        std::vector<std::pair<std::string, int>>* out;
        explicit Icons(std::vector<std::pair<std::string, int>>* o) : out(o) {}
        void DrawEquip(GameObject*, int id) override { out->push_back({"e", id}); }
        void DrawMaterial(GameObject*, int id) override { out->push_back({"m", id}); }
        std::string MaterialIcon(int) override { return {}; }
    } icons(&drawn);
    ScopedSeam<ItemIcons> provided(&icons);
    GameObject* rs = box->Find("GetItems/rs");
    ASSERT_EQ(rs->children().size(), 6u);
    // An earlier list hid the count of the first slot.
    UIMsgBox::ShowGetItemsBox({{"e", 7, 1}});
    EXPECT_FALSE(rs->children()[0]->Find("t")->activeSelf());
    // Forgets the draw made by the first list, so only the second one is compared.
    drawn.clear();

    std::vector<UIMsgBox::ItemBoxC> items = {{"m", 3, 1},  {"e", 5, 1}, {"e", 6, 4}, {"c", 0, 250},
                                             {"d", 0, 30}, {"?", 0, 9}, {"m", 8, 2}, {"m", 9, 2}};
    UIMsgBox::ShowGetItemsBox(items);
    // Only equipment and materials are drawn through the icons; coins and diamonds get a sprite
    // directly. The two materials at the end have no slot left, as eight items meet six slots, and
    // must not be drawn.
    EXPECT_EQ(drawn, (std::vector<std::pair<std::string, int>>{{"m", 3}, {"e", 5}, {"e", 6}}));
    // A count is hidden only for a single piece of equipment: "e" with 1 shows none and "e" with 4
    // shows X4, while a single material still shows X1. The unknown kind "?" is expected to read
    // X1 although its count is 9.
    const struct {
        bool countShown;
        const char* count;
    } want[] = {{true, "X1"},   {false, ""},   {true, "X4"},
                {true, "X250"}, {true, "X30"}, {true, "X1"}};
    for (size_t i = 0; i < 6; ++i) {
        GameObject* slot = rs->children()[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(slot->activeSelf());
        EXPECT_EQ(slot->Find("t")->activeSelf(), want[i].countShown);
        if (want[i].countShown) {
            EXPECT_EQ(TextOf(slot->Find("t")), want[i].count);
        }
    }
    EXPECT_EQ(rs->children()[3]->Find("item")->GetComponent<Image>()->sprite, "UI/icons/coin");
    EXPECT_EQ(rs->children()[4]->Find("item")->GetComponent<Image>()->sprite, "UI/icons/diamond");

    // Two items: the other slots are hidden.
    UIMsgBox::ShowGetItemsBox({{"c", 0, 1}, {"d", 0, 2}});
    int shown = 0;
    // Each active slot adds one, so slots filled by the earlier six-item list must have been
    // switched off again.
    for (auto* s : rs->children()) shown += s->activeSelf();
    EXPECT_EQ(shown, 2);
}

TEST_F(MsgBox, ATapOnAReceivedItemNamesItAndKeepsThePanel) {
    // Names just equipment 5 and material 3; other ids give an empty name.
    struct Icons : ItemIcons {
        void DrawEquip(GameObject*, int) override {}
        void DrawMaterial(GameObject*, int) override {}
        std::string MaterialIcon(int) override { return {}; }
        std::string EquipName(int id) override { return id == 5 ? "Bow" : ""; }
        std::string MaterialName(int id) override { return id == 3 ? "Iron" : ""; }
    } icons;
    ScopedSeam<ItemIcons> provided(&icons);
    // Coins and diamonds have no id to look up, so their names come from the code texts, here rows
    // 89 and 15. The three lines before those rows are the table's header.
    ctt::Load(CSVReader::ExplainString("id,desc\nint,string\ncode texts\n15,Diamonds\n89,Coins\n"));
    std::vector<std::string> tips;
    // Collects each tip's text for as long as `c` lives, with no tip object loaded.
    Connection c = UIErrorTip::shown.Scoped([&](const std::string& t) { tips.push_back(t); });
    UIMsgBox::ShowGetItemsBox(
        {{"m", 3, 2}, {"e", 5, 1}, {"c", 0, 250}, {"d", 0, 30}, {"m", 77, 1}});
    GameObject* rs = box->Find("GetItems/rs");
    // Five taps but four tips: material 77 has no name.
    for (size_t i = 0; i < 5; ++i) Click(rs->children()[i]);
    // A row the tables do not name shows nothing rather than an empty tip.
    EXPECT_EQ(tips, (std::vector<std::string>{"Iron", "Bow", "Coins", "Diamonds"}));
    EXPECT_TRUE(box->Find("GetItems")->activeSelf()) << "a tap on an item keeps the panel up";
}

TEST_F(MsgBox, PressOnTheItemsPanelClosesItAndCallsNothing) {
    int called = 0;
    UIMsgBox::ShowGetItemsBox({{"c", 0, 5}}, [&] { ++called; });
    auto* listener = box->Find("GetItems")->GetComponent<PointerListener>();
    ASSERT_NE(listener, nullptr);
    // The panel closes on the press itself, without waiting for a full click.
    listener->OnPointerDown(PointerData{});
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(box->Find("GetItems")->activeSelf());
    // The handler given with the list is not called by this way of closing.
    EXPECT_EQ(called, 0);
    // The back key closes it too, as the topmost dialog.
    UIMsgBox::ShowGetItemsBox({{"c", 0, 5}});
    // Press returns true because an open dialog took the key.
    EXPECT_TRUE(BackKey::Press());
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(MsgBox, ClosingOnePanelPutsAwayTheOthersUnderTheRoot) {
    // Dialogs stacked under the one root: answering the top one closes the
    // root, and a later dialog shows only its own panel, text and handler.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the box is
        // handed in instead.
        void (*close)(GameObject* box);
    };
    const Case cases[] = {
        {"two-button answered", [](GameObject* b) { Click(b->Find("ChkBoxTwoBtn/btn")); }},
        {"buy-diamonds cancelled", [](GameObject* b) { Click(b->Find("BuyDiamond/cancel")); }},
    };
    for (const Case& c : cases) {
        int stale = 0, fresh = 0;
        // Left unanswered on purpose, so its panel and callback are still pending when the next
        // dialog opens over it.
        UIMsgBox::ShowChkBox("Old", "stale", "OK", [&] { ++stale; });
        // Matches the start of the name, so "two-button answered" opens the two-button dialog and
        // the other case the buy-diamonds prompt.
        if (std::string(c.name).rfind("two", 0) == 0)
            UIMsgBox::ShowChkBox("T", "q", "Yes", "No", nullptr, nullptr);
        else
            UIMsgBox::ShowBuyDiamondTipBox();
        c.close(box);
        EXPECT_FALSE(box->activeSelf()) << c.name;
        for (const char* p : {"ChkBox", "ChkBoxTwoBtn", "BuyDiamond", "GetItems"})
            EXPECT_FALSE(box->Find(p)->activeSelf()) << c.name << ": " << p;
        // Opening the root again would bring back any panel whose flag had been left on.
        UIMsgBox::ShowChkBox(
            "T", "new", "Yes", "No", [&] { ++fresh; }, nullptr);
        EXPECT_FALSE(Up("ChkBox")) << c.name << ": the stale dialog stays away";
        EXPECT_EQ(TextOf(box->Find("ChkBoxTwoBtn/c")), "new") << c.name;
        Click(box->Find("ChkBoxTwoBtn/btn"));
        EXPECT_EQ(fresh, 1) << c.name;
        EXPECT_EQ(stale, 0) << c.name;
        // The old callback must be dropped, not just left uncalled, or a later click could still
        // reach it.
        EXPECT_FALSE(UIMsgBox::inst->ChkBoxCB) << c.name;
    }
}

TEST_F(MsgBox, PageSoundEachTimeTheBoxOpens) {
    UIMsgBox::ShowChkBox("a", "b", "c", nullptr);
    UIMsgBox::ShowChkBox("a", "b", "c", nullptr);  // already up
    // The second call finds the box already open, so it only refills it and makes no sound.
    EXPECT_EQ(pageSounds, 1);
    Click(box->Find("ChkBox/btn"));  // no callback: just closes
    EXPECT_FALSE(box->activeSelf());
    UIMsgBox::ShowBuyDiamondTipBox();
    // The box was closed in between, so this opening counts again, whichever panel it shows.
    EXPECT_EQ(pageSounds, 2);
}

TEST_F(MsgBox, NothingHappensWithoutAMessageBox) {
    engine.DestroyImmediate(box);
    // Destroying the box clears the static pointer, which the calls below depend on to do nothing.
    EXPECT_EQ(UIMsgBox::inst, nullptr);
    UIMsgBox::ShowChkBox("a", "b", "c", [] { FAIL(); });
    UIMsgBox::ShowChkBox("a", "b", "c", "d", nullptr, nullptr);
    UIMsgBox::ShowBuyDiamondTipBox();
    UIMsgBox::ShowGetItemsBox({{"c", 0, 1}});
    // With no box the calls return without a sound, and the FAIL callback shows that a handler is
    // not run in place of the dialog.
    EXPECT_EQ(pageSounds, 0);
}

}  // namespace
}  // namespace qv
