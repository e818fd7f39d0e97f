// The run's entries that the battle library itself can answer: drops, the
// perk choice and the hero's skills and buffs. The battle screen, menus,
// store and analytics fill theirs when they install.
#include "battle/run/run_wiring.h"

#include <algorithm>

#include "battle/drops/drop_mgr.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/run_hooks.h"
#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "skills/skill.h"
#include "skills/skill_list.h"

namespace qv {

// The entries capture nothing and look the hero up when called, so they stay valid when he is
// replaced. Calling this again simply overwrites them, and it has to be called again after
// RunHooks::Reset, which empties them.
void WireRunDefaults() {
    RunHooks::dropClear = [] { DropMgr::clear(); };
    RunHooks::dropCollect = [](bool offer) { DropMgr::CollectDrop(offer); };
    RunHooks::skillSelDelayShow = [](float t) { UISkillSel::DelayShow(t); };
    RunHooks::skillSelHide = [] { UISkillSel::Hide(); };
    RunHooks::skillSelReset = [] { UISkillSel::ResetSkillLib(); };
    // Goes through AdFire() at call time, so adFire may be filled later than this; until then the
    // answer is false.
    DropMgr::hooks.adFire = [] { return RunHooks::AdFire(); };
    DropMgr::hooks.addChapterTotals = [](int coins, const std::vector<int>& items) {
        BattleRun::AddTotals(coins, items);
    };
    RunHooks::attachHeroSkill = [](int sid, int whichAM) {
        Actor* h = Actor::Hero();
        // False without a hero as well as when the attach itself fails.
        return h && SkillSD::attach(*h, sid, whichAM);
    };
    RunHooks::heroHasSkill = [](int sid) {
        Actor* h = Actor::Hero();
        if (!h) return false;
        auto& list = SkillSD::picked(*h);
        // Entries without an sd are passed over before the sid is compared.
        return std::any_of(list.begin(), list.end(),
                           [sid](const SkillSD::skilled& s) { return s.sd && s.sd->sid == sid; });
    };
    RunHooks::detachHeroSkills = [] {
        if (Actor* h = Actor::Hero()) SkillSD::detachAllSkills(*h);
    };
    RunHooks::clearHeroBuffs = [] {
        if (Actor* h = Actor::Hero()) BuffList::Of(*h).ClearAll();
    };
    RunHooks::forceHeroTarget = [](Actor* target) {
        Actor* h = Actor::Hero();
        SkillList* list = h ? SkillList::Of(h) : nullptr;
        // Does nothing without a hero, a skill list or a default skill; a null target releases the
        // forced one.
        if (Skill* s = list ? list->GetDefSkill() : nullptr) s->ForceActor = target;
    };
}

}  // namespace qv
