#pragma once
// What hits and projectiles need from the buffs, the actions and the battle
// view, as replaceable functions. BindSkillHooks (run by
// RegisterSkillComponents) binds them to the real buff list, knock-back, pet
// interception; unbound, each does nothing, so the skill framework runs and
// tests on its own.
// Lifetime: process-wide. Threading: main thread only.
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace qv {

class Actor;
class Skill;
struct BuffSD;

struct SkillHooks {
    // Gives unit `to` the buff row from skill `from` (whose unit is the source).
    static std::function<void(Skill& from, Actor& to, const BuffSD& row)> giveBuff;
    // Places the ground buff row at pos.
    static std::function<void(Skill& from, const BuffSD& row, const Vec3& pos)> groundBuff;
    // A pet of master throws itself in the way; true: master takes nothing.
    static std::function<bool(Actor& master, const Vec3& from)> defendByPets;
    // Knocks u back along dir at speed unless it is dead or already knocked back.
    static std::function<void(Actor& u, const Vec3& dir, float speed)> knockBack;
    // The hero was hurt: the life warning flash and the hurt sound.
    static std::function<void()> heroHurt;
    // Plays a sound effect by path (weapon fire and hit sounds).
    static std::function<void(const std::string& path)> playSound;

    // By buff row id (0 and ids without a row give nothing).
    static void GiveBuff(Skill& from, Actor& to, int id);
    static void GiveBuff(Skill& from, Actor& to, const BuffSD* row) {
        if (row && giveBuff) giveBuff(from, to, *row);
    }
    static void GroundBuff(Skill& from, int id, const Vec3& pos);
    static bool BuffExists(int id);
    static void PlaySound(const std::string& path) {
        if (!path.empty() && playSound) playSound(path);
    }
    // Back to the unbound state (tests).
    static void Reset();
};

// Binds the hooks to the buff list, the knock-back and pet interception
// actions.
void BindSkillHooks();

}  // namespace qv
