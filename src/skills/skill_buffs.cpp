/*
 * Passes a buff from a skill to a unit or a point on the ground; the id version for units looks up
 * the row and ends in the row version.
 */
#include "skills/skill_buffs.h"

#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "combat/buffs/buff_sd.h"
#include "skills/skill.h"

namespace qv {

void GiveBuff(Skill& from, Actor& to, const BuffSD* row) {
    if (row) BuffList::Of(to).Add(from.Source(), row);
}

void GiveBuff(Skill& from, Actor& to, int id) {
    if (id != 0) GiveBuff(from, to, BuffSD::safeget(id));
}

void GroundBuff(Skill& from, int id, const Vec3& pos) {
    if (id == 0) return;
    if (const BuffSD* row = BuffSD::safeget(id)) GroundBuffMgr::Add(from.Source(), row, pos);
}

}  // namespace qv
