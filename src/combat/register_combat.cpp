/*
 * Fills the component registry with the combat types and then connects the tables and buff
 * modifiers that drive them. The animation, physics and navigation groups go in first through
 * their own functions. Everything happens in one straight pass with no check for a second call, so
 * it belongs to start-up.
 */
#include "combat/register_combat.h"

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_defense_master.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_iced.h"
#include "combat/actions/act_random_walk.h"
#include "combat/actions/act_scroll.h"
#include "combat/actions/act_walk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/actor/hp_slider.h"
#include "combat/buffs/buff.h"
#include "combat/buffs/buff_modifiers.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/damage/skill_heal.h"
#include "platform/anim/register_anim.h"
#include "platform/core/component_registry.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"

namespace qv {

void RegisterCombatComponents() {
    RegisterAnimComponents();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    auto& r = ComponentRegistry::Get();
    // A new combat component needs its own line in this list.
    r.Add<Actor>();
    r.Add<HeroDummy>();
    r.Add<ActIdle>();
    r.Add<ActDeath>();
    r.Add<ActAutoAtk>();
    r.Add<ActWalk>();
    r.Add<ActScroll>();
    r.Add<ActRandomWalk>();
    r.Add<ActHitBack>();
    r.Add<ActIced>();
    r.Add<ActDefenseMaster>();
    r.Add<Buff>();
    r.Add<BuffSphere>();
    r.Add<ColliTriggerReSender>();
    r.Add<HpBar>();
    r.Add<HpSliderAnchor>();
    r.Add<HurtTextCanvas>();
    r.Add<HurtText>();
    // From here on rules are connected: unit and buff tables, then the modifiers for healing,
    // buffs and defence.
    RegisterActorTables();
    BuffSD::Register();
    ConnectSkillHeal();
    ConnectBuffModifiers();
    ActDefenseMaster::ConnectModifier();
}

}  // namespace qv
