/*
 * Lets attribute modifiers change a unit's SkillList. Each connected function gets the unit, the
 * modifier and inv, which is true when the modifier is taken back; a unit without a SkillList is
 * left alone.
 */
#include "skills/skill_modifiers.h"

#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "skills/skill_list.h"

namespace qv {

namespace {

SkillList* ListOf(AttriUnit& u) {
    return SkillList::Of(dynamic_cast<Actor*>(&u));
}

template <class T>
void AddOrTakeOne(std::vector<T>& v, const T& item, bool inv) {
    if (!inv) {
        v.push_back(item);
        return;
    }
    // Erases one match only, so when two modifiers added the same row, taking one back leaves the
    // other's in place.
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

ModifierTargets::Fn AffectList(std::vector<SkillHitAffectSD::Ptr> SkillList::*member) {
    return [member](AttriUnit& u, const amodifier& m, bool inv) {
        // Taking back finds the entry by comparing pointers, so safeget must give an equal pointer
        // for the same id both times.
        auto row = SkillHitAffectSD::safeget(m.vi());
        SkillList* l = ListOf(u);
        if (!row || !l) return;
        AddOrTakeOne(l->*member, row, inv);
    };
}

}  // namespace

void ConnectSkillModifiers() {
    auto& t = ModifierTargets::inst();
    t.Connect(AAttri::hita, AffectList(&SkillList::hit_affect));
    t.Connect(AAttri::hitda, AffectList(&SkillList::hitd_affect));
    t.Connect(AAttri::askill, [](AttriUnit& u, const amodifier& m, bool inv) {
        if (SkillList* l = ListOf(u)) l->ActiveSkill(!inv, m.vi());
    });
    t.Connect(AAttri::fa, [](AttriUnit& u, const amodifier& m, bool inv) {
        if (SkillList* l = ListOf(u)) l->fastatk = inv ? 0.f : m.v.f;
    });
}

}  // namespace qv
