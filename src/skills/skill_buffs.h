#pragma once
// Buffs given by hits: a buff row (by id or row) put on a unit, or a ground
// buff placed at a point, with the skill's unit as the source. Ids 0 and ids
// without a row give nothing.
// Threading: main thread only.
#include "platform/core/math.h"

namespace qv {

class Actor;
class Skill;
struct BuffSD;

void GiveBuff(Skill& from, Actor& to, int id);
void GiveBuff(Skill& from, Actor& to, const BuffSD* row);
void GroundBuff(Skill& from, int id, const Vec3& pos);

}  // namespace qv
