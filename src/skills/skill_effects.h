#pragma once
// Effect objects of skills: copies of templates below the skill effect folder,
// placed under an anchor or at a point and destroyed after a delay.
// Lifetime: the engine owns the copies; callers keep Ref<GameObject> at most.
// Threading: main thread only.
#include <string>

#include "platform/core/math.h"

namespace qv {

class GameObject;

// Seconds a hit or gain effect lives.
inline constexpr float kEffectLife = 6.f;

// A copy of the template at path (see LoadSkillTemplate), under parent with
// no local offset when parent is given, else at worldPos (when given). With
// life above 0 it is destroyed after life seconds of game time. nullptr when
// the template cannot be loaded (an empty path is silently nothing).
GameObject* SpawnEffect(const std::string& path, GameObject* parent, const Vec3* worldPos,
                        float life);

}  // namespace qv
