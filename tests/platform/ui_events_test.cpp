// Pointer events: delivery to the top-most widget, canvas groups, drags with
// pointer ids and deltas, handler replacement, and drags inside lists.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

using Events = UiWorld;
// Feeds made-up pointer events to the event system and checks which widgets hear of them, in what
// order and with what movement. Points are this centre, half of the 1080 by 1920 screen the
// fixture sets, plus the offset a widget was built with. Log writes down what a listener receives,
// while buttons and toggles are checked through counters in their handlers. Tap sends a press and
// a release straight to the event system; the focus test goes through the input queue instead.
const Vec2 kCentre(540, 960);

// Records every event a listener receives as "kind:id".
struct Log {
    std::vector<std::string> lines;
    std::vector<Vec2> deltas;
    // The handlers keep a pointer to this Log, so it must stay alive and in place while events are
    // delivered. The name is copied into each handler, and the kinds are string literals, so those
    // cannot dangle.
    void Attach(GameObject* g, const std::string& who) {
        auto* l = g->AddComponent<PointerListener>();
        auto rec = [this, who](const char* kind) {
            return [this, who, kind](const PointerData& e) {
                lines.push_back(who + "." + kind + ":" + std::to_string(e.pointerId));
                if (std::string(kind) == "drag") deltas.push_back(e.delta);
            };
        };
        l->onDown = rec("down");
        l->onUp = rec("up");
        l->onClick = rec("click");
        l->onBeginDrag = rec("begin");
        l->onDrag = rec("drag");
        l->onEndDrag = rec("end");
    }
};

TEST_F(Events, CanvasGroupWithHitsOffLetsTouchesThrough) {
    GameObject* btnObj = Rect("Button", nullptr, Vec2(0), Vec2(300, 120));
    auto* btn = btnObj->AddComponent<Button>();
    int clicks = 0;
    btn->SetOnClick([&] { ++clicks; });
    // Covers the whole screen and is created after the button, so it and its child lie on top of
    // it. The ids of -1 below are Tap's default pointer.
    GameObject* overlay = Rect("Overlay", nullptr, Vec2(0), Vec2(1080, 1920));
    auto* group = overlay->AddComponent<CanvasGroup>();
    GameObject* inner = Rect("Inner", overlay, Vec2(0), Vec2(100, 100));
    Log log;
    log.Attach(inner, "inner");

    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "the overlay is on top";
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"inner.down:-1", "inner.up:-1", "inner.click:-1"}));
    log.lines.clear();
    group->blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.lines.empty()) << "nothing under a non-blocking group takes hits";
    group->interactable = false;  // only affects the group's own subtree
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    // A group over the button itself that is not interactable: no click.
    btnObj->AddComponent<CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    // The button's own flag was never changed; the answer also takes in the group on its object.
    EXPECT_FALSE(btn->IsInteractable());
}

TEST_F(Events, DragsReachTheWidgetUnderEachPointer) {
    GameObject* a = Rect("A", nullptr, Vec2(-300, 0), Vec2(200, 200));
    GameObject* b = Rect("B", nullptr, Vec2(300, 0), Vec2(200, 200));
    Log log;
    log.Attach(a, "a");
    log.Attach(b, "b");
    // Two fingers at once: finger 1 drags on b, finger 2 taps a.
    Vec2 pb = kCentre + Vec2(300, 0), pa = kCentre - Vec2(300, 0);
    es.Process({PointerEvent::Down, 1, pb});
    es.Process({PointerEvent::Down, 2, pa});
    es.Process({PointerEvent::Move, 1, pb + Vec2(4, 0)});  // below the drag threshold
    // Crossing the threshold sends begin and drag together. The delta counts from the previous
    // move, including the one too short to report: 30 - 4 = 26.
    es.Process({PointerEvent::Move, 1, pb + Vec2(30, 0)});
    es.Process({PointerEvent::Up, 2, pa});
    es.Process({PointerEvent::Move, 1, pb + Vec2(30, -20)});
    es.Process({PointerEvent::Up, 1, pb + Vec2(30, -20)});
    // On release the order is up, click, end. The click still comes after a drag because b itself
    // took the drag and the pointer, 30 units off centre, is still within b's half width of 100.
    const std::vector<std::string> want = {"b.down:1",  "a.down:2",  "b.begin:1", "b.drag:1",
                                           "a.up:2",    "a.click:2", "b.drag:1",  "b.up:1",
                                           "b.click:1", "b.end:1"};
    EXPECT_EQ(log.lines, want);
    ASSERT_EQ(log.deltas.size(), 2u);
    EXPECT_EQ(log.deltas[0], Vec2(26, 0));
    EXPECT_EQ(log.deltas[1], Vec2(0, -20));
    // A release away from the pressed widget is no click.
    log.lines.clear();
    es.Process({PointerEvent::Down, -1, pa});
    // The centre lies between the two widgets, so nothing is hit there, yet the up still goes to
    // the widget that was pressed.
    es.Process({PointerEvent::Up, -1, kCentre});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a.down:-1", "a.up:-1"}));
    // Moves of a pointer that never went down go nowhere.
    es.Process({PointerEvent::Move, 7, pa});
    es.Process({PointerEvent::Up, 7, pa});
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Events, ClickHandlersAreReplacedNotStacked) {
    GameObject* g = Rect("Button", nullptr, Vec2(0), Vec2(300, 120));
    auto* btn = g->AddComponent<Button>();
    std::vector<int> calls;
    btn->SetOnClick([&] { calls.push_back(1); });
    btn->SetOnClick([&] { calls.push_back(2); });
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // A handler that replaces itself while running finishes its own call.
    btn->SetOnClick([&] {
        // This replaces the handler while it is still running, so the button must keep the running
        // one alive until it returns. The second tap records 3 and the third records 4.
        calls.push_back(3);
        btn->SetOnClick([&] { calls.push_back(4); });
    });
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 4}));
    btn->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(calls.size(), 3u);

    auto* tg = Rect("Toggle", nullptr, Vec2(0, 400), Vec2(100, 100))->AddComponent<Toggle>();
    std::vector<bool> seen;
    tg->SetOnValueChanged([&](bool) { seen.push_back(false); });
    // Had the first handler stayed, an extra false would be recorded for each change.
    tg->SetOnValueChanged([&](bool on) { seen.push_back(on); });
    Tap(kCentre + Vec2(0, 400));
    Tap(kCentre + Vec2(0, 400));
    tg->SetIsOn(false);  // no change, no call
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Events, DraggingAListScrollsItAndCancelsTheButtonPress) {
    auto [view, content, sv] = VerticalList(Vec2(0), Vec2(600, 400), 1000);
    GameObject* item = Rect("Item", content, Vec2(0, -100), Vec2(400, 100));
    // Anchored to the content's top edge, so the item's centre sits 100 below the top and moves
    // with the content.
    RT(item)->anchorMin = RT(item)->anchorMax = {0.5f, 1};
    int clicks = 0;
    item->AddComponent<Button>()->SetOnClick([&] { ++clicks; });
    engine.Frame(0.02f);  // Start clamps the content to the top
    EXPECT_NEAR(sv->normalizedPosition().y, 1, 1e-5);

    Vec2 itemPt = kCentre + Vec2(0, 200 - 100);  // view top is at +200
    Tap(itemPt);
    EXPECT_EQ(clicks, 1);
    es.Process({PointerEvent::Down, 0, itemPt});
    es.Process({PointerEvent::Move, 0, itemPt + Vec2(0, 150)});
    es.Process({PointerEvent::Up, 0, itemPt + Vec2(0, 150)});
    // Unlike a listener that takes its own drag, the button loses the press here, because the list
    // above it took the drag.
    EXPECT_EQ(clicks, 1) << "a drag owned by the list is not a click on the item";
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 150, 1e-3);
    // Dragging far past the end stops at the bottom (content 1000, view 400).
    es.Process({PointerEvent::Down, 0, itemPt});
    es.Process({PointerEvent::Move, 0, itemPt + Vec2(0, 3000)});
    es.Process({PointerEvent::Up, 0, itemPt + Vec2(0, 3000)});
    // The content can move by its height less the view's, 1000 - 400 = 600, however far the
    // pointer goes.
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 600, 1e-3);
    EXPECT_NEAR(sv->normalizedPosition().y, 0, 1e-5);
    sv->SetNormalizedPosition({0, 0.5f});
    // Normalized y runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 600 range.
    EXPECT_NEAR(RT(content)->anchoredPosition.y, 300, 1e-3);
}

TEST_F(Events, FocusLossReleasesHeldPointers) {
    GameObject* g = Rect("Stick", nullptr, Vec2(0), Vec2(300, 300));
    Log log;
    log.Attach(g, "stick");
    input::BeginFrame();
    input::Push({PointerEvent::Down, 3, kCentre});
    // A move of 50 is enough to start a drag, so the release owes the widget both an up and an
    // end.
    input::Push({PointerEvent::Move, 3, kCentre + Vec2(50, 0)});
    es.Process(input::Events());
    input::BeginFrame();
    input::ReleaseAll();  // what the window backend does when focus goes
    es.Process(input::Events());
    // Looks for the line anywhere in the log, so neither the order nor other events matter here.
    auto has = [&](const char* l) {
        return std::find(log.lines.begin(), log.lines.end(), l) != log.lines.end();
    };
    EXPECT_TRUE(has("stick.up:3"));
    EXPECT_TRUE(has("stick.end:3")) << "a held joystick drag must end when focus goes";
    // The pointer must also be forgotten, or the widget would still count as held once focus
    // returns.
    EXPECT_EQ(es.pressed(3), nullptr);
    input::BeginFrame();
}

}  // namespace
}  // namespace qv::testing
