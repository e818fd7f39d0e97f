#pragma once
// ActWalk: steered movement of the hero. It follows the joystick direction
// (mdir, a unit vector in the stick plane: x right, z up) relative to the
// camera. The dodge roll (ActScroll) steps the same way.
// Lifetime: components on the unit's object. Threading: main thread only.
#include <cstdint>

#include "combat/actor/action.h"
#include "platform/core/math.h"

namespace qv {

class CharacterController;

class ActWalk : public AAction {
  public:
    QV_COMPONENT(ActWalk)
    Vec3 mdir{0};
    Ref<CharacterController> cc;
    float mdistForGuide = 0;
    bool leaveCmptGuid = false;

    void enter(Actor& a) override;
    void leave() override;
    void update() override;

    // Seconds of tutorial walking before the attack tip.
    static constexpr float kGuideDist = 3.f;
};

// The world direction of stick direction mdir under the main camera
// (without a camera: x is world x, z is world z); zero for a zero stick.
Vec3 StickToWorld(const Vec3& mdir);
// Moves the unit by step: through its controller (with one frame of gravity)
// or by placing it; either way it faces the direction. Returns the
// controller's collision flags.
uint8_t StepUnit(Actor& a, CharacterController* cc, const Vec3& step, float dt);

}  // namespace qv
