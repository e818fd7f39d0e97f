// The guide overlay built from its shipped template, with marks on widgets of
// a small screen and the progress kept by a fake profile.
#include <gtest/gtest.h>

#include "notice_fixture.h"
#include "platform/ui/rect_transform.h"
#include "ui/guide/guide_progress.h"
#include "ui/guide/guide_ui.h"
#include "ui/guide/register_guide.h"
#include "ui/guide/ui_guide.h"

namespace qv {
namespace {

// Keeps one number for each guide id, 0 to 5: the last step written. A step counts as done when
// that number has reached it, so a stored 2 covers steps 1 and 2.
class FakeProgress : public GuideProgress {
  public:
    uint32_t data[6] = {};
    int writes = 0;
    bool HasCmpt(int id, int step) const override { return data[id] >= uint32_t(step); }
    void SetProgress(int id, int step) override {
        data[id] = uint32_t(step);
        ++writes;
    }
};

class Guide : public testing::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The components are registered before the template is loaded, as the overlay is then
        // asked for its UIGuide.
        RegisterGuideComponents();
        canvas->AddComponent<RectTransform>();
        overlay = Load("UI/UIGuide");
        guide = overlay->GetComponent<UIGuide>();
    }
    void TearDown() override { NoticeTest::TearDown(); }
    // An inactive widget of 200 x 100 at (300, -400) carrying a mark.
    GuideUI* Mark(int id, int step, const std::string& tip, float ds, int taptype = 0) {
        GameObject* w = engine.Create("button", canvas);
        // The widget stays inactive while its fields are filled in, because activating it is what
        // asks for the guide. A test switches it on when ready.
        w->SetActive(false);
        auto* rt = w->AddComponent<RectTransform>();
        rt->anchoredPosition = Vec2(300, -400);
        rt->sizeDelta = Vec2(200, 100);
        auto* g = w->AddComponent<GuideUI>();
        g->id = id;
        g->step = step;
        g->tip = tip;
        g->ds = ds;
        g->taptype = taptype;
        return g;
    }
    Vec2 Size(const char* path) {
        return overlay->Find(path)->GetComponent<RectTransform>()->sizeDelta;
    }
    Vec2 Pos(const char* path) {
        return overlay->Find(path)->GetComponent<RectTransform>()->anchoredPosition;
    }
    bool Active(const char* path) { return overlay->Find(path)->activeInHierarchy(); }

    FakeProgress progress;
    // Declared after `progress`, so it is destroyed first and the seam never points at a dead
    // object.
    ScopedSeam<GuideProgress> progressProvided{&progress};
    GameObject* overlay = nullptr;
    UIGuide* guide = nullptr;
};

TEST_F(Guide, AStepShowsUntilItIsDone) {
    struct Case {
        uint32_t done;
        bool shows;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // Hiding a shown mark records its step, so the stored progress has to be set again for
        // each case.
        progress.data[0] = c.done;
        GuideUI* g = Mark(0, 2, "Tap here", 0);
        g->gameObject()->SetActive(true);
        EXPECT_EQ(UIGuide::Visible(), c.shows);
        g->gameObject()->SetActive(false);
        EXPECT_FALSE(UIGuide::Visible());
    }
}

TEST_F(Guide, HoleClosesOntoTheWidgetAndHidingCountsTheStep) {
    GuideUI* g = Mark(1, 1, "Tap here", 0, 0);
    g->gameObject()->SetActive(true);
    ASSERT_TRUE(UIGuide::Visible());
    // The hole begins at InitSize and shrinks onto the widget.
    EXPECT_EQ(Size("view/mask/side"), guide->InitSize);  // starts larger than the screen
    EXPECT_TRUE(Active("view/mask/tap"));
    EXPECT_FALSE(Active("view/mask/slide"));
    EXPECT_TRUE(Active("view/tipPanel"));
    EXPECT_EQ(TextOf(overlay->Find("view/tipPanel/tip")), "Tap here");
    Run(0.8f);  // 2/3 s of closing in
    // -1 is the resting value of `lerpt`, reached once the closing movement is over; 0.8 s leaves
    // some room after it.
    EXPECT_EQ(guide->lerpt, -1.f);
    EXPECT_EQ(Size("view/mask/side"), Vec2(200, 100));
    EXPECT_EQ(Pos("view/mask"), Vec2(300, -400));
    // The dark panels sit on the hole's edges.
    EXPECT_EQ(Pos("view/mask/l").x, -100.f);
    EXPECT_EQ(Pos("view/mask/r").x, 100.f);
    // The hole is 200 x 100 and the panel positions count from its middle, so the edges lie at 100
    // to either side and 50 up and down.
    EXPECT_EQ(Pos("view/mask/u").y, 50.f);
    EXPECT_EQ(Pos("view/mask/d").y, -50.f);
    EXPECT_EQ(Size("view/mask/l").y, 100.f);
    // Showing a step writes nothing; it is recorded only when its widget hides.
    EXPECT_EQ(progress.writes, 0);

    g->gameObject()->SetActive(false);
    EXPECT_FALSE(UIGuide::Visible());
    EXPECT_EQ(progress.data[1], 1u);
    g->gameObject()->SetActive(true);  // done: never again
    EXPECT_FALSE(UIGuide::Visible());
}

TEST_F(Guide, EmptyTipShowsTheHoleWithoutTheTipPanel) {
    // Tap type 1 picks the sliding hand, where type 0 in the test above showed the tapping one.
    GuideUI* g = Mark(0, 1, "", 0, 1);
    g->gameObject()->SetActive(true);
    EXPECT_TRUE(UIGuide::Visible());
    EXPECT_FALSE(Active("view/tipPanel"));
    EXPECT_TRUE(Active("view/mask/slide"));
    EXPECT_FALSE(Active("view/mask/tap"));
    Run(0.5f);  // the sliding hand moves right, looping once a second
    EXPECT_GT(Pos("view/mask/slide").x, 60.f);
    // Takes away just the hand. The overlay stays up, so SetTip can then bring out the tip panel
    // that the empty tip had kept hidden.
    UIGuide::HideTapMove();
    EXPECT_FALSE(Active("view/mask/slide"));
    UIGuide::SetTip("Let go to attack");
    EXPECT_TRUE(Active("view/tipPanel"));
}

TEST_F(Guide, DelayedShowWaitsAndIsDroppedWhenItsMarkHides) {
    GuideUI* g = Mark(2, 1, "Later", 0.5f);
    g->gameObject()->SetActive(true);
    // With a delay of 0.5 s the guide is still away at 0.4 s and up at 0.6 s.
    Run(0.4f);
    EXPECT_FALSE(UIGuide::Visible());
    Run(0.2f);
    EXPECT_TRUE(UIGuide::Visible());
    g->gameObject()->SetActive(false);
    EXPECT_EQ(progress.data[2], 1u);

    GuideUI* early = Mark(3, 1, "Never", 0.5f);
    early->gameObject()->SetActive(true);
    Run(0.2f);
    early->gameObject()->SetActive(false);  // hidden before its delay
    // Runs well past the delay, so a wait that had not been cancelled would show up here.
    Run(1.f);
    EXPECT_FALSE(UIGuide::Visible());
    EXPECT_EQ(progress.data[3], 0u);  // never shown, so not done
}

TEST_F(Guide, WithoutAProfileEveryStepShowsAndNothingIsKept) {
    // Puts an empty provider in place of the fixture's fake for the length of this test.
    ScopedSeam<GuideProgress> noProfile(nullptr);
    GuideUI* g = Mark(0, 1, "Tap", 0);
    // The second round is the proof: had the first hiding been kept anywhere, the step would not
    // show again.
    for (int i = 0; i < 2; ++i) {
        g->gameObject()->SetActive(true);
        EXPECT_TRUE(UIGuide::Visible());
        g->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace qv
