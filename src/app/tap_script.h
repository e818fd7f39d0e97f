#pragma once
// The tap script (--tap NAME,NAME,...): after start-up, taps the named
// buttons (or toggles) one after another, half a second apart, through the
// same pointer events a finger makes. A name is an object's name or the end
// of its path ("Chapters/c1"); the first shown button that matches, depth
// first, is tapped. It is how window runs reach a screen to photograph it.
// "NAME@DX" drags a finger DX screen pixels sideways across the shown widget
// NAME (any widget, not only buttons), the way a page is swiped.
// A name with no shown button is reported and the script stops there.
// Lifetime: one object for the run, owned by the frame loop.
// Threading: main thread only.
#include <string>
#include <vector>

namespace qv {

class TapScript {
  public:
    explicit TapScript(std::vector<std::string> names) : names_(std::move(names)) {}
    // Call each frame before the engine's frame. False once a name failed.
    bool Step();
    bool done() const { return next_ >= names_.size(); }

    static constexpr int kFramesApart = 25;
    static constexpr int kPointer = 9;

  private:
    std::vector<std::string> names_;
    size_t next_ = 0;
    int wait_ = kFramesApart;
};

}  // namespace qv
