#pragma once
// ActHitBack: a projectile pushes the unit back along its flight; the push
// slows by Main's HitBackAcceleratedSpeed and the unit then returns to the
// action named by cmpdo (a template setting; auto-attack by default).
// Lifetime: components on the unit's object. Threading: main thread only.
#include <string>

#include "combat/actor/action.h"
#include "platform/core/math.h"

namespace qv {

class ActHitBack : public AAction {
  public:
    QV_COMPONENT(ActHitBack)
    Vec3 mdir{0};
    float hitspeed = 0;
    // Type name of the action to return to.
    std::string cmpdo = "ActAutoAtk";

    void Fields(FieldVisitor& v) override;
    void update() override;

    // Knocks u along dir at speed (the unit's hitback value). Refused, false,
    // for a dead unit, one already being knocked back, or speed at or below
    // 0.01.
    static bool Knock(Actor& u, const Vec3& dir, float speed);

  private:
    void Return(Actor& a);
};

}  // namespace qv
