#include "combat/actor/actor_skills.h"

namespace qv {

std::function<std::unique_ptr<ActorSkillList>()> ActorSkillList::factory;

std::unique_ptr<ActorSkillList> ActorSkillList::Make() {
    if (factory)
        if (auto l = factory()) return l;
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

}  // namespace qv
