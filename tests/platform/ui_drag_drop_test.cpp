// Dragging icons and dropping them: the drop goes to the widget under the
// pointer at release with the dragged icon, a floating copy follows the
// pointer while the icon is dimmed, a release over nothing (or a cancelled
// one) cancels, and inside a list a drag along it still scrolls.
#include <string>
#include <vector>

#include "platform/ui/drag.h"
#include "platform/ui/drop.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

using DragDrop = UiWorld;
const Vec2 kCentre(540, 960);

struct Drops {
    std::vector<std::string> seen;  // "target<-dragged"
    void On(GameObject* target) {
        target->AddComponent<Drop>()->SetOnDrop([this, target](Drag& d, const PointerData& e) {
            seen.push_back(target->name() + "<-" + d.gameObject()->name() +
                           (e.dragged == d.gameObject() ? "" : "?"));
        });
    }
};

Drag* MakeIcon(GameObject* g, const std::string& sprite) {
    g->GetComponent<Image>()->SetSprite(sprite);
    return g->AddComponent<Drag>();
}

TEST_F(DragDrop, ReleaseOverATargetDropsTheIconThereAndOverNothingCancels) {
    GameObject* icon = Rect("Icon", nullptr, Vec2(-300, 0), Vec2(120, 120));
    Drag* drag = MakeIcon(icon, "UI/icons/coin");
    GameObject* slot = Rect("Slot", nullptr, Vec2(300, 0), Vec2(140, 140));
    GameObject* inner = Rect("Inner", slot, Vec2(0), Vec2(60, 60));  // hits bubble up
    Drops drops;
    drops.On(slot);
    GameObject* sideways = Rect("Other", nullptr, Vec2(0, 500), Vec2(140, 140));
    const Vec2 from = kCentre - Vec2(300, 0), onto = kCentre + Vec2(300, 0);
    (void)inner;

    es.Process({PointerEvent::Down, 4, from});
    es.Process({PointerEvent::Move, 4, from + Vec2(40, 10)});
    GameObject* copy = drag->floating(4);
    ASSERT_NE(copy, nullptr) << "a floating copy follows the pointer";
    EXPECT_EQ(copy->parent(), canvas) << "on top of the icon's canvas";
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "UI/icons/coin");
    EXPECT_FALSE(copy->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(RT(copy)->anchoredPosition, from + Vec2(40, 10));
    EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->color.a, 0.25f);
    es.Process({PointerEvent::Move, 4, onto});
    EXPECT_EQ(RT(copy)->anchoredPosition, onto) << "the copy never hides the target";
    es.Process({PointerEvent::Up, 4, onto});
    EXPECT_EQ(drops.seen, (std::vector<std::string>{"Slot<-Icon"}));
    EXPECT_EQ(drag->floating(4), nullptr);
    EXPECT_TRUE(copy->destroyed());
    EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->color.a, 1.f);
    // A drop index below 100 shows the dropped sprite on the target.
    EXPECT_EQ(slot->GetComponent<Image>()->sprite, "UI/icons/coin");

    // Released over a widget that takes no drops, over empty canvas, or by
    // a lost focus over the target: nothing is dropped, the drag is undone.
    slot->GetComponent<Image>()->SetSprite("");
    for (Vec2 at : {kCentre + Vec2(0, 500), kCentre + Vec2(0, -700), onto}) {
        es.Process({PointerEvent::Down, 4, from});
        es.Process({PointerEvent::Move, 4, at});
        PointerEvent up{PointerEvent::Up, 4, at};
        up.cancelled = at == onto;
        es.Process(up);
        EXPECT_EQ(drag->floating(4), nullptr);
        EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->color.a, 1.f);
    }
    EXPECT_EQ(drops.seen.size(), 1u);
    EXPECT_EQ(slot->GetComponent<Image>()->sprite, "");
    (void)sideways;

    // A drop index of 100 or more leaves the target's image alone; the
    // handler still runs. Two fingers drag two copies at once.
    slot->GetComponent<Drop>()->index = 100;
    GameObject* icon2 = Rect("Icon2", nullptr, Vec2(-300, -300), Vec2(120, 120));
    Drag* drag2 = MakeIcon(icon2, "UI/icons/diamond");
    es.Process({PointerEvent::Down, 1, from});
    es.Process({PointerEvent::Down, 2, from - Vec2(0, 300)});
    es.Process({PointerEvent::Move, 1, onto});
    es.Process({PointerEvent::Move, 2, onto});
    EXPECT_NE(drag->floating(1), nullptr);
    EXPECT_NE(drag2->floating(2), nullptr);
    es.Process({PointerEvent::Up, 2, onto});
    es.Process({PointerEvent::Up, 1, onto});
    EXPECT_EQ(drops.seen, (std::vector<std::string>{"Slot<-Icon", "Slot<-Icon2", "Slot<-Icon"}));
    EXPECT_EQ(slot->GetComponent<Image>()->sprite, "");
}

TEST_F(DragDrop, DraggedIconIsNoClickAndAHiddenIconIsNotPickedUp) {
    GameObject* slot = Rect("Slot", nullptr, Vec2(-300, 0), Vec2(140, 140));
    GameObject* icon = Rect("Icon", slot, Vec2(0), Vec2(120, 120));
    icon->GetComponent<Image>()->SetSprite("UI/icons/coin");
    int clicks = 0;
    icon->AddComponent<Button>()->SetOnClick([&] { ++clicks; });
    auto* drag = slot->AddComponent<Drag>();
    drag->icon = Ref<GameObject>(icon);
    Drops drops;
    GameObject* target = Rect("Target", nullptr, Vec2(300, 0), Vec2(140, 140));
    drops.On(target);
    const Vec2 from = kCentre - Vec2(300, 0);

    Tap(from);
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
    es.Process({PointerEvent::Down, 0, from});
    es.Process({PointerEvent::Move, 0, from + Vec2(30, 0)});
    es.Process({PointerEvent::Move, 0, from});
    es.Process({PointerEvent::Up, 0, from});
    EXPECT_EQ(clicks, 1) << "dropping an icon back where it was is not a tap";
    EXPECT_TRUE(drops.seen.empty());

    // The icon is hidden (an empty slot): no pick-up, no copy.
    icon->SetActive(false);
    es.Process({PointerEvent::Down, 0, from});
    es.Process({PointerEvent::Move, 0, kCentre + Vec2(300, 0)});
    EXPECT_EQ(drag->floating(0), nullptr);
    es.Process({PointerEvent::Up, 0, kCentre + Vec2(300, 0)});
    EXPECT_TRUE(drops.seen.empty());
}

TEST_F(DragDrop, InAListADragAlongItScrollsUnlessTheIconWasHeld) {
    auto [view, content, sv] = VerticalList(Vec2(0, -300), Vec2(600, 400), 1000);
    GameObject* icon = Rect("Icon", content, Vec2(0, -100), Vec2(120, 120));
    RT(icon)->anchorMin = RT(icon)->anchorMax = {0.5f, 1};
    Drag* drag = MakeIcon(icon, "UI/icons/coin");
    GameObject* target = Rect("Target", nullptr, Vec2(0, 500), Vec2(200, 200));
    Drops drops;
    drops.On(target);
    engine.Frame(0.02f);
    const Vec2 at = kCentre + Vec2(0, -300 + 200 - 100), up = kCentre + Vec2(0, 500);

    // A quick drag upward moves the list, and takes nothing along.
    es.Process({PointerEvent::Down, 0, at});
    es.Process({PointerEvent::Move, 0, at + Vec2(0, 120)});
    EXPECT_EQ(drag->floating(0), nullptr);
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 120, 1e-3);
    es.Process({PointerEvent::Move, 0, at + Vec2(0, 150)});
    es.Process({PointerEvent::Up, 0, at + Vec2(0, 150)});
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 150, 1e-3);
    EXPECT_TRUE(drops.seen.empty());
    sv->SetNormalizedPosition({0, 1});

    // Held still first, the same drag picks the icon up; the list stays.
    es.Process({PointerEvent::Down, 0, at});
    engine.Frame(0.2f);
    engine.Frame(0.2f);
    es.Process({PointerEvent::Move, 0, at + Vec2(0, 120)});
    EXPECT_NE(drag->floating(0), nullptr);
    es.Process({PointerEvent::Move, 0, up});
    es.Process({PointerEvent::Up, 0, up});
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 0, 1e-3);
    EXPECT_EQ(drops.seen, (std::vector<std::string>{"Target<-Icon"}));

    // Across the list, the icon comes along at once.
    es.Process({PointerEvent::Down, 0, at});
    es.Process({PointerEvent::Move, 0, at + Vec2(40, 5)});
    EXPECT_NE(drag->floating(0), nullptr);
    es.Process({PointerEvent::Move, 0, up});
    es.Process({PointerEvent::Up, 0, up});
    EXPECT_EQ(drops.seen.size(), 2u);
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 0, 1e-3);
}

}  // namespace
}  // namespace qv::testing
