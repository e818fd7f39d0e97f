#pragma once
// PlayerMovePassListener: on the trigger volume of a pass-through zone. It
// counts how many such volumes the hero is inside; the walk lets him pass
// blocking geometry while that count is above 0 and his pass flag (the pb
// attribute, or PassBlockEnable) is set.
// Lifetime: a component of the zone's object; the count is process-wide and
// reset when a chapter run begins. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class PlayerMovePassListener : public Component {
  public:
    QV_COMPONENT(PlayerMovePassListener)
    static int enterCount;
    static bool PassBlockEnable;

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
    // A zone that goes away while the hero is inside no longer counts.
    void OnDisable() override;

    // The zone count above 0 and the pass flag set (BattleHooks::inPassZone).
    static bool InPassZone();
    static void ResetCount() { enterCount = 0; }
    // Connects the pb modifier: PassBlockEnable holds while at least one is
    // applied to the hero.
    static void ConnectPassModifier();

  private:
    static int passMods_;
    bool heroInside_ = false;
};

}  // namespace qv
