// Rectangular masks: what a RectMask (or a scroll view's viewport) holds is
// clipped to its rectangle, nested masks clip to their overlap, and a widget
// outside its mask takes no hits there.
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_tree.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

using Masks = UiWorld;

const UiNode* NodeOf(const std::vector<UiNode>& list, GameObject* g) {
    for (auto& n : list)
        if (n.go == g) return &n;
    return nullptr;
}

TEST_F(Masks, ChildrenAreClippedToTheMaskAndNestedMasksOverlap) {
    // A 400 x 200 window at the centre (340..740, 860..1060) with a strip
    // twice its height inside, and a nested mask reaching past its right edge.
    GameObject* window = Rect("window", nullptr, {0, 0}, {400, 200});
    window->AddComponent<RectMask>();
    GameObject* strip = Rect("strip", window, {0, 0}, {100, 400});
    GameObject* inner = Rect("inner", window, {200, 0}, {200, 100});
    inner->AddComponent<RectMask>();
    GameObject* deep = Rect("deep", inner, {0, 0}, {50, 50});
    GameObject* outside = Rect("outside", nullptr, {0, 500}, {100, 100});

    std::vector<UiNode> list;
    ui::BuildDrawList(list);
    const UiNode* s = NodeOf(list, strip);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->clipped);
    EXPECT_FLOAT_EQ(s->clip.min.y, 860);
    EXPECT_FLOAT_EQ(s->clip.max.y, 1060);
    EXPECT_TRUE(NodeOf(list, window)->clipped) << "a mask clips its own image too";
    const UiNode* d = NodeOf(list, deep);
    EXPECT_FLOAT_EQ(d->clip.min.x, 640) << "the inner mask starts at 640";
    EXPECT_FLOAT_EQ(d->clip.max.x, 740) << "and is cut by the window's right edge";
    EXPECT_FLOAT_EQ(d->clip.min.y, 910);
    EXPECT_FALSE(NodeOf(list, outside)->clipped);
}

TEST_F(Masks, PartsOutsideTheMaskTakeNoHits) {
    GameObject* window = Rect("window", nullptr, {0, 0}, {400, 200}, false);
    window->AddComponent<RectMask>();
    GameObject* strip = Rect("strip", window, {0, 0}, {100, 400});
    // Inside the window the strip is hit; above the window (y 1100) it is not.
    EXPECT_EQ(ui::Raycast({540, 960}), strip);
    EXPECT_EQ(ui::Raycast({540, 1100}), nullptr);
    window->GetComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(ui::Raycast({540, 1100}), strip) << "a disabled mask clips nothing";
}

TEST_F(Masks, ScrollViewsClipToTheirViewport) {
    GameObject* list = Rect("list", nullptr, {0, 0}, {600, 600}, false);
    GameObject* view = Rect("viewport", list, {0, 0}, {500, 300}, false);
    GameObject* content = Rect("content", view, {0, 0}, {500, 1200});
    auto* sv = list->AddComponent<ScrollView>();
    sv->viewport = Ref<RectTransform>(RT(view));
    sv->content = Ref<RectTransform>(RT(content));
    GameObject* plain = Rect("plain", nullptr, {0, 0}, {600, 600});
    GameObject* pc = Rect("content", plain, {0, 0}, {500, 1200});
    plain->AddComponent<ScrollView>()->content = Ref<RectTransform>(RT(pc));

    std::vector<UiNode> nodes;
    ui::BuildDrawList(nodes);
    const UiNode* c = NodeOf(nodes, content);
    ASSERT_TRUE(c->clipped);
    EXPECT_FLOAT_EQ(c->clip.min.y, 810);
    EXPECT_FLOAT_EQ(c->clip.max.y, 1110);
    EXPECT_FALSE(NodeOf(nodes, list)->clipped) << "above its viewport nothing is clipped";
    const UiNode* p = NodeOf(nodes, pc);
    ASSERT_TRUE(p->clipped) << "without a viewport the scroll view clips to itself";
    EXPECT_FLOAT_EQ(p->clip.max.y, 1260);
}

}  // namespace
}  // namespace qv::testing
