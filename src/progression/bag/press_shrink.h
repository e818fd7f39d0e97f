#pragma once
// PressShrink: while pressed, a slot shrinks each frame by frame time x
// speed down to 0.85 of its size; released, it is back to 1 at once.
// Lifetime: a component of the pressed widget. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/ui/pointer.h"

namespace qv {

class PressShrink : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    QV_COMPONENT(PressShrink)
    float PointerDownScaleSpeed = 10;
    // The object scaled (none: this one).
    Ref<GameObject> target;
    void OnPointerDown(const PointerData&) override;
    void OnPointerUp(const PointerData&) override;
    void OnDisable() override;
    void Update() override;
    bool pressed() const { return pressed_; }

  private:
    void Apply(float s);
    bool pressed_ = false;
    float s_ = 1;
};

}  // namespace qv
