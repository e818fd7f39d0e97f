#include "combat/register_combat.h"

#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/actor/hp_slider.h"
#include "combat/actor/unit_body.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/damage/skill_heal.h"
#include "platform/anim/register_anim.h"
#include "platform/core/registry.h"

namespace qv {

void RegisterCombatComponents() {
    RegisterAnimComponents();
    auto& r = ComponentRegistry::Get();
    r.Add<Actor>();
    r.Add<HeroDummy>();
    r.Add<ActIdle>();
    r.Add<ActDeath>();
    r.Add<HpBar>();
    r.Add<HpSliderAnchor>();
    r.Add<HurtTextCanvas>();
    r.Add<HurtText>();
    r.Add<UnitCollider>();
    r.Add<UnitController>();
    r.Add<UnitNavAgent>();
    RegisterActorTables();
    ConnectSkillHeal();
}

}  // namespace qv
