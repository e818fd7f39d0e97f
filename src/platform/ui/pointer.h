#pragma once
// Pointer events of the widget toolkit. The event system delivers each event
// to the top-most widget under the pointer and from there up the hierarchy to
// the first object with a component that handles it.
// Positions and deltas are screen pixels, origin bottom-left.
// Lifetime: handlers are components; PointerData lives for one call.
// Threading: main thread only.
#include <functional>

#include "platform/core/field_visitor.h"

namespace qv {

struct PointerData {
    int pointerId = 0;             // -1 for the mouse, the finger index for touches
    Vec2 position{0};              // now
    Vec2 delta{0};                 // since the previous event of this pointer
    Vec2 pressPosition{0};         // where it went down
    GameObject* target = nullptr;  // the object receiving the event
    bool dragging = false;
    // Real seconds since the pointer went down.
    float heldFor = 0;
    // A drop: the object whose drag ends here (its drag handler's object).
    GameObject* dragged = nullptr;
    // A drag's end: the object that took the drop; nullptr when the pointer
    // was released over nothing that takes drops (the drag is cancelled).
    GameObject* droppedOn = nullptr;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerData& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerData& e) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerData& e) = 0;
};
// Drag handlers get all three; a drag starts once the pointer has moved
// ui::kDragThreshold pixels from where it went down. The first handler up
// the hierarchy from the pressed widget that wants the drag (asked once, at
// that moment, with the press and the pointer's position) gets it: a piece
// in a list may leave a drag along the list to the list.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual bool WantsDrag(const PointerData& e) { return true; }
    virtual void OnBeginDrag(const PointerData& e) {}
    virtual void OnDrag(const PointerData& e) {}
    virtual void OnEndDrag(const PointerData& e) {}
};

// A drag released over a widget goes to the first drop handler up the
// hierarchy from the top-most widget under the pointer, before the drag's
// end reaches the dragged object. `dragged` names the dragged object.
class DropHandler {
  public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(const PointerData& e) = 0;
};

// A per-widget hit test: a component implementing it on a widget's object
// decides whether a point inside the rectangle counts as a hit.
class HitTestFilter {
  public:
    virtual ~HitTestFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPos) = 0;
};

// Callbacks for any of the pointer events, set from code. Setting a callback
// replaces the previous one.
class PointerListener : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public DragHandler {
  public:
    QV_COMPONENT(PointerListener)
    using Fn = std::function<void(const PointerData&)>;
    Fn onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;
    // Whether this listener takes a drag that reaches it (none: it does).
    std::function<bool(const PointerData&)> wantsDrag;
    void OnPointerDown(const PointerData& e) override { Call(onDown, e); }
    void OnPointerUp(const PointerData& e) override { Call(onUp, e); }
    void OnPointerClick(const PointerData& e) override { Call(onClick, e); }
    void OnBeginDrag(const PointerData& e) override { Call(onBeginDrag, e); }
    void OnDrag(const PointerData& e) override { Call(onDrag, e); }
    void OnEndDrag(const PointerData& e) override { Call(onEndDrag, e); }
    bool WantsDrag(const PointerData& e) override { return !wantsDrag || wantsDrag(e); }

  private:
    static void Call(const Fn& f, const PointerData& e) {
        if (f) {
            Fn copy = f;  // the callback may replace itself
            copy(e);
        }
    }
};

}  // namespace qv
