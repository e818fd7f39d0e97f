/*
 * Implements the plain skill list used when no SkillListMaker supplies one: it records ids and
 * active flags. An index outside the list reads as 0 or inactive, and a write to it is ignored.
 */
#include "combat/actor/actor_skills.h"

#include <algorithm>

#include "combat/actor/actor.h"

namespace qv {

std::unique_ptr<ActorSkillList> ActorSkillList::Make() {
    if (SkillListMaker* m = Seam<SkillListMaker>::get())
        if (auto l = m->Make()) return l;
    return std::make_unique<ActorSkillList>();
}

bool ActorSkillList::Attach(Actor&, int mskillId) {
    entries_.push_back({mskillId, true});
    return true;
}

int ActorSkillList::SkillId(int index) const {
    return index >= 0 && index < int(entries_.size()) ? entries_[size_t(index)].id : 0;
}

bool ActorSkillList::IsActive(int index) const {
    return index >= 0 && index < int(entries_.size()) && entries_[size_t(index)].active;
}

void ActorSkillList::SetActive(int index, bool on) {
    if (index >= 0 && index < int(entries_.size())) entries_[size_t(index)].active = on;
}

float ActorSkillList::AtkInterval(const Actor& owner) const {
    const float sd = owner.mCurAttri.getv(AAttri::atksd);
    // An atksd of 2 gives 0.5 s, 0 gives 10 s, and 20 or more gives 0.05 s.
    return std::max(0.05f, 1.f / std::max(sd, 0.1f));
}

HitSource ActorSkillList::DefSource(Actor& owner) {
    return HitSource{&owner, 0.f};
}

}  // namespace qv
