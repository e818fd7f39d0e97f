#pragma once
// What the projectile kinds share: aiming angles, launching a pooled
// projectile (with its muzzle flash) and adding a kind's component to its unit.
// Threading: main thread only.
#include <string>

#include "combat/actor/actor.h"
#include "platform/core/math.h"
#include "shell/effects_out.h"
#include "skills/skill_cast_obj.h"

namespace qv::projectile {

// Yaw and pitch (degrees) of a direction.
inline Vec2 YawPitch(const Vec3& d) {
    Vec3 e = EulerFromQuat(QuatLookRotation(d));
    return {e.y, e.x};
}

// A launched shot leaves with a muzzle flash (drawn runs only).
inline SkillCastObj* Launch(const std::string& path, const Vec3& pos, const Quat& rot) {
    SkillCastObj* p = SkillCastObj::Spawn(path);
    if (!p) return nullptr;
    p->transform().setPosition(pos);
    p->transform().setRotation(rot);
    fx::Play("muzzle", pos, rot * Forward());
    return p;
}

template <class T>
Skill* Add(Actor& a) {
    return a.gameObject()->AddComponent<T>();
}

}  // namespace qv::projectile
