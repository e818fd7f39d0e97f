#pragma once
// The melee kinds that strike without moving the unit: the blow, the breath and the falling rocks.
// Each kind lives in the file named after its class.
#include "skills/melee/skill_drop_rock.h"
#include "skills/melee/skill_near.h"
#include "skills/melee/skill_peng_huo.h"
