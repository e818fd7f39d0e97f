/*
 * Fires the volleys of a multi-shot. A cast launches one volley at once and, when the skill list's
 * fastatk is above 0.01, one more after that many seconds. Each volley turns the unit's current
 * arrow attributes into a list of fire points and launches one projectile per point, so the second
 * volley follows attribute changes made in between.
 */
#include "skills/skill_multi_shoot.h"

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

// Forward, back, slope and side points are added in that order, each group sized by its own
// attribute. With arrow_cf 1, arrow_cs 1 and the others 0, the result is the forward firePoint2
// set plus one slope point on each side.
std::vector<GameObject*> MultiShootPoints(const HeroFirePointConfig& c, const AAttri& at) {
    std::vector<GameObject*> out;
    auto one = [&](const FirePoints& f) { out.push_back(f.firePoint1.get()); };
    auto two = [&](const FirePoints& f) {
        for (auto& p : f.firePoint2) out.push_back(p.get());
    };
    auto three = [&](const FirePoints& f) {
        for (auto& p : f.firePoint3) out.push_back(p.get());
    };
    auto by = [&](int n, const FirePoints& f) {
        if (n == 1)
            one(f);
        else if (n == 2)
            two(f);
        else if (n >= 3)
            three(f);
    };
    // Forward counts extra shots, so 0 still gives one point and 1 gives the pair. The other
    // groups use the plain count through by(), where 0 adds nothing.
    const int cf = Whole(at.getv(AAttri::arrow_cf));
    if (cf == -1 || cf == 0)
        one(c.fowrard);
    else if (cf == 1)
        two(c.fowrard);
    else if (cf >= 2)
        three(c.fowrard);
    by(Whole(at.getv(AAttri::arrow_cb)), c.back);
    const int cs = Whole(at.getv(AAttri::arrow_cs));
    by(cs, c.slope.left);
    by(cs, c.slope.right);
    const int ch = Whole(at.getv(AAttri::arrow_ch));
    by(ch, c.horizontal.right);
    by(ch, c.horizontal.left);
    // Points the template leaves unset are dropped here, so callers get no null entries.
    std::erase(out, nullptr);
    return out;
}

// ---- shoot ----

void SkillMultiShoot::sdata::read(const SdRecord& r) {
    bulletEff = skillcell::Template(r, "arg1", "");
}
Skill* SkillMultiShoot::sdata::create(Actor& a) const {
    return Add<SkillMultiShoot>(a);
}

void SkillMultiShoot::Fire() {
    // Launching can end with this skill destroyed; the Ref shows that before any member is touched
    // again.
    Ref<Skill> self(this);
    _FireOne();
    if (!self) return;
    SkillList* l = list();
    // Calls _FireOne, not Fire, so the repeat does not schedule another one. Break leaves this
    // timer running.
    if (l && l->fastatk > 0.01f) Invoke([this] { _FireOne(); }, l->fastatk, kTagVolley);
}

void SkillMultiShoot::_FireOne() {
    Actor* a = actor.get();
    if (!a) return;
    if (a->apoints.MultiShootConfig.empty()) {
        // A unit without fire points fires nothing. Development mode says so
        // once for each kind of unit (its object's name) so that a template
        // missing its "firePoints" is noticed.
        const sdata* d = pdata();
        if (paths::DevMode() && d && d->toldNoFirePoints.insert(a->gameObject()->name()).second)
            log::Warn("multi-shot: " + a->gameObject()->name() +
                      " has no fire points, fires nothing");
        return;
    }
    shootOne(MultiShootPoints(a->apoints.MultiShootConfig.front(), a->mCurAttri));
}

void SkillMultiShoot::shootOne(GameObject* point) {
    Actor* a = actor.get();
    const sdata* d = pdata();
    if (!a || !point) return;
    SkillList* l = list();
    // The worn weapon's bullet takes precedence over the table row's.
    const std::string& path = l && !l->wbm.empty() ? l->wbm : (d ? d->bulletEff : std::string());
    if (path.empty()) return;
    const Transform& pt = point->transform();
    // At the unit's own object or its api_fpoint anchor the shot takes the unit's facing; other
    // points aim by their own rotation.
    Quat rot = point == a->gameObject() || point == a->apoints.getAnchor(AAnchor::api_fpoint)
                   ? a->transform().rotation()
                   : pt.rotation();
    if (SkillCastObj* p = Launch(path, pt.position(), rot))
        p->Init(this, a->mCurAttri.getv(AAttri::arrow_fs));
}

void SkillMultiShoot::shootOne(const std::vector<GameObject*>& points) {
    Ref<Skill> self(this);
    for (GameObject* g : points) {
        // Checked before every point, since an earlier shot may have removed the skill.
        if (!self) return;
        shootOne(g);
    }
}

// ---- rfs ----

}  // namespace qv
