/*
 * Holds two skills out to the hero and settles which one he gets. Roll fills the sides, Take
 * attaches one and returns the other, and GiveBack returns whatever is still held. A side with
 * `rolled` set is on loan from the perk library, so it has to be emptied as soon as its skill is
 * attached or returned, or the same entry would go back wrongly later.
 */
#include "economy/npc/npc_skill_offer.h"

#include "battle/perks/ui_skill_sel.h"
#include "combat/actor/actor.h"
#include "economy/npc/npc_sd.h"
#include "platform/core/log.h"
#include "services/analytics/data_report.h"

namespace qv {

namespace {
NpcSkillOffer::Side FromLibrary() {
    NpcSkillOffer::Side s;
    s.rolled = UISkillSel::RollOneSkill();
    if (s.rolled) s.sd = s.rolled->sd;
    return s;
}
}  // namespace

void NpcSkillOffer::Roll(const NpcSD& npc) {
    GiveBack();
    npcId_ = npc.sid;
    hpCost_ = npc.type == NpcSD::type_hcs ? npc.num : 0;
    if (npc.type != NpcSD::type_skill && npc.type != NpcSD::type_hcs) return;
    if (npc.s1 != 0) {
        sides_[0].sd = SkillSD::safeget(npc.s1);
        if (!sides_[0].sd)
            log::Error("npc " + std::to_string(npc.sid) + ": no skill " + std::to_string(npc.s1));
    } else {
        sides_[0] = FromLibrary();
    }
    sides_[1] = FromLibrary();
}

bool NpcSkillOffer::HitPointsShort() const {
    if (hpCost_ <= 0) return false;
    Actor* hero = Actor::Hero();
    // With a cost of 30, a hero with 31 hit points can pay and one with 30.5 cannot. A missing
    // hero counts as short.
    return !hero || hero->mCurAttri.getv(AAttri::hp) - float(hpCost_) < 1.f;
}

NpcSkillOffer::Result NpcSkillOffer::Take(int i, bool byAd) {
    if (i < 0 || i > 1 || !sides_[size_t(i)].sd) return Result::nothing;
    Actor* hero = Actor::Hero();
    if (!hero) return Result::nothing;
    if (!byAd && HitPointsShort()) return Result::noHitPoints;
    // The choice is copied out and its side emptied before GiveBack runs, which would otherwise
    // put the chosen skill back into the library.
    Side chosen = sides_[size_t(i)];
    sides_[size_t(i)] = {};
    GiveBack();
    chosen.sd->attach(*hero, 0);
    if (!byAd && hpCost_ > 0) hero->mCurAttri.addv(AAttri::hp, -float(hpCost_));
    DataReport::RpLvlNpcSkill(npcId_, chosen.sd->sid);
    return Result::taken;
}

void NpcSkillOffer::GiveBack() {
    for (Side& s : sides_) {
        if (s.rolled) UISkillSel::ReAddOne(s.rolled);
        s = {};
    }
}

}  // namespace qv
