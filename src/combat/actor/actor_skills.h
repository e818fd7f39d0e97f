#pragma once
// What a unit keeps of its skills. The skill framework owns the real skill
// objects; it provides its own list type through the SkillListMaker seam.
// The base list records the monster-skill ids attached to the unit, which
// one is the default skill and which are active, so units made before (or
// without) the skill framework still carry their table's skills.
//
// The behaviour (auto-attack, dying, interception) talks to skills only
// through ActorSkill and the virtual part of ActorSkillList below.
// Lifetime: owned by its unit. An ActorSkill* handed out by the list stays
// valid while the list holds that skill; callers keep it no longer than the
// cast it started. Threading: main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "combat/damage/game_logic.h"
#include "platform/core/seam.h"

namespace qv {

class Actor;
struct BuffSD;

// One castable skill of a unit, as the behaviour sees it.
class ActorSkill {
  public:
    virtual ~ActorSkill() = default;
    // Attack range (the row's atkd).
    virtual float AtkRange() const = 0;
    // The target forced on the skill (the hero's nearest enemy in view), or
    // nullptr.
    virtual Actor* ForceTarget() const { return nullptr; }
    // A target within dist (below 0: the attack range), or nullptr.
    virtual Actor* SearchTarget(float dist) = 0;
    // Casts at target; cmptCB runs once with an ActorSkillList completion
    // type when the cast ends (finished, broken or finished-decide-now).
    virtual void Play(Actor* target, std::function<void(int cmptType)> cmptCB) = 0;
    // Interrupts the cast in progress (its callback runs with `breaked`).
    virtual void Break() = 0;
    // The source of hits and buffs given by this skill.
    virtual HitSource Source() const = 0;
};

class ActorSkillList {
  public:
    virtual ~ActorSkillList() = default;

    // Completion types of a cast.
    static constexpr int cmpt = 0, breaked = 1, cmpt_donext_immediately = 2;

    // Knock-back speed when the unit is hit by projectiles ("hitback" column).
    float hitback = 0;
    // Buff rows given by every hit of this unit on a living target (the
    // hitb modifier appends and removes rows here; the hit code reads it).
    std::vector<const BuffSD*> hit_buff;

    struct Entry {
        int id = 0;
        bool active = true;
    };

    // Attaches the monster-skill row id; false when there is no such row
    // (the caller logs it). The base list takes any id.
    virtual bool Attach(Actor& owner, int mskillId);
    virtual int Count() const { return int(entries_.size()); }
    virtual int SkillId(int index) const;
    virtual bool IsActive(int index) const;
    virtual void SetActive(int index, bool on);
    // Makes the skill at index the default skill (-1 when none).
    virtual void AsDefSkill(int index) { def_ = index; }
    int defIndex() const { return def_; }

    // The first skill that can be played now (cooldown over, active, trigger
    // met), or nullptr. The base list has no castable skills.
    virtual ActorSkill* SelectSkill() { return nullptr; }
    // Seconds between attacks of the owner: 1 / max(atksd, 0.1), never
    // below 0.05.
    virtual float AtkInterval(const Actor& owner) const;
    // Casts the owner's death skill (trigger "die") at the owner and calls
    // done when it ends; false (done not called) when it has none.
    virtual bool CastDeathSkill(Actor& owner, std::function<void()> done) { return false; }
    // The source of buffs given by modifiers: the default skill, or the
    // owner with no attack bonus when there is none.
    virtual HitSource DefSource(Actor& owner);

    // Makes the list of every new unit: the provided SkillListMaker's, else
    // the base list.
    static std::unique_ptr<ActorSkillList> Make();

  protected:
    std::vector<Entry> entries_;
    int def_ = -1;
};

// What unit creation asks of the skill framework: the skill list of a new
// unit (nullptr: the base list).
struct SkillListMaker {
    virtual ~SkillListMaker() = default;
    virtual std::unique_ptr<ActorSkillList> Make() = 0;
};
QV_SEAM(SkillListMaker, "the skill list every new unit gets");

// Scales the flight speed of every monster projectile (the spds modifier
// multiplies it; reversing sets it back to 1).
struct ProjectileGlobals {
    static inline float MonsterGlobalSpeedSale = 1.f;
};

// A part of a unit owned by another subsystem (buff list, picked skills):
// the unit owns it and destroys it with itself.
struct ActorPart {
    virtual ~ActorPart() = default;
};

}  // namespace qv
