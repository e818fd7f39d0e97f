#pragma once
// AEHidePid: hides the parent of its object when an animation calls it (the
// clip event "HidePid").
// Lifetime: a scene component. Threading: main thread only.
#include <string_view>

#include "platform/core/field_visitor.h"

namespace qv {

class AEHidePid : public Component {
  public:
    QV_COMPONENT(AEHidePid)
    void HidePid();
    void OnAnimEvent(std::string_view name) override;
};

}  // namespace qv
