#pragma once
// ActScroll: the dodge roll, a short fast dash in mdir (the stick direction,
// as for ActWalk) during which the unit takes no damage; it ends after
// Main's ScrollKeepTime and the unit auto-attacks again.
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"
#include "platform/core/math.h"

namespace qv {

class CharacterController;

class ActScroll : public AAction {
  public:
    QV_COMPONENT(ActScroll)
    Vec3 mdir{0};
    Ref<CharacterController> cc;

    void enter(Actor& a) override;
    void leave() override;
    void update() override;

  private:
    bool raised_ = false;
};

}  // namespace qv
