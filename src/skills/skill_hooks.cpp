/*
 * Lets skills reach buffs, ground buffs, knock-back and pet interception through functions that
 * can be swapped. Calls by id look up the buff row first and then go to the bound function. The
 * functions are static, so a bind or a reset acts on every skill in the process. BindSkillHooks
 * leaves heroHurt and playSound as they are.
 */
#include "skills/skill_hooks.h"

#include "combat/actions/act_defense_master.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "combat/buffs/buff_sd.h"
#include "skills/skill.h"

namespace qv {

std::function<void(Skill&, Actor&, const BuffSD&)> SkillHooks::giveBuff;
std::function<void(Skill&, const BuffSD&, const Vec3&)> SkillHooks::groundBuff;
std::function<bool(Actor&, const Vec3&)> SkillHooks::defendByPets;
std::function<void(Actor&, const Vec3&, float)> SkillHooks::knockBack;
std::function<void()> SkillHooks::heroHurt;
std::function<void(const std::string&)> SkillHooks::playSound;

// Id 0 skips the lookup; an id without a row reaches the pointer overload as nullptr and is
// dropped there.
void SkillHooks::GiveBuff(Skill& from, Actor& to, int id) {
    if (id != 0) GiveBuff(from, to, BuffSD::safeget(id));
}

void SkillHooks::GroundBuff(Skill& from, int id, const Vec3& pos) {
    if (id == 0 || !groundBuff) return;
    if (const BuffSD* row = BuffSD::safeget(id)) groundBuff(from, *row, pos);
}

bool SkillHooks::BuffExists(int id) {
    return BuffSD::safeget(id) != nullptr;
}

// A new hook needs its line here too, or its binding would outlive the reset.
void SkillHooks::Reset() {
    giveBuff = nullptr;
    groundBuff = nullptr;
    defendByPets = nullptr;
    knockBack = nullptr;
    heroHurt = nullptr;
    playSound = nullptr;
}

void BindSkillHooks() {
    SkillHooks::giveBuff = [](Skill& from, Actor& to, const BuffSD& row) {
        BuffList::Of(to).Add(from.Source(), &row);
    };
    SkillHooks::groundBuff = [](Skill& from, const BuffSD& row, const Vec3& pos) {
        GroundBuffMgr::Add(from.Source(), &row, pos);
    };
    SkillHooks::defendByPets = [](Actor& master, const Vec3& from) {
        return ActDefenseMaster::IfDefenseByPets(master, from);
    };
    SkillHooks::knockBack = [](Actor& u, const Vec3& dir, float speed) {
        ActHitBack::Knock(u, dir, speed);
    };
}

}  // namespace qv
