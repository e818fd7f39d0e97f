#pragma once
// ClickClose and TouchHide: when first active, set the widget's click
// callback to hide the object itself (the two are the same behaviour under
// the two names the screens use).
// Lifetime: components of their widgets. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class ClickClose : public Component {
  public:
    QV_COMPONENT(ClickClose)
    void Start() override;
};

class TouchHide : public Component {
  public:
    QV_COMPONENT(TouchHide)
    void Start() override;
};

}  // namespace qv
