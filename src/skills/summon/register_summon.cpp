/*
 * Ties the "summoner" ctype to a factory giving each row its own SkillSummoner::sdata; rows read
 * before this call get none.
 */
#include "skills/summon/register_summon.h"

#include <memory>

#include "combat/actor/actor.h"
#include "skills/summon/skill_summoner.h"

namespace qv {

void RegisterSummonKinds() {
    MSkillSD::RegisterKind("summoner", [] { return std::make_unique<SkillSummoner::sdata>(); });
}

}  // namespace qv
