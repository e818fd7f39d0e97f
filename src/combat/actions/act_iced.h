#pragma once
// ActIced: frozen by an ice buff: no animation, no decisions, until the buff
// ends (the buff sends the unit back to auto-attack).
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"

namespace qv {

class ActIced : public AAction {
  public:
    QV_COMPONENT(ActIced)
    void enter(Actor& a) override;
};

}  // namespace qv
