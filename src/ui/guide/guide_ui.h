#pragma once
// GuideUI: the mark a screen puts on a widget the player should touch in the
// first-time guide. When the mark becomes visible the shared overlay
// (UIGuide) moves its hole onto the widget, unless that step is done; when
// the mark is hidden, the overlay goes with it.
// `tipSid`, when above 0, takes the tip from the "uitxt" label of that id in
// the language in use (`tip` is then ignored).
// Lifetime: a component of the guided widget. Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"

namespace qv {

class GuideUI : public Component {
  public:
    QV_COMPONENT(GuideUI)
    int id = 0;    // guide number, 0 to 5
    int step = 1;  // step within that guide, 1 or more
    std::string tip;
    int tipSid = 0;
    float sizeScale = 1;
    float ds = 0;     // delay in seconds before the overlay shows
    int taptype = 0;  // 0 tapping hand, 1 sliding hand, other: no hand
    // Darken the screen around the hole. A hint that stays up while the
    // game goes on under it (the battle's walking hint) leaves the screen
    // as it is, so a fight is never dimmed.
    bool dim = true;

    // The tip to show: the label of tipSid, or `tip`.
    std::string TipText() const;
    // Shows the overlay for this mark again.
    void dshow();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qv
