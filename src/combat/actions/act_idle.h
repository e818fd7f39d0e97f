#pragma once
// ActIdle: the unit stands and plays its idle clip.
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"

namespace qv {

class ActIdle : public AAction {
  public:
    QV_COMPONENT(ActIdle)
    void enter(Actor& a) override;
};

}  // namespace qv
