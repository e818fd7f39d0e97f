#pragma once
// TouchScale: press feedback. On press the button sound plays and the
// widget shrinks from 1 to `ts` over 0.1 s of real time; on release it is
// back at 1 at once.
// Lifetime: a component of its widget. Threading: main thread only.
#include "platform/ui/pointer.h"

namespace qv {

class TouchScale : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    QV_COMPONENT(TouchScale)
    Vec3 ts{0.9f, 0.9f, 0.9f};
    float tick = 0;
    bool pressed = false;
    void Fields(FieldVisitor& v) override { v.Field("ts", ts); }
    void OnPointerDown(const PointerData&) override;
    void OnPointerUp(const PointerData&) override;
    void OnDisable() override;
    void Update() override;

  private:
    Vec3 base_{1, 1, 1};
};

}  // namespace qv
