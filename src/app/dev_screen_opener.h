#pragma once
// DevScreenOpener (development mode): once start-up is ready, opens the
// hero screen named by the environment variable QV_DEV_OPEN ("bag",
// "popup" (the worn gun's), "compose", "composed" (a compose done),
// "talents", "idle" (the idle rewards, 20 hours after the clock started)),
// for screenshots until the main menu's tabs open
// them. With QV_DEV_OUTFIT=1 the profile first gets a strong outfit (worn
// legendary pieces, spare pieces and materials, talents), saved as any
// change is.
// Lifetime: a component on the launcher object, added by WireEquip's hero
// builder; it removes itself after acting. Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"

namespace qv {

class DevScreenOpener : public Component {
  public:
    QV_COMPONENT(DevScreenOpener)
    std::string screen;
    bool outfit = false;
    void Update() override;
    // The outfit, on the loaded profile and the built hero.
    static void GiveOutfit();
};

}  // namespace qv
