/*
 * Holds a unit's skills in order and picks from them by position, trigger or readiness. An entry
 * can be null once its skill is gone, so lookups test each one, and Count gives slots and not
 * living skills. New skills come in through Attach, which hands over to MSkillSD::attach.
 */
#include "skills/skill_list.h"

#include "combat/actor/actor.h"
#include "platform/core/engine.h"

namespace qv {

std::unique_ptr<ActorSkillList> SkillListFactory::Make() {
    return std::make_unique<SkillList>();
}

// Gives nullptr for a unit marked destroyed as well, so the result needs a test even when the unit
// pointer is valid.
SkillList* SkillList::Of(const Actor* a) {
    return a && !a->destroyed ? dynamic_cast<SkillList*>(a->skills.get()) : nullptr;
}

Skill* SkillList::At(int index) const {
    return index >= 0 && index < int(skills.size()) ? skills[size_t(index)].get() : nullptr;
}

int SkillList::IndexOf(const Skill* s) const {
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i] == s) return int(i);
    return -1;
}

bool SkillList::IsEmpty() const {
    for (const auto& s : skills)
        if (s) return false;
    return true;
}

Skill* SkillList::SelectSkill() {
    // A copy: a trigger rule may not change the list, but a unit's death may.
    auto list = skills;
    for (const auto& r : list)
        if (Skill* s = r.get(); s && s->CanPlay()) return s;
    return nullptr;
}

Skill* SkillList::Find(int tt) const {
    for (const auto& r : skills)
        if (Skill* s = r.get(); s && s->sd && s->sd->ttype == tt) return s;
    return nullptr;
}

// Stricter than Find: if two skills share the trigger and the first is still cooling down, the
// second is returned.
Skill* SkillList::FindSkill_ActiveCDCmpt(int tt) const {
    for (const auto& r : skills)
        if (Skill* s = r.get(); s && s->sd && s->sd->ttype == tt && s->IsActive && s->IfCDCmpt())
            return s;
    return nullptr;
}

float SkillList::atk_interval() const {
    return Skill::AtkInterval(actor.get());
}

// Walks from the back, so when the last entry is null the nearest living one before it becomes the
// default.
Skill* SkillList::GetDefSkill() const {
    for (auto it = skills.rbegin(); it != skills.rend(); ++it)
        if (Skill* s = it->get()) return s;
    return nullptr;
}

// Switches every skill with this id and does not stop at the first.
void SkillList::ActiveSkill(bool bactive, int skillid) {
    for (const auto& r : skills)
        if (Skill* s = r.get(); s && s->sd && s->sd->sid == skillid) s->IsActive = bactive;
}

bool SkillList::Attach(Actor& owner, int mskillId) {
    actor = &owner;
    return MSkillSD::attach(owner, mskillId) != nullptr;
}

int SkillList::SkillId(int index) const {
    Skill* s = At(index);
    return s && s->sd ? s->sd->sid : 0;
}

bool SkillList::IsActive(int index) const {
    Skill* s = At(index);
    return s && s->IsActive;
}

void SkillList::SetActive(int index, bool on) {
    if (Skill* s = At(index)) s->IsActive = on;
}

// On false, done has not been called and the caller must carry on by itself; on true it has been
// handed to Play as the callback.
bool SkillList::CastDeathSkill(Actor& owner, std::function<void()> done) {
    Skill* s = Find(MSkillSD::tt_die);
    if (!s || s->actor.get() != &owner) return false;
    s->Play(&owner, [done = std::move(done)](int) {
        if (done) done();
    });
    return true;
}

// Without any living skill the unit itself is the source, with 0 added attack.
HitSource SkillList::DefSource(Actor& owner) {
    if (Skill* s = GetDefSkill()) return s->Source();
    return HitSource{&owner, 0.f};
}

void SkillList::AsDefSkill(int index) {
    ActorSkillList::AsDefSkill(index);
    if (Skill* s = At(index)) s->AsDefSkill();
}

}  // namespace qv
