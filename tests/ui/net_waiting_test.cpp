#include "notice_fixture.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {
namespace {

class NetWaiting : public testing::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        notice = Load("UI/UINetWaiting");
        tip = notice->Find("tip");
    }
    std::string Shown() { return TextOf(tip); }
    GameObject* notice = nullptr;
    GameObject* tip = nullptr;
};

TEST_F(NetWaiting, FailedProfileLoadShowsAtOnceForeverWithDotsFromOnePointThree) {
    engine.clock().setTimeScale(0);                      // the dots count real time
    UINetWaiting::Show(-1, "init role data failed", 0);  // start-up's failure notice
    EXPECT_TRUE(UINetWaiting::Visible());
    EXPECT_EQ(Shown(), "init role data failed");
    Run(1.26f);
    EXPECT_EQ(Shown(), "init role data failed");
    Run(0.06f);
    EXPECT_EQ(Shown(), "init role data failed.");
    // Then one more dot every 0.3 s, from five back to one (looked at
    // mid-way between two steps).
    Run(0.14f);
    for (const char* dots : {"..", "...", "....", ".....", ".", ".."}) {
        Run(0.3f);
        EXPECT_EQ(Shown(), std::string("init role data failed") + dots);
    }
    Run(60);
    EXPECT_TRUE(UINetWaiting::Visible());
}

struct Timeline {
    float lifeTime;
    float delayShow;
    float at;  // seconds after Show
    bool visible;
};

TEST_F(NetWaiting, DelayAndTimeLimit) {
    const Timeline cases[] = {
        // Show(5, none, 0.5): appears after 0.5 s, gone after 5 s.
        {5, 0.5f, 0.0f, false},
        {5, 0.5f, 0.46f, false},
        {5, 0.5f, 0.56f, true},
        {5, 0.5f, 4.9f, true},
        {5, 0.5f, 5.06f, false},
        {5, 0.5f, 8, false},
        // A delay of 0.1 s or less shows at once.
        {-1, 0.1f, 0.0f, true},
        {-1, 0.1f, 20, true},
        // A time limit shorter than the delay never shows.
        {0.3f, 1, 0.5f, false},
        {0.3f, 1, 1.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "life " << c.lifeTime << " delay " << c.delayShow << " at " << c.at);
        UINetWaiting::Hide();
        engine.Frame(kDt);  // the removals of Hide apply
        UINetWaiting::Show(c.lifeTime, std::nullopt, c.delayShow);
        Run(c.at);
        EXPECT_EQ(UINetWaiting::Visible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(Shown().substr(0, 10), "Connecting");
        }
    }
}

TEST_F(NetWaiting, NewRequestReplacesTheTimersOfTheLastOne) {
    UINetWaiting::Show(1, "first", 0);
    Run(0.6f);
    UINetWaiting::Show(-1, "second", 0);
    Run(1.0f);  // past the first request's limit and its first dot
    EXPECT_TRUE(UINetWaiting::Visible());
    EXPECT_EQ(Shown(), "second");
    Run(0.4f);
    EXPECT_EQ(Shown(), "second.");
}

TEST_F(NetWaiting, ARequestInTheFrameOfTheLastOnesHideStaysUp) {
    // A timer ahead of the notice's own in the list asks for a new notice in
    // the very pass where the first one's time limit runs out.
    main->AddInvoke(
        canvas, [] { UINetWaiting::Show(-1, "second", 0); }, 1);
    UINetWaiting::Show(1, "first", 0);
    Run(1.1f);
    EXPECT_TRUE(UINetWaiting::Visible());
    EXPECT_EQ(Shown(), "second");
    Run(1.3f);
    EXPECT_EQ(Shown(), "second.");
    EXPECT_TRUE(UINetWaiting::Visible());
}

TEST_F(NetWaiting, HidingStopsTheDotsAndSetTextKeepsThemGoing) {
    UINetWaiting::Show(-1, "wait", 0);
    Run(1.4f);
    UINetWaiting::SetText("still");
    EXPECT_EQ(Shown(), "still");
    Run(0.3f);
    EXPECT_EQ(Shown(), "still..");
    // Hidden from outside (a parent going away) also drops the timers.
    notice->SetActive(false);
    notice->SetActive(true);
    Run(3);
    EXPECT_EQ(Shown(), "still..");
    UINetWaiting::Hide();
    EXPECT_FALSE(UINetWaiting::Visible());
    engine.Frame(kDt);
    EXPECT_TRUE(main->mTimers.empty());
}

}  // namespace
}  // namespace qv
