// A list's scroll bar sizes its handle from the share of the content the view
// shows, keeps a least length for long lists, hides while the content fits,
// and follows content that grows or shrinks after the list started.
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

class ScrollBars : public UiWorld {
  protected:
    // A 600 x 400 view, content `height` tall, a bar along its right edge.
    void Build(float height) {
        GameObject* view = Rect("View", nullptr, Vec2(0), Vec2(600, 400));
        content = Rect("Content", view, Vec2(0), Vec2(600, height));
        RT(content)->anchorMin = {0, 1};
        RT(content)->anchorMax = {1, 1};
        RT(content)->pivot = {0.5f, 1};
        RT(content)->sizeDelta = {0, height};
        GameObject* barObj = Rect("Bar", view, Vec2(290, 0), Vec2(20, 400));
        GameObject* handle = Rect("Handle", barObj, Vec2(0), Vec2(0));
        bar = barObj->AddComponent<ScrollBar>();
        bar->size = 0.5f;  // what a layout gives before it knows the content
        bar->handleRect = RT(handle);
        sv = view->AddComponent<ScrollView>();
        sv->content = RT(content);
        sv->verticalScrollbar = bar;
        engine.Frame(0.02f);
    }
    float HandleLength() const {
        RectTransform* h = bar->handleRect.get();
        return h->anchorMax.y - h->anchorMin.y;
    }
    GameObject* content = nullptr;
    ScrollBar* bar = nullptr;
    ScrollView* sv = nullptr;
};

TEST_F(ScrollBars, HandleIsTheShareOfTheContentTheViewShows) {
    struct Case {
        float content;
        bool shown;
        float size;  // when shown
    };
    // View 400 tall; the least handle is 0.05 of the bar.
    const Case cases[] = {
        {200, false, 0},      // smaller than the view
        {400, false, 0},      // exactly the view
        {800, true, 0.5f},    // twice the view
        {4000, true, 0.1f},   // ten times
        {40000, true, 0.05f}  // a hundred times: the least length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Build(c.content);
        EXPECT_EQ(bar->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(bar->size, c.size, 1e-5);
            EXPECT_NEAR(HandleLength(), c.size, 1e-5);
            EXPECT_NEAR(RT(bar->handleRect->gameObject())->anchorMax.y, 1, 1e-5)
                << "the list starts at its top, so does the handle";
        }
        engine.Destroy(sv->gameObject());
        engine.Frame(0.02f);
    }
}

TEST_F(ScrollBars, FollowsContentThatGrowsOrShrinksLater) {
    Build(300);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    RT(content)->sizeDelta.y = 1600;  // items were added
    engine.Frame(0.02f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_NEAR(bar->size, 0.25f, 1e-5);
    // Scrolled to the end, then the list shrinks: the content stays inside
    // its limits and the handle grows.
    sv->SetNormalizedPosition({0, 0});
    RT(content)->sizeDelta.y = 500;
    engine.Frame(0.02f);
    EXPECT_NEAR(bar->size, 0.8f, 1e-5);
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 100, 1e-3);
    EXPECT_NEAR(sv->normalizedPosition().y, 0, 1e-5);
    RT(content)->sizeDelta.y = 100;
    engine.Frame(0.02f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 0, 1e-3) << "content that fits sits at the top";
}

}  // namespace
}  // namespace qv::testing
