#pragma once
// The projectile skill kinds: an aimed shot ("shoot"), a fixed fan
// ("fanshoot"), the multi-shot from the unit's fire points ("mshoot"), a
// randomized fan in volleys ("rfs") and the laser ("laser"); each lives in
// the file named after its class.
// Threading: main thread only.
#include "skills/skill_fan_shoot.h"
#include "skills/skill_laser.h"
#include "skills/skill_laser_obj.h"
#include "skills/skill_multi_shoot.h"
#include "skills/skill_rich_fan_shoot.h"
#include "skills/skill_shoot.h"

namespace qv {

// Registers the five kinds with the monster-skill table.
void RegisterProjectileKinds();

}  // namespace qv
