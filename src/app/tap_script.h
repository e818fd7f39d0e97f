#pragma once
// The tap script (--tap NAME,NAME,...): after start-up, taps the named
// buttons (or toggles) one after another, half a second apart, through the
// same pointer events a finger makes. A name is an object's name or the end
// of its path ("Chapters/c1"); the first shown button that matches, depth
// first, is tapped. It is how window runs reach a screen to photograph it.
// A name with no shown button is reported and the script stops there.
// "drag:FROM>TO" drags instead, as a finger would: it presses the shown
// widget FROM (any widget, named the same way), holds still for
// kHoldFrames, moves to TO over kMoveFrames and lets go there;
// "hold:FROM>TO" does the same but keeps the finger down at TO (a
// screenshot then shows the drag under way). "NAME@DX" swipes: it presses
// the shown widget NAME and moves DX screen pixels sideways (right when
// positive) over kMoveFrames before letting go, the way a page is turned.
// "key:back" and "key:escape" press the phone's back key or Escape for one
// frame. Every tip the game shows while the script runs is printed
// ("tip: TEXT"), so a window run tells what its taps answered.
// Lifetime: one object for the run, owned by the frame loop.
// Threading: main thread only.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/signal.h"

namespace qv {

class TapScript {
  public:
    explicit TapScript(std::vector<std::string> names);
    // Call each frame before the engine's frame. False once a name failed.
    bool Step();
    bool done() const { return next_ >= names_.size() && plan_.empty(); }

    static constexpr int kFramesApart = 25;
    static constexpr int kPointer = 9;
    static constexpr int kHoldFrames = 25, kMoveFrames = 12;

  private:
    // Plans a drag step; false (reported) when a widget is not shown.
    bool PlanDrag(const std::string& step);
    // "NAME@DX"; false (reported) when NAME is not shown.
    bool PlanSwipe(const std::string& step);
    static bool IsSwipe(const std::string& step);
    struct Timed {
        int frames;  // after the previous event
        PointerEvent ev;
    };
    std::deque<Timed> plan_;
    std::vector<std::string> names_;
    size_t next_ = 0;
    int wait_ = kFramesApart;
    int heldKey_ = -1;  // a key the script holds down this frame
    Connection tips_;
};

}  // namespace qv
