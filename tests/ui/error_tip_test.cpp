#include "notice_fixture.h"
#include "platform/ui/rect_transform.h"
#include "ui/notices/menu_links.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {
namespace {

class ErrorTip : public testing::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        box = Load("UI/UIMsgBox");
        tip = Load("UI/UIErrorTip");
    }
    void TearDown() override { NoticeTest::TearDown(); }
    GameObject* box = nullptr;
    GameObject* tip = nullptr;
};

TEST_F(ErrorTip, RisesAndHidesEvenWhilePaused) {
    // With game time stopped the tip must still move and end, so it cannot depend on scaled time.
    engine.clock().setTimeScale(0);
    auto* rt = tip->GetComponent<RectTransform>();
    Vec2 home = rt->anchoredPosition;
    UIErrorTip::onErrTip("Not enough coins");
    EXPECT_TRUE(UIErrorTip::Visible());
    EXPECT_EQ(TextOf(tip->Find("t")), "Not enough coins");
    Run(0.6f);
    EXPECT_GT(rt->anchoredPosition.y, home.y + 40);
    Run(0.7f);
    EXPECT_FALSE(UIErrorTip::Visible());
    EXPECT_EQ(rt->anchoredPosition, home);
}

TEST_F(ErrorTip, RequestWhileUpOnlyReplacesTheText) {
    UIErrorTip::onErrTip("first");
    // The tip is still up at 0.8 s and gone by 1.3 s. Had the second request restarted the rise,
    // it would still be visible after the next 0.5 s.
    Run(0.8f);
    UIErrorTip::onErrTip("second");
    EXPECT_EQ(TextOf(tip->Find("t")), "second");
    Run(0.5f);  // the first rise ends on time
    EXPECT_FALSE(UIErrorTip::Visible());
    UIErrorTip::onErrTip("third");  // a new tip rises from the start
    Run(0.8f);
    EXPECT_TRUE(UIErrorTip::Visible());
}

TEST_F(ErrorTip, NoDiamondsOpensThePromptOnlyOnTheMainMenu) {
    struct Case {
        bool menuUp;
        bool prompt;
    } cases[] = {{true, true}, {false, false}};
    struct Menu : MenuLinks {
        bool up = false;
        bool MainMenuVisible() override { return up; }
        void OpenBuyDiamonds() override {}
    } menu;
    GameObject* prompt = box->Find("BuyDiamond");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuUp);
        // Both passes share these objects, so what the last one opened is closed first. The prompt
        // sits under the box and counts as shown only if the box is opened too.
        tip->SetActive(false);
        box->SetActive(false);
        prompt->SetActive(false);
        menu.up = c.menuUp;
        // Withdrawn at the end of each pass, so the request after the loop finds no menu links.
        ScopedSeam<MenuLinks> provided(&menu);
        UIErrorTip::onErrTip(13);
        EXPECT_EQ(prompt->activeInHierarchy(), c.prompt);
        EXPECT_EQ(UIErrorTip::Visible(), !c.prompt);
        if (!c.prompt) {
            EXPECT_EQ(TextOf(tip->Find("t")), "No diamonds");
        }
    }
    // No main menu yet: a tip.
    UIErrorTip::onErrTip(21);
    EXPECT_EQ(TextOf(tip->Find("t")), "OK");
}

TEST_F(ErrorTip, IsDrawnOverScreensOpenedAfterItAndRisesClearOfDialogTitles) {
    // A screen made after the tip (a perk choice, a dialog) comes later
    // among the canvas's children; the tip shown over it goes last.
    GameObject* later = Load("UI/UIMsgBox");
    ASSERT_EQ(tip->parent(), later->parent());
    UIErrorTip::onErrTip("Not enough coins");
    EXPECT_EQ(tip->parent()->children().back(), tip);
    // Asked again while up (a second press): it stays on top of what opened since.
    GameObject* again = Load("UI/UIMsgBox");
    UIErrorTip::onErrTip("Not enough coins");
    EXPECT_EQ(again->parent()->children().back(), tip);
    // Its whole rise stays below a dialog title's band (the two-button
    // dialog's title, 210 units above the middle, is the lowest one).
    auto* rt = tip->GetComponent<RectTransform>();
    float highest = rt->anchoredPosition.y;
    for (int i = 0; i < 80 && UIErrorTip::Visible(); ++i) {
        Run(0.02f);
        highest = std::max(highest, rt->anchoredPosition.y);
    }
    EXPECT_LT(highest + rt->sizeDelta.y / 2, 210 - 40);
}

}  // namespace
}  // namespace qv
