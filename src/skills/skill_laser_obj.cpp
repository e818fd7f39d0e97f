/*
 * Turns an effect copy into a beam that damages what its trigger box touches. Init has to run
 * first: it stores the skill, places the object and sets up the collider. Enter events then lead
 * through OnTriggerEnter to the skill's OnHit.
 */
#include "skills/skill_laser_obj.h"

#include <cmath>
#include <set>
#include <string>

#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"
#include "shell/tables/cell_parsers.h"
#include "shell/timers.h"
#include "shell/util_objects.h"
#include "skills/effect_components.h"
#include "skills/projectile_common.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_cells.h"
#include "skills/skill_effects.h"
#include "skills/skill_laser_obj.h"
#include "skills/skill_list.h"

namespace qv {

using projectile::Add;
using projectile::Launch;
using projectile::YawPitch;

void SkillLaserObj::Init(Skill* a, const Vec3& spos, const Vec3& forward, float w, float l) {
    atker = a;
    hit_.clear();
    Actor* A = a ? a->actor.get() : nullptr;
    const int team = A ? A->team() : 0;
    GameObject* go = gameObject();
    go->transform().SetParent(nullptr, true);
    Util::setlayer(go, team == Actor::team_hero ? Main::LayerHeroBullet : Main::LayerMonsterBullet);
    go->transform().setPosition(spos);
    if (glm::length(forward) > 1e-6f) go->transform().setForward(forward);
    go->SetActive(true);
    // The box is sized from the world scale, so the object must have left its parent before this.
    tryAddCollide(w, l);
    // A beam template without its own life lasts one second.
    if (!go->GetComponent<TimerDestroy>()) TimerDestroy::CheckObj(go, 1.f);
}

void SkillLaserObj::tryAddCollide(float w, float len) {
    GameObject* go = gameObject();
    Collider* c = go->GetComponent<Collider>();
    // A collider that the template brings keeps its shape and size; w and len count only for a box
    // made here.
    if (!c) {
        c = go->AddComponent<Collider>();
        c->shape = ShapeType::Box;
        Vec3 s = glm::abs(go->transform().lossyScale());
        auto safe = [](float v) { return v > 1e-4f ? v : 1.f; };
        // The object's scale multiplies the box, so it is divided out first: w 2 at scale 4 is
        // stored as 0.5. A scale near zero counts as 1 to avoid a division by zero.
        c->size = Vec3(w / safe(s.x), 0.2f / safe(s.y), len / safe(s.z));
        // Moved forward by half the length so that the box starts at the object: len 10 at scale 1
        // covers 0 to 10.
        c->center = Vec3(0, 0, len / 2 / safe(s.z));
    }
    c->isTrigger = true;
    c->bodyType = BodyType::Kinematic;
    c->Refresh();
}

void SkillLaserObj::OnTriggerEnter(GameObject& other) {
    Skill* s = atker.get();
    Actor* A = s ? s->actor.get() : nullptr;
    if (!s || !A) return;
    Actor* u = other.GetComponentInParent<Actor>();
    if (!u || u->team() == A->team()) return;
    for (auto& r : hit_)
        if (r == u) return;
    // Noted before OnHit, so an enter event raised during the hit already finds the unit here.
    hit_.emplace_back(u);
    s->OnHit(u);
}

}  // namespace qv
