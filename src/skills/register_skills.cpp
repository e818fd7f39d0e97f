/*
 * Registers the effect, projectile and laser components by type, then sets up the skill tables,
 * the projectile, summon and melee kinds and the skill modifiers.
 */
#include "skills/register_skills.h"

#include "combat/actor/actor.h"
#include "platform/core/component_registry.h"
#include "skills/effect_components.h"
#include "skills/melee/register_melee.h"
#include "skills/projectile_skills.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_list.h"
#include "skills/skill_modifiers.h"
#include "skills/summon/register_summon.h"

namespace qv {

void RegisterSkillComponents() {
    auto& r = ComponentRegistry::Get();
    // The melee skill components are not listed here, since their data objects add them to a unit
    // directly.
    r.Add<SkillCastObj>();
    r.Add<SkillLaserObj>();
    r.Add<SkillYujingEff>();
    r.Add<DelayPlaySubEffect>();
    r.Add<Rotate>();
    r.Add<EffectRotate>();
    r.Add<Shake>();
    RegisterSkillTables();
    RegisterProjectileKinds();
    RegisterSummonKinds();
    RegisterMeleeKinds();
    ConnectSkillModifiers();
}

}  // namespace qv
