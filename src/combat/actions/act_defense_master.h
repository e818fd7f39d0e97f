#pragma once
// ActDefenseMaster: a unit with the defence-master ability (normally a pet)
// throws itself in front of a projectile aimed at its master, at most once
// every 30 seconds of real time, then fights on.
// Lifetime: a component on the unit's object. Threading: main thread only.
#include "combat/actor/action.h"
#include "platform/core/math.h"

namespace qv {

class ActDefenseMaster : public AAction {
  public:
    QV_COMPONENT(ActDefenseMaster)
    Vec3 mdir{0};
    float mlen = 0;
    // Real time of the last interception (far in the past at first).
    double preEnterTime = -1e9;

    void enter(Actor& a) override;
    void update() override;

    // a throws itself toward targetpos; false when a has no ability, is not
    // ready yet, or already stands there.
    static bool DefenseMaster(Actor& a, const Vec3& targetpos);
    // One of master's pets (pet1 first) intercepts; the projectile then does
    // no damage to the master. Only a pet that exists, is active and alive.
    static bool IfDefenseByPets(Actor& master, const Vec3& targetpos);
    // Connects the dmaster modifier (gives or takes the ability).
    static void ConnectModifier();

    static constexpr float kCooldown = 30.f;
    static constexpr float kSpeed = 39.f;
};

}  // namespace qv
