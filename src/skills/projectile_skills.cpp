/*
 * Turns table rows into shots, fans, volleys and laser beams. An sdata's read takes the columns of
 * a row, its create puts the skill component on the unit, and Fire works out start and direction,
 * launches the projectile or beam and hands it this skill through Init. The multi-shot and the
 * laser share MultiShootPoints, which picks fire points from the unit's attributes. The laser's
 * beam object reports the units its collider touches back to the skill. Launching may remove the
 * skill, so several loops test a reference to it before going on.
 */
#include "skills/projectile_skills.h"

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
#include "skills/skill_cast_obj.h"
#include "skills/skill_effects.h"
#include "skills/skill_list.h"

namespace qv {

namespace {

std::string Template(const SdRecord& r, std::string_view col, std::string_view prefix) {
    std::optional<std::string> out;
    Util::parser(out, col, r, prefix,
                 [](const std::string& p) { return LoadSkillTemplate(p) != nullptr; });
    return out.value_or(std::string());
}
int Int(const SdRecord& r, std::string_view col) {
    int32_t v = 0;
    Util::parser(v, col, r);
    return v;
}
float Float(const SdRecord& r, std::string_view col) {
    float v = 0;
    Util::parser(v, col, r);
    return v;
}
Vec2 Pair(const SdRecord& r, std::string_view col) {
    Vec2 v(0);
    Util::parser(v, col, r);
    return v;
}

// Yaw and pitch (degrees) of a direction.
Vec2 YawPitch(const Vec3& d) {
    // Euler x is the pitch and y the yaw; they are swapped here so that yaw comes first, and
    // callers swap them back when they build the rotation.
    Vec3 e = EulerFromQuat(QuatLookRotation(d));
    return {e.y, e.x};
}

SkillCastObj* Launch(const std::string& path, const Vec3& pos, const Quat& rot) {
    SkillCastObj* p = SkillCastObj::Spawn(path);
    if (!p) return nullptr;
    p->transform().setPosition(pos);
    p->transform().setRotation(rot);
    return p;
}

template <class T>
Skill* Add(Actor& a) {
    return a.gameObject()->AddComponent<T>();
}

}  // namespace

// Collects fire points from four attributes: forward, back, both slopes and both sides. With
// arrow_cf 1, arrow_cs 1 and the others 0 the result is the forward firePoint2 set plus firePoint1
// of the left and the right slope. References that hold no object are dropped at the end.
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
    // Unlike the other directions, forward still gives firePoint1 at 0 or -1, so a unit without
    // extra arrows fires ahead; a value below -1 gives nothing.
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
    std::erase(out, nullptr);
    return out;
}

// ---- shoot ----

void SkillShoot::sdata::read(const SdRecord& r) {
    bulletEff = Template(r, "arg1", MSkillSD::effpath);
    startpos = Int(r, "arg2");
    fcast = Float(r, "arg3");
    mspeed = Float(r, "arg4");
}
Skill* SkillShoot::sdata::create(Actor& a) const {
    return Add<SkillShoot>(a);
}

// The target must still be attackable when the shot leaves, but the shot is aimed at the stored
// mTargetHurtPos.
void SkillShoot::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    Actor* t = mTarget.get();
    if (!d || !a || d->bulletEff.empty() || !t || !GameLogic::CanAtk(a, t)) return;
    Vec3 from = a->apoints.getAnchorPos(d->startpos);
    SkillCastObj* p = Launch(d->bulletEff, from, a->transform().rotation());
    if (p) p->Init(this, mTargetHurtPos, d->fcast, d->mspeed);
}

// ---- fanshoot ----

void SkillFanShoot::sdata::read(const SdRecord& r) {
    bulletEff = Template(r, "arg1", MSkillSD::effpath);
    startpos = Int(r, "arg2");
    angle = Float(r, "arg3");
    count = Int(r, "arg4");
    flyspeed = Float(r, "arg5");
}
Skill* SkillFanShoot::sdata::create(Actor& a) const {
    return Add<SkillFanShoot>(a);
}

void SkillFanShoot::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // A fan needs two shots or more: with one, the step below would divide by zero.
    if (!d || !a || d->bulletEff.empty() || d->count < 2) return;
    Ref<Skill> self(this);
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Vec3 aim = mTargetHurtPos - from;
    if (glm::length(aim) < 1e-4f) aim = a->transform().forward();
    const Vec2 yp = YawPitch(aim);
    // The first and last shot lie on the edges of the fan: 60 degrees and 4 shots give a step of
    // 20 and yaws of -30, -10, 10 and 30 about the aim.
    const float step = d->angle / float(d->count - 1);
    for (int i = 0; i < d->count && self; ++i) {
        const float yaw = yp.x - d->angle / 2 + step * float(i);
        if (SkillCastObj* p = Launch(d->bulletEff, from, QuatFromEuler(Vec3(yp.y, yaw, 0))))
            p->Init(this, d->flyspeed);
    }
}

// ---- mshoot ----

void SkillMultiShoot::sdata::read(const SdRecord& r) {
    bulletEff = Template(r, "arg1", "");
}
Skill* SkillMultiShoot::sdata::create(Actor& a) const {
    return Add<SkillMultiShoot>(a);
}

void SkillMultiShoot::Fire() {
    Ref<Skill> self(this);
    _FireOne();
    if (!self) return;
    SkillList* l = list();
    // A fastatk above 0.01 repeats the volley once after that delay. The second call picks its
    // fire points afresh, from the unit's attributes at that moment.
    if (l && l->fastatk > 0.01f) Invoke([this] { _FireOne(); }, l->fastatk, kTagVolley);
}

void SkillMultiShoot::_FireOne() {
    Actor* a = actor.get();
    if (!a) return;
    if (a->apoints.MultiShootConfig.empty()) {
        // A unit without fire points fires nothing. Development mode says so
        // once for each kind of unit (its object's name) so that a template
        // missing its "firePoints" is noticed.
        static std::set<std::string> told;
        if (paths::DevMode() && told.insert(a->gameObject()->name()).second)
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
    // The list's wbm wins over the row's own template. The conditional gives a temporary string,
    // kept alive by the const reference until the method ends.
    const std::string& path = l && !l->wbm.empty() ? l->wbm : (d ? d->bulletEff : std::string());
    if (path.empty()) return;
    const Transform& pt = point->transform();
    // The unit itself and its api_fpoint anchor shoot along the unit's facing; other fire points
    // use their own rotation.
    Quat rot = point == a->gameObject() || point == a->apoints.getAnchor(AAnchor::api_fpoint)
                   ? a->transform().rotation()
                   : pt.rotation();
    if (SkillCastObj* p = Launch(path, pt.position(), rot))
        p->Init(this, a->mCurAttri.getv(AAttri::arrow_fs));
}

void SkillMultiShoot::shootOne(const std::vector<GameObject*>& points) {
    Ref<Skill> self(this);
    for (GameObject* g : points) {
        if (!self) return;
        shootOne(g);
    }
}

// ---- rfs ----

void SkillRichFanShoot::sdata::read(const SdRecord& r) {
    // The pairs of arg3, arg5, arg6 and arg7 are low and high bounds for random draws while
    // firing; the pair of arg8 is a number of volleys and the pause between them.
    bulletEff = Template(r, "arg1", MSkillSD::effpath);
    startpos = Int(r, "arg2");
    angle = Pair(r, "arg3");
    Vec2i c(0);
    Util::parser(c, "arg4", r);
    count = c;
    flyspeed = Pair(r, "arg5");
    delay = Pair(r, "arg6");
    aio = Pair(r, "arg7");
    rounds = Pair(r, "arg8");
}
Skill* SkillRichFanShoot::sdata::create(Actor& a) const {
    return Add<SkillRichFanShoot>(a);
}

void SkillRichFanShoot::Fire() {
    const sdata* d = pdata();
    if (!d || d->bulletEff.empty()) return;
    // The aim point is passed by value, so later volleys keep the point of this cast even if
    // mTargetHurtPos changes.
    StartRoutine(Fires(mTargetHurtPos));
}

Routine SkillRichFanShoot::Fires(Vec3 aimAt) {
    const sdata* d = pdata();
    if (!d) co_return;
    // Rounds of (3, 0.5) start volleys at 0, 0.5 and 1 seconds. A volley is started and not
    // awaited, so a slow one can overlap the next; a pause of 0 starts them together.
    if (d->rounds.x > 1) {
        const int n = Whole(d->rounds.x);
        for (int i = 0; i < n; ++i) {
            StartRoutine(RichFire(aimAt));
            if (i + 1 < n && d->rounds.y > 0) co_await seconds(d->rounds.y);
        }
    } else {
        StartRoutine(RichFire(aimAt));
    }
}

Routine SkillRichFanShoot::RichFire(Vec3 aimAt) {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) co_return;
    const float A = rnd::Range(d->angle.x, d->angle.y);
    const int N = d->count.x == d->count.y ? d->count.x : rnd::RangeInt(d->count.x, d->count.y);
    // Below two shots there is no volley, which also keeps N - 1 from being 0.
    if (N <= 1) co_return;
    // Start and aim are fixed once per volley, so shots held back by a delay still leave from the
    // same point when the unit moves.
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Vec3 aim = aimAt - from;
    if (glm::length(aim) < 1e-4f) aim = a->transform().forward();
    const Vec2 yp = YawPitch(aim);
    const float base = yp.x - A / 2;
    for (int i = 0; i < N; ++i) {
        const float j = rnd::Range(d->aio.x, d->aio.y);
        // The jitter is added to the step before it is multiplied by i, so its effect grows along
        // the fan and the first shot stays on the edge. With A 60, N 4 and j 2, shot i = 2 lies at
        // base + 44.
        const float yaw = base + (j + A / float(N - 1)) * float(i);
        const float speed = rnd::Range(d->flyspeed.x, d->flyspeed.y);
        if (SkillCastObj* p = Launch(d->bulletEff, from, QuatFromEuler(Vec3(yp.y, yaw, 0))))
            p->Init(this, speed);
        const float pause = rnd::Range(d->delay.x, d->delay.y);
        // Pauses up to 0.03 seconds are skipped, and the next shot leaves in the same frame.
        if (pause > 0.03f) co_await seconds(pause);
    }
}

// ---- laser ----

void SkillLaser::sdata::read(const SdRecord& r) {
    laserEff = Template(r, "arg1", MSkillSD::effpath);
    startpos = Int(r, "arg2");
    width = Float(r, "arg3");
    len = Float(r, "arg4");
}
Skill* SkillLaser::sdata::create(Actor& a) const {
    return Add<SkillLaser>(a);
}

void SkillLaser::Warning(const Vec3& pos, const Vec3& forward) {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a || !sd || sd->yj_tx.empty()) return;
    Vec3 at(pos.x, a->transform().position().y + 0.2f, pos.z);
    GameObject* w = SpawnEffect(sd->yj_tx, nullptr, &at, sd->yj_time);
    if (!w) return;
    w->transform().setLocalScale(Vec3(d->width, 1, d->len));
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
    // No life is given here: Init sees to it that the beam has a TimerDestroy.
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
    if (l && l->fastatk > 0.01f) Invoke([this] { _FireOne(); }, l->fastatk, kTagVolley);
}

// Prepares a beam object for one shot: the list of units already hit is emptied, the layer follows
// the shooter's team, and the object is placed and turned before its collider is set up. A skill
// without a unit counts as team 0.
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
    tryAddCollide(w, l);
    // A beam template without its own life lasts one second.
    if (!go->GetComponent<TimerDestroy>()) TimerDestroy::CheckObj(go, 1.f);
}

void SkillLaserObj::tryAddCollide(float w, float len) {
    GameObject* go = gameObject();
    Collider* c = go->GetComponent<Collider>();
    if (!c) {
        c = go->AddComponent<Collider>();
        c->shape = ShapeType::Box;
        Vec3 s = glm::abs(go->transform().lossyScale());
        auto safe = [](float v) { return v > 1e-4f ? v : 1.f; };
        // The box is sized in local units, so the object's scale is divided out: a len of 10 at
        // scale 2 gives a size of 5 and a centre at 2.5, and the beam reaches from the object's
        // origin 10 ahead. A scale near 0 counts as 1.
        c->size = Vec3(w / safe(s.x), 0.2f / safe(s.y), len / safe(s.z));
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
    // A unit is hit once per beam, also when several of its colliders enter. It is listed before
    // OnHit, so a contact during the hit finds it already there.
    for (auto& r : hit_)
        if (r == u) return;
    hit_.emplace_back(u);
    s->OnHit(u);
}

void RegisterProjectileKinds() {
    MSkillSD::RegisterKind("shoot", [] { return std::make_unique<SkillShoot::sdata>(); });
    MSkillSD::RegisterKind("fanshoot", [] { return std::make_unique<SkillFanShoot::sdata>(); });
    MSkillSD::RegisterKind("mshoot", [] { return std::make_unique<SkillMultiShoot::sdata>(); });
    MSkillSD::RegisterKind("rfs", [] { return std::make_unique<SkillRichFanShoot::sdata>(); });
    MSkillSD::RegisterKind("laser", [] { return std::make_unique<SkillLaser::sdata>(); });
}

}  // namespace qv
