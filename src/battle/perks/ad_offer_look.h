#pragma once
// AdOfferLook: how every ad button (the battle's free revive, re-spin, the
// perk's ad variant and settlement bonus; the chapter panel's replay, the
// blue chest, the sign-in's double claim, the stamina video, the bounty's
// double claim) shows whether an ad service exists. Where none does the button and everything drawn
// under it are greyed, and a press shows why (adoffer::Available) instead of asking for a video
// that can never grant. The button's own colours are kept and come back when a service exists.
// Lifetime: a component added to the button by its screen the first time it
// is shown. Threading: main thread only.
#include <utility>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class Graphic;

class AdOfferLook : public Component {
  public:
    QV_COMPONENT(AdOfferLook)
    // Greys or restores `button` from whether an ad service exists now.
    static void Refresh(GameObject* button);
    bool greyed() const { return greyed_; }

  private:
    void Apply(bool grey);
    std::vector<std::pair<Ref<Graphic>, Color>> own_;
    bool greyed_ = false;
};

namespace adoffer {
// Whether an ad can be asked for; where no ad service exists, shows the
// reason as an error tip and returns false.
bool Available();
// The greyed form of a colour: its grey value, darker, alpha kept.
Color Greyed(const Color& c);
}  // namespace adoffer

}  // namespace qv
