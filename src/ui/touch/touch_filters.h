#pragma once
// Two hit-test overrides. FullScreenEventImage: every point inside the
// widget's rectangle is a hit (transparent parts too, and a widget whose
// graphic is not a raycast target). TouchIgnore: the widget never takes a
// touch; it goes to what lies behind.
// Lifetime: components of their widgets. Threading: main thread only.
#include "platform/ui/pointer.h"

namespace qv {

class FullScreenEventImage : public Component, public HitTestFilter {
  public:
    QV_COMPONENT(FullScreenEventImage)
    void Awake() override;
    bool IsRaycastLocationValid(Vec2) override { return true; }
};

class TouchIgnore : public Component, public HitTestFilter {
  public:
    QV_COMPONENT(TouchIgnore)
    bool IsRaycastLocationValid(Vec2) override { return false; }
};

}  // namespace qv
