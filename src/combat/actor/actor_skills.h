#pragma once
// What a unit keeps of its skills. The skill framework owns the real skill
// objects; it installs its own list type through ActorSkillList::factory.
// The base list records the monster-skill ids attached to the unit, which
// one is the default skill and which are active, so units made before (or
// without) the skill framework still carry their table's skills.
// Lifetime: owned by its unit. Threading: main thread only.
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class Actor;

class ActorSkillList {
  public:
    virtual ~ActorSkillList() = default;

    // Knock-back speed when the unit is hit by projectiles ("hitback" column).
    float hitback = 0;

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

    // Makes the list of every new unit (nullptr: the base list).
    static std::function<std::unique_ptr<ActorSkillList>()> factory;
    static std::unique_ptr<ActorSkillList> Make();

  protected:
    std::vector<Entry> entries_;
    int def_ = -1;
};

// A part of a unit owned by another subsystem (buff list, picked skills):
// the unit owns it and destroys it with itself.
struct ActorPart {
    virtual ~ActorPart() = default;
};

}  // namespace qv
