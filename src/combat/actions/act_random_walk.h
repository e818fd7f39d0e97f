#pragma once
// ActRandomWalk: after an attack a unit may wander for a while to random
// points near it (FireRandomWalkTime, FireRandomWalkDistPer), then returns to
// auto-attack. Wandering steers the unit's navigation agent; a unit without
// one stands still until the time is up.
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"

namespace qv {

class NavMeshAgent;

class ActRandomWalk : public AAction {
  public:
    QV_COMPONENT(ActRandomWalk)
    Ref<NavMeshAgent> nma;

    void enter(Actor& a) override;
    void leave() override;
    void update() override;
    // Wanders for dt seconds (game time), then auto-attacks again.
    void Init(float dt);

  private:
    void PickDest();
};

}  // namespace qv
