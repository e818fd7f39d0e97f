/*
 * Fires beams and shows warnings for them. Both use the points of the first MultiShootConfig entry
 * when the unit has one, and the unit itself otherwise. Fire goes through _FireOne to Beam, which
 * gives each effect copy a SkillLaserObj that does the hitting. PlayYJEff goes through Warning,
 * which shows an effect and deals no damage.
 */
#include "skills/skill_laser.h"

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
#include "skills/skill_multi_shoot.h"

namespace qv {

using projectile::Add;
using projectile::Launch;
using projectile::YawPitch;

void SkillLaser::sdata::read(const SdRecord& r) {
    laserEff = skillcell::Template(r, "arg1", MSkillSD::effpath);
    startpos = skillcell::Int(r, "arg2");
    width = skillcell::Float(r, "arg3");
    len = skillcell::Float(r, "arg4");
}
Skill* SkillLaser::sdata::create(Actor& a) const {
    return Add<SkillLaser>(a);
}

void SkillLaser::Warning(const Vec3& pos, const Vec3& forward) {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a || !sd || sd->yj_tx.empty()) return;
    // The height comes from the unit and not from the point, so a warning for a raised muzzle
    // still lies just above the unit's own level.
    Vec3 at(pos.x, a->transform().position().y + 0.2f, pos.z);
    GameObject* w = SpawnEffect(sd->yj_tx, nullptr, &at, sd->yj_time);
    if (!w) return;
    w->transform().setLocalScale(Vec3(d->width, 1, d->len));
    // Flattened to keep the warning level. A forward that points straight up or down leaves no
    // usable length, and the copy then keeps its rotation.
    Vec3 f(forward.x, 0, forward.z);
    if (glm::length(f) > 1e-6f) w->transform().setForward(f);
    Util::alwaysget<SkillYujingEff>(w)->Play();
}

void SkillLaser::PlayYJEffOne(GameObject* point) {
    if (point) Warning(point->transform().position(), point->transform().forward());
}

void SkillLaser::PlayYJEffOne(const std::vector<GameObject*>& points) {
    for (GameObject* g : points) PlayYJEffOne(g);
}

void SkillLaser::PlayYJEff() {
    Actor* a = actor.get();
    if (!a) return;
    if (a->apoints.MultiShootConfig.empty()) {
        Warning(a->transform().position(), a->transform().forward());
        return;
    }
    PlayYJEffOne(MultiShootPoints(a->apoints.MultiShootConfig.front(), a->mCurAttri));
}

void SkillLaser::Beam(const Vec3& pos, const Vec3& forward) {
    const sdata* d = pdata();
    if (!d || d->laserEff.empty()) return;
    // Life 0 sets no timer here; SkillLaserObj::Init sees to the end of the beam.
    GameObject* go = SpawnEffect(d->laserEff, nullptr, &pos, 0);
    if (!go) return;
    Util::alwaysget<SkillLaserObj>(go)->Init(this, pos, forward, d->width, d->len);
}

void SkillLaser::shootOne(GameObject* point) {
    if (point) Beam(point->transform().position(), point->transform().forward());
}

void SkillLaser::shootOne(const std::vector<GameObject*>& points) {
    Ref<Skill> self(this);
    for (GameObject* g : points) {
        if (!self) return;
        shootOne(g);
    }
}

void SkillLaser::_FireOne() {
    Actor* a = actor.get();
    const sdata* d = pdata();
    if (!a || !d) return;
    // Without configured points the beam follows dir2target_when_fire, while configured points
    // each fire along their own forward.
    if (a->apoints.MultiShootConfig.empty()) {
        Beam(a->apoints.getAnchorPos(d->startpos), dir2target_when_fire);
        return;
    }
    shootOne(MultiShootPoints(a->apoints.MultiShootConfig.front(), a->mCurAttri));
}

void SkillLaser::Fire() {
    Ref<Skill> self(this);
    _FireOne();
    if (!self) return;
    SkillList* l = list();
    // The delayed call goes to _FireOne and not to Fire, so one extra volley follows and no chain.
    // It works out its points anew and so starts from where the unit is by then.
    if (l && l->fastatk > 0.01f) Invoke([this] { _FireOne(); }, l->fastatk, kTagVolley);
}

}  // namespace qv
