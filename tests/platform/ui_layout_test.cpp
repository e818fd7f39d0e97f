// Placement of rectangles on the canvas: anchors against the screen and its
// safe area, and hit tests through nested, rotated and scaled parents.
#include <cmath>

#include "platform/ui/ui_tree.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

using Layout = UiWorld;

TEST_F(Layout, AnchorsFollowScreenAndSafeArea) {
    struct Case {
        int w, h;
        SafeRect safe;
        float scale;    // canvas units per pixel
        float barTop;   // top edge of the bar, canvas units
        float buttonY;  // centre of the bottom button, canvas units
    };
    const Case cases[] = {
        {1080, 1920, {}, 1.f, 1920, 150},
        // A tall phone with a notch (132 px) and a home strip (102 px).
        {1080, 2340, {0, 102, 1080, 2340 - 102 - 132}, 1.f, 2340 - 132, 102 + 150},
        // A half-size window: same layout in canvas units, scale 2.
        {540, 960, {}, 2.f, 1920, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        screen::Set(c.w, c.h);
        screen::SetSafeArea(c.safe);
        GameObject* safe = Rect("Safe", nullptr, Vec2(0), Vec2(0), false);
        safe->AddComponent<SafeArea>()->Apply();
        GameObject* bar = Rect("Bar", safe, Vec2(0), Vec2(0, 160));
        RT(bar)->anchorMin = {0, 1};
        RT(bar)->anchorMax = {1, 1};
        RT(bar)->pivot = {0.5f, 1};
        GameObject* btn = Rect("Button", safe, Vec2(0, 150), Vec2(400, 120));
        RT(btn)->anchorMin = RT(btn)->anchorMax = {0.5f, 0};

        EXPECT_FLOAT_EQ(ui::CanvasScale({1080, 1920}), c.scale);
        Vec2 q[4];
        RT(bar)->GetCanvasCorners(q);
        EXPECT_NEAR(q[2].y, c.barTop, 1e-3);
        EXPECT_NEAR(q[0].y, c.barTop - 160, 1e-3);
        EXPECT_NEAR(q[2].x - q[0].x, c.w * c.scale, 1e-3);
        RT(btn)->GetCanvasCorners(q);
        EXPECT_NEAR((q[0].y + q[2].y) / 2, c.buttonY, 1e-3);
        EXPECT_NEAR((q[0].x + q[2].x) / 2, c.w * c.scale / 2, 1e-3);
        // The button's screen centre hits it; the pixel right above the bar misses.
        Vec2 centre = ui::CanvasToScreen({c.w * c.scale / 2, c.buttonY});
        EXPECT_EQ(ui::Raycast(centre), btn);
        EXPECT_EQ(ui::Raycast(ui::CanvasToScreen({10, c.barTop - 10})), bar);
        EXPECT_NE(ui::Raycast(ui::CanvasToScreen({10, c.barTop + 10})), bar);
        engine.DestroyImmediate(safe);
    }
}

TEST_F(Layout, HitTestThroughRotatedAndScaledParents) {
    // Parent at the canvas centre, turned 90 degrees and doubled; the child
    // sits 100 units to the parent's right, i.e. 200 units above the centre.
    GameObject* parent = Rect("Parent", nullptr, Vec2(0), Vec2(300, 300), false);
    parent->transform().setLocalEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = Rect("Child", parent, Vec2(100, 0), Vec2(40, 20));
    GameObject* grand = Rect("Grand", child, Vec2(0, 0), Vec2(10, 10));
    grand->transform().setLocalScale({0.5f, 0.5f, 1});  // 10 canvas units square
    const Vec2 c(540, 960);
    Vec2 q[4];
    RT(child)->GetCanvasCorners(q);
    // Rotated by 90 and scaled 2: 40 x 20 becomes 40 wide (x) and 80 tall (y).
    EXPECT_NEAR(std::fabs(q[2].x - q[0].x), 40, 1e-3);
    EXPECT_NEAR(std::fabs(q[2].y - q[0].y), 80, 1e-3);
    struct Probe {
        Vec2 at;
        GameObject* want;
    };
    const Probe probes[] = {
        {c + Vec2(0, 200), grand},   // centre of both: the top-most (child's child) wins
        {c + Vec2(0, 230), child},   // inside the child, outside the 10 x 10 grandchild
        {c + Vec2(15, 200), child},  // child is 40 wide after the turn
        {c + Vec2(25, 200), nullptr}, {c + Vec2(0, 245), nullptr},  // child spans 160..240 in y
        {c + Vec2(100, 0), nullptr},  // where the child would be without the turn
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(ui::Raycast(p.at), p.want);
    }
    // A zero scale collapses the subtree: no hit, no crash.
    parent->transform().setLocalScale({0, 2, 1});
    EXPECT_EQ(ui::Raycast(c + Vec2(0, 200)), nullptr);
}

TEST_F(Layout, SiblingOrderDecidesTheTopMost) {
    GameObject* a = Rect("A", nullptr, Vec2(0), Vec2(200, 200));
    GameObject* b = Rect("B", nullptr, Vec2(50, 0), Vec2(200, 200));
    const Vec2 overlap(540 + 20, 960);
    EXPECT_EQ(ui::Raycast(overlap), b);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(ui::Raycast(overlap), a);
    a->GetComponent<Image>()->raycastTarget = false;  // hits pass through to b
    EXPECT_EQ(ui::Raycast(overlap), b);
    b->SetActive(false);
    EXPECT_EQ(ui::Raycast(overlap), nullptr);
}

}  // namespace
}  // namespace qv::testing
