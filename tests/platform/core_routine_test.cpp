/*
 * Drives an Engine by hand, with one Frame call per simulated frame, to check when component
 * routines and timers run, on which clock, and when they end. Routines and callbacks write into
 * locals of the test, so the asserts can read progress between frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_visitor.h"

namespace qv {
namespace {

class Owner : public Component {
  public:
    QV_COMPONENT(Owner)
};

Routine Child(std::vector<int>& out) {
    out.push_back(2);
    co_await next_frame();
    out.push_back(3);
}

Routine Parent(std::vector<int>& out) {
    out.push_back(1);
    co_await Child(out);
    out.push_back(4);
    co_await seconds(0.1f);
    out.push_back(5);
}

// StartRoutine runs at once up to the first wait, through the nested call, hence 1 and 2 before
// any frame. The first frame finishes Child and resumes Parent within the same frame, giving 3 and
// 4.
TEST(EngineRoutines, RunToFirstWaitThenFrameByFrameWithNesting) {
    Engine e;
    std::vector<int> out;
    auto* o = e.Create("o")->AddComponent<Owner>();
    o->StartRoutine(Parent(out));
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    e.Frame(0.02f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i) e.Frame(0.02f);
    EXPECT_EQ(out.size(), 4u);  // 0.08 s of the 0.1 s wait
    e.Frame(0.02f);
    e.Frame(0.02f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(e.RoutineCount(), 0u);
}

Routine Waits(int& stage, bool real) {
    if (real)
        co_await real_seconds(0.1f);
    else
        co_await seconds(0.1f);
    stage = 1;
}

TEST(EngineRoutines, GameTimeStopsWhilePausedRealTimeRuns) {
    Engine e;
    auto* o = e.Create("o")->AddComponent<Owner>();
    int game = 0, real = 0;
    o->StartRoutine(Waits(game, false));
    o->StartRoutine(Waits(real, true));
    // Ten frames of 0.02 s make 0.2 s, past the 0.1 s wait, yet at scale 0 only the real-time
    // routine gets there.
    e.clock().setTimeScale(0);
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
}

Routine Forever(int& n) {
    for (;;) {
        ++n;
        co_await next_frame();
    }
}

TEST(EngineRoutines, EndWhenOwnerIsDestroyedOrDeactivated) {
    Engine e;
    GameObject* go = e.Create("o");
    auto* o = go->AddComponent<Owner>();
    int n = 0;
    o->StartRoutine(Forever(n));
    e.Frame(0.02f);
    // One count came from the start itself, one from the frame.
    EXPECT_EQ(n, 2);
    go->SetActive(false);
    e.Frame(0.02f);
    EXPECT_EQ(n, 2);
    go->SetActive(true);
    o->StartRoutine(Forever(n));
    e.Destroy(go);
    e.Frame(0.02f);  // still alive during this frame
    e.Frame(0.02f);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(EngineRoutines, UntilAndEngineTimersOnGameTime) {
    Engine e;
    auto* o = e.Create("o")->AddComponent<Owner>();
    bool flag = false;
    int done = 0, ticks = 0;
    // The state comes in as parameters, not captures: the closure is a temporary that dies after
    // this statement, while the suspended coroutine still needs its references.
    o->StartRoutine([](bool& f, int& d) -> Routine {
        co_await until([&f] { return f; });
        ++d;
    }(flag, done));
    o->InvokeRepeating([&] { ++ticks; }, 0.05f, 0.05f);
    for (int i = 0; i < 12; ++i) e.Frame(0.02f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ticks, 4);  // at 0.05, 0.10, 0.15 and 0.20 of the 0.24 s
    flag = true;
    // Game time goes from 0.24 to 0.26 s, so this frame both sees the flag and fires the timer due
    // at 0.25.
    e.Frame(0.02f);
    EXPECT_EQ(done, 1);
    o->CancelInvoke();
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_EQ(ticks, 5);  // the one due at 0.25 came before the cancel
}

// Cancelling by tag finds an owner's timers wherever they sit among other
// owners' ones, after some of its own fired and left the list, and from
// inside a callback that schedules itself again.
TEST(EngineRoutines, CancelByTagAfterOthersFiredAndAmongOtherOwners) {
    Engine e;
    auto* a = e.Create("a")->AddComponent<Owner>();
    auto* b = e.Create("b")->AddComponent<Owner>();
    int once = 0, aTicks = 0, bTicks = 0, self = 0;
    a->Invoke([&] { ++once; }, 0.01f, 1);
    // Both owners use tag 2, so cancelling it on one must leave the other's timer running.
    b->InvokeRepeating([&] { ++bTicks; }, 0.02f, 0.02f, 2);
    a->InvokeRepeating([&] { ++aTicks; }, 0.02f, 0.02f, 2);
    // The callback refers to itself through this variable, which therefore has to outlive the
    // frames that fire it.
    std::function<void()> again = [&] {
        ++self;
        b->CancelInvoke(3);
        b->Invoke(again, 0.02f, 3);
    };
    b->Invoke(again, 0.02f, 3);
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(aTicks, 3);
    EXPECT_EQ(self, 3);
    a->CancelInvoke(2);
    a->CancelInvoke(1);  // none left under this tag
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    EXPECT_EQ(aTicks, 3);
    EXPECT_EQ(bTicks, 6);
    EXPECT_EQ(self, 6);  // rescheduled once a frame, never twice
    b->CancelInvoke(3);
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    EXPECT_EQ(self, 6);
    EXPECT_EQ(bTicks, 9);
}

}  // namespace
}  // namespace qv
