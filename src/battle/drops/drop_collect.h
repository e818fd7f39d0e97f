#pragma once
// DropCollect: makes a drop model fly to the hero's hurt point at 16 units
// per second of game time; on arrival (within 0.1) it disables itself,
// destroys the model and plays the pickup sound; a coin or an orb of
// experience flies on to its counter on the screen. Added to a model when the
// level's pool is credited.
// Lifetime: a component of the drop model. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class DropCollect : public Component {
  public:
    QV_COMPONENT(DropCollect)
    static constexpr float mspeed = 16.f;

    void Update() override;
    // One step of dt seconds toward the hero (no hero: the model stays).
    void Step(float dt);
};

}  // namespace qv
