#pragma once
// Drag: picks up an icon. While dragged, a floating copy of the icon's
// sprite (at the sprite's own size, taking no hits) follows the pointer on
// top of the icon's canvas, and the icon itself is dimmed to alpha 0.25;
// when the drag ends (dropped or released over nothing) the copy goes and
// the icon is whole again. One floating copy per pointer.
//
// With `dragOnSurfaces` the copy lies on the widget under the pointer and
// takes its orientation; otherwise on the canvas. Inside a scroll list a
// drag along the list's direction scrolls the list, unless the pointer was
// held still for `holdToDrag` seconds first; a drag across it picks the
// icon up at once. A hidden icon is not picked up (the drag goes to what
// lies above it).
// Lifetime: a component of its widget; the floating copies are destroyed
// with the drag, or when the component is disabled. Threading: main thread.
#include <map>

#include "platform/ui/pointer.h"

namespace qv {

class Image;

class Drag : public Component, public DragHandler {
  public:
    QV_COMPONENT(Drag)
    int index = 0;
    bool dragOnSurfaces = true;
    float holdToDrag = 0.3f;
    // The image carried and dimmed (none: this object's).
    Ref<GameObject> icon;

    Image* carried() const;
    // The floating copy of a pointer's drag; nullptr when none.
    GameObject* floating(int pointerId) const;

    bool WantsDrag(const PointerData& e) override;
    void OnBeginDrag(const PointerData& e) override;
    void OnDrag(const PointerData& e) override;
    void OnEndDrag(const PointerData& e) override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("index", index);
        v.Field("dragOnSurfaces", dragOnSurfaces);
        v.Field("holdToDrag", holdToDrag);
        v.Field("icon", icon);
    }

  private:
    void Follow(GameObject* copy, const PointerData& e);
    void EndFloat(int pointerId);
    std::map<int, Ref<GameObject>> floating_;
};

}  // namespace qv
