#pragma once
// Steered movement of the hero: ActWalk follows the joystick direction
// (mdir, a unit vector in the stick plane: x right, z up) relative to the
// camera; ActScroll is the dodge roll, a short fast dash in mdir during which
// the unit takes no damage.
// Lifetime: components on the unit's object. Threading: main thread only.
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

// The world direction of stick direction mdir under the main camera
// (without a camera: x is world x, z is world z); zero for a zero stick.
Vec3 StickToWorld(const Vec3& mdir);

}  // namespace qv
