#pragma once
// UITBoxResult: the part of the treasure-box result view that lives on the
// view itself: the ten-box animation's "eff" event lights every prize cell
// (ShowItem10ItemEff), and hiding the view resets it and puts the roll
// button it borrowed back (UITBoxes::OnResultHidden).
// Lifetime: a component on the result view of the UITBoxes page.
// Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class UITBoxResult : public Component {
  public:
    QV_COMPONENT(UITBoxResult)
    void OnAnimEvent(std::string_view name) override;
    void OnDisable() override;
};

}  // namespace qv
