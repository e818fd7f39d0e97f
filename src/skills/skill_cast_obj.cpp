/*
 * Flies projectiles and settles what they touch. Spawn takes an object from the pool or builds
 * one, Init gives it a skill and makes it live, and Update moves it each frame through DropExits,
 * Sweep and the arc step until Destroy. Contacts go to OnUnitContact or OnWallContact, which
 * report the hit to the skill and choose between flying on, turning and ending. A hit may remove
 * the projectile, the unit or the attacker, so Refs are held across it and checked, together with
 * live_, before going on.
 */
#include "skills/skill_cast_obj.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/actions/act_defense_master.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"
#include "shell/util_objects.h"
#include "skills/skill.h"
#include "skills/skill_list.h"

namespace qv {

namespace {

std::map<std::string, std::vector<Ref<GameObject>>>& Pool() {
    static std::map<std::string, std::vector<Ref<GameObject>>> p;
    return p;
}
// Projectiles between Init and their end. Every change is guarded by live_, so a repeated Init or
// Destroy does not count twice.
int g_live = 0;

constexpr float kFloorY = 0.f;

// A unit whose object is only marked for destruction is still there for the
// rest of the frame: a kill's effects and bounces still see it.
bool Contains(const std::vector<Ref<Actor>>& v, const Actor* a) {
    return std::any_of(v.begin(), v.end(), [a](const Ref<Actor>& r) { return r == a; });
}

float Gravity() {
    return Main::inst ? Main::inst->_G : 30.f;
}

}  // namespace

SkillCastObj* SkillCastObj::Spawn(const std::string& path) {
    auto& pool = Pool()[path];
    // Handles whose object is gone or marked for destruction are dropped on the way to a usable
    // one.
    while (!pool.empty()) {
        Ref<GameObject> r = pool.back();
        pool.pop_back();
        GameObject* go = r.get();
        if (!go || go->destroyed()) continue;
        if (auto* p = go->GetComponent<SkillCastObj>()) {
            p->Reset();
            return p;
        }
    }
    auto tpl = LoadSkillTemplate(path);
    if (!tpl) return nullptr;
    GameObject* go = Engine::Get().Instantiate(*tpl);
    if (!go) return nullptr;
    go->SetActive(false);
    auto* p = Util::alwaysget<SkillCastObj>(go);
    // A projectile sweeps its own circle; a collider of the template would
    // put a static body into the world.
    if (auto* c = go->GetComponent<Collider>()) {
        Vec3 s = glm::abs(go->transform().lossyScale());
        // A box gives half its longer ground side: size 2 by 4 at scale 1 becomes radius 2. A
        // round shape takes the larger ground scale: radius 0.5 at scales 1 and 3 becomes 1.5.
        p->radius = c->shape == ShapeType::Box ? 0.5f * std::max(c->size.x * s.x, c->size.z * s.z)
                                               : c->radius * std::max(s.x, s.z);
        Engine::Get().DestroyImmediate(c);
    }
    // Marks the object as pooled: Destroy returns it under this key, and destroys objects whose
    // key is empty.
    p->pool_ = path;
    return p;
}

int SkillCastObj::PooledCount() {
    int n = 0;
    for (auto& [k, v] : Pool())
        for (auto& r : v)
            if (r) ++n;
    return n;
}

int SkillCastObj::LiveCount() {
    return g_live;
}

void SkillCastObj::ClearPool() {
    for (auto& [k, v] : Pool())
        for (auto& r : v)
            if (GameObject* g = r.get(); g && Engine::Exists()) Engine::Get().Destroy(g);
    Pool().clear();
}

// Clears what belongs to one flight. radius and pool_ stay, since they belong to the template and
// are needed for the next use.
void SkillCastObj::Reset() {
    CancelInvoke();
    StopAllRoutines();
    atker.reset();
    reboundCount = 0;
    movedist = 0;
    upSpeed = 0;
    useUpSpeed = false;
    mCast = 0;
    mspeed = 0;
    ActorInCollider.clear();
    isAffectHit.reset();
    IgnoreActor.reset();
    lastHit_.reset();
    std::vector<TrailRenderer*> trails;
    gameObject()->GetComponentsInChildren(trails, true);
    for (auto* t : trails) t->Clear();
}

// Leaves isAffectHit, IgnoreActor and ActorInCollider alone, so values a caller set after Spawn
// survive it.
void SkillCastObj::Init(Skill* a, float speed) {
    atker = a;
    Actor* A = a ? a->actor.get() : nullptr;
    // Copied, so the flight speed can still be worked out once the skill or its unit is gone.
    team_ = A ? A->team() : 0;
    GameObject* go = gameObject();
    go->transform().SetParent(nullptr, true);
    Util::setlayer(go,
                   team_ == Actor::team_hero ? Main::LayerHeroBullet : Main::LayerMonsterBullet);
    reboundCount = 0;
    movedist = 0;
    upSpeed = 0;
    useUpSpeed = false;
    mCast = 0;
    mspeed = speed;
    std::vector<TrailRenderer*> trails;
    go->GetComponentsInChildren(trails, true);
    for (auto* t : trails) t->Clear();
    if (!live_) ++g_live;
    live_ = true;
    go->SetActive(true);
}

float SkillCastObj::FlySpeed() const {
    return team_ == Actor::team_monster ? mspeed * ProjectileGlobals::MonsterGlobalSpeedSale
                                        : mspeed;
}

void SkillCastObj::Init(Skill* a, const Vec3& target, float cast, float speed) {
    Init(a, speed);
    Transform& tf = transform();
    Vec3 d = target - tf.position();
    if (glm::length(d) > 1e-6f) tf.setForward(d);
    if (cast > 0.001f) {
        mCast = cast;
        // The flight time comes from the speed it really flies with, so the
        // arc lands on the point also when monster projectiles are slowed.
        const float v = FlySpeed();
        const float t = v > 1e-6f ? glm::length(d) / v : 0.f;
        // Rise and fall cancel out after the flight time t, because Update scales gravity by the
        // same cast. With distance 10, speed 5, gravity 30 and cast 1, t is 2 and upSpeed 30: 30 *
        // 2 - 30 * 2 * 2 / 2 = 0. With cast 0.5 the time is the same and the arc half as high.
        upSpeed = t * Gravity() * 0.5f * cast;
        useUpSpeed = upSpeed > 0.01f;
    }
}

void SkillCastObj::Destroy() {
    // Without this a second call would put the same object into the pool twice, and two casts
    // would share it.
    if (!live_) return;
    live_ = false;
    --g_live;
    GameObject* go = gameObject();
    if (pool_.empty()) {
        Engine::Get().Destroy(go);
        return;
    }
    Reset();
    go->SetActive(false);
    Pool()[pool_].emplace_back(go);
}

// Covers objects destroyed without going through Destroy, which would otherwise stay in the live
// count.
void SkillCastObj::OnDestroy() {
    if (live_) --g_live;
    live_ = false;
}

void SkillCastObj::Update() {
    if (!live_) return;
    const float dt = Engine::Get().clock().deltaTime();
    if (dt <= 0) return;
    const float step = dt * FlySpeed();
    // Counts the whole path along the heading; bounces do not restart it. At a flight speed of 10
    // the limit of 30 is reached after about 3 seconds.
    movedist += step;
    if (movedist > flyMaxDist) {
        Destroy();
        return;
    }
    // Done before the sweep, at the current position, so a unit the circle has left can be hit
    // again if the new step reaches it.
    DropExits();
    Ref<SkillCastObj> self(this);
    Sweep(step);
    if (!self || !live_) return;
    if (useUpSpeed) {
        Transform& tf = transform();
        Vec3 p = tf.position();
        // Sweep has already moved along the heading; the arc's height is added on top.
        p.y += upSpeed * dt;
        upSpeed -= dt * Gravity() * mCast;
        tf.setPosition(p);
        // An arc that comes down on the floor lands there; coming down inside
        // an enemy's body, it hits that unit.
        if (p.y < kFloorY && upSpeed < 0) {
            const Vec3 hit(p.x, kFloorY, p.z);
            Skill* s = atker.get();
            Actor* A = s ? s->actor.get() : nullptr;
            Actor* under = nullptr;
            if (PhysicsSystem* sys = PhysicsSystem::Current(); sys && A) {
                PhysicsWorld& w = sys->world();
                const int l = gameObject()->layer();
                for (const OverlapHit& h :
                     w.OverlapCircle(hit, radius, QueryFilter(w.matrix().MaskFor(l)))) {
                    GameObject* o = PhysicsSystem::OwnerObject(h.owner);
                    Actor* u = o && !o->destroyed() ? o->GetComponent<Actor>() : nullptr;
                    // Units still in ActorInCollider were met on the way in and are not hit a
                    // second time by the landing.
                    if (!u || u->team() == A->team() || u == IgnoreActor.get() ||
                        Contains(ActorInCollider, u))
                        continue;
                    under = u;
                    break;
                }
            }
            if (under)
                OnUnitContact(under, hit);
            else if (s)
                s->OnHit(hit, isAffectHit.get());
            // Landing ends the flight even when the unit contact left the projectile live.
            if (self && live_) Destroy();
        }
    }
}

void SkillCastObj::DropExits() {
    if (ActorInCollider.empty()) return;
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys) return;
    PhysicsWorld& w = sys->world();
    const int l = gameObject()->layer();
    auto over = w.OverlapCircle(transform().position(), radius, QueryFilter(w.matrix().MaskFor(l)));
    auto touching = [&](GameObject* g) {
        for (auto& h : over) {
            GameObject* o = PhysicsSystem::OwnerObject(h.owner);
            // Walks up the parents, so touching a body on a child object still counts as touching
            // the unit.
            for (; o; o = o->parent())
                if (o == g) return true;
        }
        return false;
    };
    std::erase_if(ActorInCollider, [&](const Ref<Actor>& r) {
        Actor* a = r.get();
        return !a || !touching(a->gameObject());
    });
}

void SkillCastObj::Sweep(float step) {
    Transform& tf = transform();
    const Vec3 from = tf.position();
    const Vec3 dir = tf.forward();
    const Vec3 move = dir * step;
    const Vec2 flat(move.x, move.z);
    const float flatLen = glm::length(flat);
    PhysicsSystem* sys = PhysicsSystem::Current();
    // With no physics world, or hardly any movement along the ground, there is nothing to sweep:
    // the projectile just moves.
    if (!sys || flatLen < 1e-6f) {
        tf.setPosition(from + move);
        return;
    }
    PhysicsWorld& w = sys->world();
    const int l = gameObject()->layer();
    const Vec3 flatDir(move.x / flatLen, 0, move.z / flatLen);
    auto hits = w.CircleCastAll(from, flatDir, flatLen, radius, QueryFilter(w.matrix().MaskFor(l)));
    // An arc has a height: it meets only the bodies whose height span it is
    // in, so it flies over units and walls lower than it.
    const float rise = useUpSpeed ? upSpeed * Engine::Get().clock().deltaTime() : 0.f;
    Ref<SkillCastObj> self(this);
    for (const RayHit& h : hits) {
        GameObject* o = PhysicsSystem::OwnerObject(h.owner);
        if (!o || o->destroyed() || o == gameObject()) continue;
        // Where the centre is when the circle touches this body.
        const float f = flatLen > 0 ? h.distance / flatLen : 0.f;
        // For a ground step of 0.5 and a contact at 0.2, f is 0.4 and the centre stands at 40
        // percent of the move.
        const Vec3 at = from + move * std::clamp(f, 0.f, 1.f);
        if (!atker) continue;  // its skill is gone: it hits nothing
        if (useUpSpeed) {
            const float y = at.y + rise * std::clamp(f, 0.f, 1.f);
            if (auto b = w.GetBounds(h.body)) {
                // Compares height spans. A body centred at 1 with height 2 reaches up to 2, so a
                // circle of radius 0.1 at height 2.5 has its lower edge at 2.4 and passes over.
                const float half = b->size.y * 0.5f;
                if (y - radius > b->center.y + half || y + radius < b->center.y - half) continue;
            }
        }
        // A unit's body is on the unit's own object; bodies below it (shields)
        // are obstacles.
        if (Actor* u = o->GetComponent<Actor>()) {
            if (Contains(ActorInCollider, u) || u == IgnoreActor.get()) continue;
            // Moved to the contact point first, because the contact handling reads this position
            // to aim bounces and search for the next unit.
            tf.setPosition(at);
            // False means the projectile ended or turned. The remaining hits were found along the
            // old heading, so they and the rest of the step are dropped.
            if (!OnUnitContact(u, h.point) || !self) return;
        } else {
            tf.setPosition(at);
            if (!OnWallContact(h.point, h.normal) || !self) return;
        }
        if (!live_) return;
    }
    if (self && live_) tf.setPosition(from + move);
}

void SkillCastObj::HitUnit(Actor* u, const Vec3& point) {
    Skill* s = atker.get();
    if (!s || Actor::Removed(u)) return;
    Ref<Actor> ru(u);
    Ref<SkillCastObj> self(this);
    lastHit_ = u;
    // When this returns true the hit stops here: the skill gets no report and the unit is not
    // knocked back.
    if (ActDefenseMaster::IfDefenseByPets(*u, transform().position())) return;
    if (!self || !ru) return;
    s->OnHit(u, point, isAffectHit.get());
    // The hit can run the unit's whole death, so u is used again only after this check.
    if (!self || Actor::Removed(ru.get())) return;
    const float hb = u->skills ? u->skills->hitback : 0.f;
    if (hb > 0.01f && !u->isDead()) ActHitBack::Knock(*u, transform().forward(), hb);
}

bool SkillCastObj::OnUnitContact(Actor* u, const Vec3& point) {
    Skill* s = atker.get();
    Actor* A = s ? s->actor.get() : nullptr;
    if (!s || !A) return true;
    if (u == IgnoreActor.get()) return true;
    // Recorded before the team check, so allies are passed once and then skipped by Sweep until
    // the circle leaves them.
    ActorInCollider.emplace_back(u);
    if (u->team() == A->team()) return true;
    Ref<SkillCastObj> self(this);
    Ref<Actor> ru(u);
    Ref<Actor> ra(A);
    // Read before the hit, as the unit may be gone when the bounce search needs its team.
    const int uteam = u->team();
    HitUnit(u, point);
    if (!self || !live_) return false;
    // With its own hit-effect row the projectile ends on the first enemy, whatever arrow_act says.
    if (isAffectHit) {
        Destroy();
        return false;
    }
    if (!ra) {  // the attacker went with the hit
        Destroy();
        return false;
    }
    const int act = Whole(ra->mCurAttri.getv(AAttri::arrow_act));
    // 1 flies on through the unit, 2 bounces, and any other value ends the projectile.
    if (act == 1) return true;
    if (act != 2) {
        Destroy();
        return false;
    }
    // Bounce from unit to unit while the count lasts.
    Ref<Actor> from = ru;
    for (;;) {
        Actor* atk = ra.get();
        if (!atk || !self || !live_) break;
        const int rbc = Whole(atk->mCurAttri.getv(AAttri::arrow_rbc));
        if (reboundCount >= rbc) break;
        Actor* next = Actor::searchNearestInSameTeam(
            transform().position(), uteam, atk->mCurAttri.getv(AAttri::arrow_rbd), from.get());
        if (!next) break;
        ++reboundCount;
        useUpSpeed = false;
        Vec3 d = next->apoints.getAnchorPos(AAnchor::api_hurtpos) - transform().position();
        // Standing on the aim point leaves no direction to take, so the heading is reversed
        // instead.
        if (glm::length(d) < 0.001f)
            transform().setForward(-transform().forward());
        else
            transform().setForward(d);
        // Sweep skips units in this list, so a next unit that is already touched would never be
        // hit in flight. It is hit on the spot and the search goes on from it; each round raises
        // reboundCount, so arrow_rbc bounds the loop.
        if (!Contains(ActorInCollider, next)) return false;  // flies on toward it
        Ref<Actor> rn(next);
        HitUnit(next, transform().position());
        if (!self || !live_) return false;
        from = rn;
    }
    if (self && live_) Destroy();
    return false;
}

bool SkillCastObj::OnWallContact(const Vec3& point, const Vec3& normal) {
    Skill* s = atker.get();
    if (!s) return true;
    Ref<SkillCastObj> self(this);
    Ref<Actor> ra(s->actor);
    s->OnHit(point, isAffectHit.get());
    if (!self || !live_) return false;
    if (isAffectHit) {
        Destroy();
        return false;
    }
    Actor* A = ra.get();
    const int wct = A ? Whole(A->mCurAttri.getv(AAttri::arrow_wct)) : 0;
    if (wct == 1) return true;
    // Without an attacker wct is 0, so the first test ends the check before A is read. The bounce
    // count is shared with unit bounces.
    if (wct != 2 || reboundCount >= Whole(A->mCurAttri.getv(AAttri::arrow_rbc))) {
        Destroy();
        return false;
    }
    Vec3 d = transform().forward();
    Vec3 n(normal.x, 0, normal.z);
    if (glm::length(n) > 1e-6f) n = glm::normalize(n);
    // Mirrors the heading at the wall: (0.6, 0, 0.8) against the normal (-1, 0, 0) has a dot
    // product of -0.6 and becomes (-0.6, 0, 0.8).
    Vec3 r = d - 2.f * glm::dot(d, n) * n;
    r.y = 0;
    // A reflection that leaves no way along the ground ends the projectile.
    if (!(glm::length(r) > 1e-6f)) {
        Destroy();
        return false;
    }
    transform().setForward(glm::normalize(r));
    ++reboundCount;
    return false;
}

}  // namespace qv
