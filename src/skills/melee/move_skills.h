#pragma once
// Kinds that move the unit frame by frame while the cast runs (MovingSkill).
// Each kind lives in the file named after its class.
#include "skills/melee/moving_skill.h"
#include "skills/melee/skill_fast_move.h"
#include "skills/melee/skill_jump_atk.h"
#include "skills/melee/skill_knock_hit.h"
#include "skills/melee/skill_move_rot_atk.h"
