/*
 * Exercises small scene components and helpers one at a time: build a few objects, attach the
 * component, run some frames and read the result. The components covered deal with scaling,
 * batching, the safe area, trails and timed hiding or destruction, and the helpers with
 * reparenting, layers and paths. Screen size and safe area are global and outlive an engine, so
 * tests that change them set them back at the end.
 */
#include "shell/small_components.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "shell/res_mgr.h"
#include "shell/timers.h"
#include "shell/util_objects.h"

namespace qv {
namespace {

struct ScreenSize {
    int w, h;
    float scale;
};

class UIScaleTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(UIScaleTest, ShrinksOnlyScreensTallerThan16By9) {
    // Set before the object exists, so UIScale sees this size from its first frame.
    screen::Set(GetParam().w, GetParam().h);
    Engine e;
    GameObject* g = e.Create("panel");
    g->AddComponent<UIScale>();
    e.Frame(0.02f);
    EXPECT_NEAR(g->transform().localScale().x, GetParam().scale, 1e-4);
    screen::Set(1080, 1920);
}

// The tall screen shrinks by 1920 / 2340 = 0.8205128, its 16:9 height over its real height. At
// 1080 x 1620 the same quotient would be above 1, but the scale stays at 1: panels are never
// enlarged here.
INSTANTIATE_TEST_SUITE_P(Screens, UIScaleTest,
                         ::testing::Values(ScreenSize{1080, 1920, 1.0f},
                                           ScreenSize{1080, 2340, 0.8205128f},
                                           ScreenSize{1080, 1620, 1.0f}),
                         [](const auto& i) {
                             // The test framework allows only letters, digits and underscores in
                             // these names, so the sizes are joined as in 1080x2340.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

TEST(SmallComponents, IgnoreScaleKeepsWorldScaleUnderScaledParent) {
    Engine e;
    GameObject* p = e.Create("p");
    p->transform().setLocalScale({2, 2, 2});
    GameObject* c = e.Create("c", p);
    auto* is = c->AddComponent<IgnoreScale>();
    // Under a parent scaled by 2 the component has to set a local scale of 0.5 to reach a world
    // scale of 1.
    is->localScale = 1;
    e.Frame(0.02f);
    EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-6);
    EXPECT_NEAR(c->transform().lossyScale().z, 1, 1e-6);
}

TEST(SmallComponents, ManualBatchMarksMeshesWithoutMovingTheirObjects) {
    Engine e;
    GameObject* level = e.Create("level");
    GameObject* rocks = e.Create("rocks", level);
    e.Create("rock", rocks)->AddComponent<MeshRenderer>();
    e.Create("rock2", rocks)->AddComponent<MeshRenderer>();
    GameObject* batcher = e.Create("batch");
    // The list names the group and not the meshes. The two renderers are found among its children,
    // hence a mergedCount of 2.
    batcher->AddComponent<ManualBatch>()->Objects = {Ref<GameObject>(rocks)};
    e.Frame(0.02f);
    EXPECT_EQ(batcher->GetComponent<ManualBatch>()->mergedCount, 2);
    // Parent and child paths must stay as they were, since other code may look objects up by path.
    EXPECT_EQ(rocks->parent(), level);
    EXPECT_EQ(level->Find("rocks/rock2"), rocks->children()[1]);
    EXPECT_TRUE(rocks->children()[0]->GetComponent<MeshRenderer>()->batched);
}

TEST(SmallComponents, CanvasMappingAndSafeArea) {
    screen::Set(1080, 2340);
    screen::SetSafeArea({0, 0, 1080, 2240});  // a 100 px notch at the top
    Engine e;
    GameObject* canvas = e.Create("Canvas");
    auto* uc = canvas->AddComponent<UICanvas>();
    EXPECT_NEAR(uc->uiscale(), 1.0f, 1e-6);
    // Half of 1080 x 2340: the pixel in the middle of the screen maps to the canvas origin.
    Vec2 centre = uc->transpos({540, 1170});
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
    GameObject* top = e.Create("top", canvas);
    auto* rt = top->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    top->AddComponent<UISafeArea>();
    e.Frame(0.02f);
    // The notch of 100 pixels becomes 1920 / 2340 * 100, about 82 canvas units. The sign is
    // negative because the top edge moves inwards.
    EXPECT_NEAR(rt->offsetMax().y, -(1920.f / 2340.f) * 100.f, 1e-3);
    screen::SetSafeArea({});
    screen::Set(1080, 1920);
}

TEST(SmallComponents, TrailIsClearedWhenReactivated) {
    Engine e;
    GameObject* g = e.Create("fx");
    auto* tr = g->AddComponent<TrailRenderer>();
    g->AddComponent<ResetTrailEffPos>();
    for (int i = 0; i < 3; ++i) {
        g->transform().setPosition({float(i), 0, 0});
        e.Frame(0.02f);
    }
    EXPECT_FALSE(tr->points.empty());
    g->SetActive(false);
    // No frame runs between the two calls, so the old points must go at activation itself, before
    // a streak from the old place could be drawn.
    g->SetActive(true);
    EXPECT_TRUE(tr->points.empty());
}

TEST(SmallComponents, TimerDestroyAndTimerHide) {
    Engine e;
    GameObject* fx = e.Create("fx");
    Ref<GameObject> r(fx);
    TimerDestroy::CheckObj(fx, 0.1f);
    TimerDestroy::CheckObj(fx, 5.f);  // already has one: unchanged
    EXPECT_FLOAT_EQ(fx->GetComponent<TimerDestroy>()->life, 0.1f);
    // Seven frames make 0.14 s, past the life of 0.1 s. The Ref turns false once the object is
    // destroyed, whereas the raw pointer `fx` must not be used after this.
    for (int i = 0; i < 7; ++i) e.Frame(0.02f);
    EXPECT_FALSE(r);

    GameObject* tip = e.Create("tip");
    tip->AddComponent<TimerHide>()->time = 0.1f;
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    tip->SetActive(false);
    tip->SetActive(true);  // restarts the countdown
    // Without the restart the two runs would add up to 0.12 s and the tip would be hidden here.
    // Counted afresh it is at 0.06 s, and the next three frames take it past 0.1 s.
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    EXPECT_TRUE(tip->activeSelf());
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    EXPECT_FALSE(tip->activeSelf());
}

TEST(SmallComponents, UtilObjectOperations) {
    Engine e;
    GameObject* a = e.Create("a");
    a->transform().setLocalScale({3, 3, 3});
    GameObject* b = e.Create("b");
    b->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    b->transform().setLocalPosition({4, 4, 4});
    // The local scale stays 0.5 under a parent scaled by 3, so the world size grows to 1.5. The
    // local position is reset to zero.
    Util::setpid_keep_lscale(b, a);
    EXPECT_EQ(b->transform().localScale(), Vec3(0.5f));
    EXPECT_EQ(b->transform().localPosition(), Vec3(0));
    GameObject* c = e.Create("c", b);
    Util::setlayer(a, 11);
    EXPECT_EQ(c->layer(), 11);
    // The second call must return the component that the first one added, not add another.
    EXPECT_EQ(Util::alwaysget<TimerHide>(c), Util::alwaysget<TimerHide>(c));
    GameObject* d = c;
    // The pointer passed in is set to null, but only that one: `c` still holds the old address and
    // must not be used again.
    Util::safedestroy(d);
    EXPECT_EQ(d, nullptr);
}

TEST(SmallComponents, WwwPath) {
    EXPECT_EQ(ResMgr::to_www_path("http://x/y.json"), "http://x/y.json");
    EXPECT_EQ(ResMgr::to_www_path("jar:file://a!/b"), "jar:file://a!/b");
    EXPECT_EQ(ResMgr::to_www_path("/data/RemoteConfigs.json"), "file:///data/RemoteConfigs.json");
}

}  // namespace
}  // namespace qv
