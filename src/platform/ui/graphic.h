#pragma once
// Base of the drawn widgets (Image, Text): a colour and whether the widget
// takes part in hit tests.
// Lifetime: a component of its game object. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

  protected:
    void GraphicFields(FieldVisitor& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }
};

}  // namespace qv
