#pragma once
// A mask on a widget's rectangle: its children (and the widget itself) show
// and take hits only inside it. Masks nest (the visible part is the overlap);
// a rotated mask clips to its axis-aligned bounds. A ScrollView's viewport
// gets one on start, so every scroll view clips its content.
// Lifetime: a component of its game object. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class RectMask : public Component {
  public:
    QV_COMPONENT(RectMask)
    void Fields(FieldVisitor&) override {}
};

}  // namespace qv
