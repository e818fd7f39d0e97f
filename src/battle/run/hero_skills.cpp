/*
 * Looks the hero up anew on each call, except in ShowMarks, which is handed one, and passes the
 * request on to his skills or buffs. Without a hero the queries answer false.
 */
#include "battle/run/hero_skills.h"

#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "skills/skill.h"
#include "skills/skill_list.h"

namespace qv::heroskills {

bool Attach(int sid, int whichAM) {
    Actor* h = Actor::Hero();
    return h && SkillSD::attach(*h, sid, whichAM);
}

bool Has(int sid) {
    Actor* h = Actor::Hero();
    if (!h) return false;
    auto& list = SkillSD::picked(*h);
    // A picked entry may have no sd, so that is tested before its sid is read.
    return std::any_of(list.begin(), list.end(),
                       [sid](const SkillSD::skilled& s) { return s.sd && s.sd->sid == sid; });
}

void DetachAll() {
    if (Actor* h = Actor::Hero()) SkillSD::detachAllSkills(*h);
}

void ClearBuffs() {
    if (Actor* h = Actor::Hero()) BuffList::Of(*h).ClearAll();
}

// A null target is stored too and so releases the one forced before.
void ForceTarget(Actor* target) {
    Actor* h = Actor::Hero();
    SkillList* list = h ? SkillList::Of(h) : nullptr;
    if (Skill* s = list ? list->GetDefSkill() : nullptr) s->ForceActor = target;
}

void ShowMarks(Actor& hero, bool on) {
    hero.barsShown = on;
    if (GameObject* me = hero.gameObject()->Find("me")) me->SetActive(on);
}

}  // namespace qv::heroskills
