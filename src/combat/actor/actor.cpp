/*
 * Holds the state of a fighting unit and the shared lists through which units find one another.
 * Init must run after the object has its collider and animation, since it measures the one and
 * ties run speed to the other. Team membership is kept by setTeam, rmvFromTeam and joinTeam, and
 * the searches walk the resulting lists. Behaviour changes pass through SwitchAction, which has to
 * survive actions that switch again or destroy the unit from inside leave() or enter(). The rest
 * places pets, dresses the unit and runs its timers.
 */
#include "combat/actor/actor.h"

#include <algorithm>
#include <cmath>

#include "combat/actor/hp_slider.h"
#include "platform/anim/animation.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"
#include "shell/util_objects.h"

namespace qv {

namespace {
// The hero and the team lists: written only by Actor.
struct Units {
    Ref<Actor> hero;
    std::array<std::vector<Ref<Actor>>, Actor::team_num> teams;
};
Units gUnits;
}  // namespace

// Const references into gUnits: outside code reads the live data through them, while changes have
// to go through Actor's own methods.
const Ref<Actor>& Actor::hero = gUnits.hero;
Signal<> Actor::heroHurt;
const std::array<std::vector<Ref<Actor>>, Actor::team_num>& Actor::teams = gUnits.teams;

void Actor::SetHero(Actor* a) {
    if (a)
        gUnits.hero = a;
    else
        gUnits.hero.reset();
}

void Actor::ClearTeams() {
    for (auto& t : gUnits.teams) t.clear();
}

namespace {
constexpr int kTagResetAH = 7101;
constexpr int kTagAutoDie = 7102;
constexpr int kMaxSwitchDepth = 8;
constexpr float kAvoidHurtTime = 2.f;

// Destroy may only queue an object, so a unit can still be listed while its object is going; such
// units are passed over here.
bool Searchable(const Actor* a) {
    return a && !a->destroyed && !a->gameObject()->destroyed();
}

// The searchable unit nearest to pos (3D distance) among the teams from
// `first` to `last`, `skip` left out; none beyond dist. Ties go to the
// first found, team by team in list order.
Actor* NearestIn(const Vec3& pos, int first, int last, float dist, const Actor* skip) {
    // The strict comparison keeps the first of two equally near units. The range is checked once
    // at the end, which is enough: if the nearest is too far, so are the others. A unit exactly at
    // dist is accepted.
    Actor* best = nullptr;
    float bestSq = 0;
    for (int i = first; i <= last; ++i) {
        for (const auto& r : Actor::teams[size_t(i)]) {
            Actor* a = r.get();
            if (a == skip || !Searchable(a)) continue;
            Vec3 d = a->transform().position() - pos;
            float sq = glm::dot(d, d);
            if (!best || sq < bestSq) {
                best = a;
                bestSq = sq;
            }
        }
    }
    if (!best || bestSq > dist * dist) return nullptr;
    return best;
}

// The collider's world bounds from its fields (also before it has a body).
Bounds ColliderBounds(const Collider& c) {
    // Non-box shapes are treated as an upright box around radius and height. With radius 0.5,
    // height 2 and scale 2 the size is (1, 2, 1) * 2 = (2, 4, 2). Rotation is not applied to the
    // size.
    const Transform& tf = c.transform();
    const Vec3 sc = glm::abs(tf.lossyScale());
    Vec3 size = c.shape == ShapeType::Box ? c.size : Vec3(2 * c.radius, c.height, 2 * c.radius);
    return Bounds{tf.TransformPoint(c.center), size * sc};
}

void Erase(std::vector<Ref<Actor>>& list, const Actor* a) {
    auto it = std::find_if(list.begin(), list.end(), [a](const Ref<Actor>& r) { return r == a; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

Actor::Actor() : skills(ActorSkillList::Make()) {}
Actor::~Actor() = default;

void Actor::Fields(FieldVisitor& v) {
    v.Field("ap_hurtpos", ap_hurtpos);
    v.Field("ap_weapon", ap_weapon);
    v.Field("ap_fpoint", ap_fpoint);
    v.Field("ap_foot", ap_foot);
    v.Field("ap_hp", ap_hp);
    v.Field("rendersForMatReplace", rendersForMatReplace);
    v.Field("moveEnable", moveEnable);
    v.Field("canDieDrop", canDieDrop);
    v.Field("isDummy", isDummy);
    v.Field("DefaultCloth", DefaultCloth);
}

AttriUnit* Actor::AttriPet(int n) {
    Actor* p = n == 1 ? pet1.get() : n == 2 ? pet2.get() : nullptr;
    return p && !p->destroyed ? p : nullptr;
}

void Actor::OnEnable() {
    apoints.Bind(gameObject());
    // Defaults are filled in on the first activation and never again, so renderers added later,
    // such as a costume's, do not join rendersForMatReplace by themselves. Values set through
    // Fields take precedence.
    if (firstActive_) {
        firstActive_ = false;
        if (rendersForMatReplace.empty()) {
            std::vector<MeshRenderer*> rs;
            gameObject()->GetComponentsInChildren(rs, true);
            for (auto* r : rs) rendersForMatReplace.emplace_back(r->gameObject());
        }
        if (!DefaultCloth) DefaultCloth = gameObject()->Find("body");
    }
    apoints.ShowFollow(true);
}

void Actor::OnDisable() {
    apoints.ShowFollow(false);
}

void Actor::Start() {}

void Actor::Update() {
    apoints.Update(*this);
    // Roll energy refills only while the unit has a bar. At 10 per second a frame of 0.02 s adds
    // 0.2, and the sum is capped at maxv. Once full, the bar's value is no longer written from
    // here.
    if (HpBar* bar = mRollAngrySlider.get()) {
        float maxv = Main::inst ? Main::inst->ScrollAngryMax : 100.f;
        float speed = Main::inst ? Main::inst->ScrollAngryRestoreSpeed : 10.f;
        if (CurScrollAngry < maxv) {
            CurScrollAngry =
                std::min(maxv, CurScrollAngry + speed * Engine::Get().clock().deltaTime());
            bar->value = maxv > 0 ? CurScrollAngry / maxv : 1.f;
        }
    }
}

void Actor::OnDestroy() {
    // With destroyed set, joinTeam refuses the unit, so a late revive cannot put it back into a
    // list.
    rmvFromTeam();
    destroyed = true;
    apoints.OnDestroy();
}

void Actor::Init() {
    GameObject* go = gameObject();
    apoints.Bind(go);
    if (auto* col = go->GetComponent<Collider>()) {
        bodysize = ColliderBounds(*col);
        bodyHalfSize = bodysize.size * 0.5f;
        col->SetTrigger(false);
    } else {
        log::Error("actor has no collider attached");
    }
    Animation* an = go->GetComponent<Animation>();
    if (!an) an = go->GetComponentInChildren<Animation>(true);
    ani = an;
    // The token guards against a second listener when Init runs again. The listener goes through a
    // Ref, so it does nothing once the unit is gone.
    if (!runSpeedToken_) {
        Ref<Actor> self(this);
        runSpeedToken_ = mCurAttri.add_ml(AAttri::mspeed, [self](float) {
            Actor* a = self.get();
            if (!a) return;
            Animation* an = a->ani.get();
            float base = a->mBaseAttri.getv(AAttri::mspeed);
            // The run clip follows the ratio of current to base speed: base 4 and current 6 play
            // it at 1.5. A zero base is skipped to avoid the division.
            if (an && an->HasClip("run") && base != 0.f)
                an->SetSpeed("run", a->mCurAttri.getv(AAttri::mspeed) / base);
        });
    }
    if (!an || !an->HasClip("dead")) HasDieAni = false;
    apoints.Init(*this);
}

void Actor::setTeam(int t) {
    if (t < 0 || t >= team_num) {
        log::Error("actor " + gameObject()->name() + ": team " + std::to_string(t) +
                   " is not a team number");
        return;
    }
    // Must come before mTeam changes, because the old number tells which list holds the unit.
    // Setting the same team again moves the unit to the end of its list, which matters for ties in
    // the searches.
    if (inTeam_) Erase(gUnits.teams[size_t(mTeam)], this);
    mTeam = t;
    gUnits.teams[size_t(t)].emplace_back(this);
    inTeam_ = true;
}

void Actor::rmvFromTeam() {
    if (!inTeam_) return;
    Erase(gUnits.teams[size_t(mTeam)], this);
    inTeam_ = false;
}

void Actor::joinTeam() {
    // mTeam survives rmvFromTeam, so the unit returns to its former team. The inTeam_ check
    // prevents a duplicate entry.
    if (inTeam_ || destroyed) return;
    gUnits.teams[size_t(mTeam)].emplace_back(this);
    inTeam_ = true;
}

void Actor::PlayAni(std::string_view name) {
    Animation* an = ani.get();
    if (!an) return;
    // The name is recorded even while mCanPlayAni holds playback back, so mCurAni tells what was
    // last asked for, not necessarily what is playing.
    mCurAni = std::string(name);
    if (mCanPlayAni) an->Play(name);
}

void Actor::forward(const Actor* t) {
    if (!t) return;
    Vec3 v = t->transform().position() - transform().position();
    v.y = 0;
    // Too short a vector gives no usable direction, so the unit keeps its facing.
    if (glm::length(v) < 0.001f) return;
    transform().setForward(v);
}

float Actor::distSqrXZ(const Actor* a, const Actor* b) {
    return distSqrXZ(a, b->transform().position());
}

float Actor::distSqrXZ(const Actor* a, const Vec3& pos) {
    Vec3 p = a->transform().position();
    float dx = p.x - pos.x, dz = p.z - pos.z;
    return dx * dx + dz * dz;
}

Actor* Actor::GetNearest(const Actor* self, int team, float dist) {
    if (team == team_self) return const_cast<Actor*>(self);
    if (!self) return nullptr;
    int only = team;
    // Enemies exist just between the hero and monster teams; a unit of another team gets nullptr.
    // The query codes lie outside 0..5, so they cannot be mistaken for list indices.
    if (team == team_enemy) {
        if (self->mTeam == team_hero)
            only = team_monster;
        else if (self->mTeam == team_monster)
            only = team_hero;
        else
            return nullptr;
    }
    const Vec3 pos = self->transform().position();
    if (team == team_all) return NearestIn(pos, 0, team_num - 1, dist, self);
    if (only < 0 || only >= team_num) return nullptr;  // no such team
    return NearestIn(pos, only, only, dist, self);
}

Actor* Actor::searchNearestInSameTeam(const Vec3& pos, int team, float dist,
                                      const Actor* notActor) {
    if (team < 0 || team >= team_num) return nullptr;
    return NearestIn(pos, team, team, dist, notActor);
}

void Actor::searchActors(float radius, const Vec3& pos, int not_team, std::vector<Actor*>& out) {
    const float r2 = radius * radius;
    for (int i = 0; i < team_num; ++i) {
        if (i == not_team) continue;
        for (const auto& r : teams[size_t(i)]) {
            Actor* a = r.get();
            // Height is ignored and the edge is excluded. Results are appended, so the caller must
            // clear out if it wants a fresh list. A not_team outside 0..5 excludes nobody.
            if (Searchable(a) && distSqrXZ(a, pos) < r2) out.push_back(a);
        }
    }
}

void Actor::searchActorsInFan(float dist, float angle, const Vec3& dirxz, const Vec3& pos,
                              int not_team, std::vector<Actor*>& out) {
    const Vec2 dir(dirxz.x, dirxz.z);
    const float dlen = glm::length(dir);
    // The angle is the full opening in degrees: 90 reaches 45 to either side. With dir (0, 1), a
    // unit at offset (1, 1) has a cosine of about 0.707, thus 45 degrees, and is still inside.
    const float half = angle * 0.5f;
    for (int i = 0; i < team_num; ++i) {
        if (i == not_team) continue;
        for (const auto& r : teams[size_t(i)]) {
            Actor* a = r.get();
            if (!Searchable(a)) continue;
            Vec3 p = a->transform().position();
            Vec2 v(p.x - pos.x, p.z - pos.z);
            float l2 = glm::dot(v, v);
            if (l2 > dist * dist) continue;
            // A unit practically at the centre has no direction to measure, so it counts whatever
            // the angle; this also keeps the division below away from zero.
            if (l2 < 0.00001f) {
                out.push_back(a);
                continue;
            }
            // A zero direction leaves just the units at the centre.
            if (dlen <= 0.f) continue;
            float c = glm::dot(dir, v) / (dlen * std::sqrt(l2));
            // Rounding can push the cosine slightly past 1, where the arc cosine is undefined.
            c = std::clamp(c, -1.f, 1.f);
            // A hair of slack so that a unit exactly on the fan's edge counts.
            if (det::Acos(c) * kRad2Deg <= half + 1e-4f) out.push_back(a);
        }
    }
}

// A unit that has not entered an action yet counts as alive.
bool Actor::isDead() const {
    const AAction* a = curAction.get();
    return a && a->isDeath();
}

AAction* Actor::SwitchAction(AAction* a) {
    if (!a) return curAction.get();
    AAction* cur = curAction.get();
    if (a == cur) return a;
    // There is one pending slot, so if leave() asks for several switches the last one wins.
    if (leaving_) {
        // The old action asked for another switch while leaving: it follows
        // once the switch in progress is done.
        pending_ = a;
        return a;
    }
    // enter() may switch again, which nests calls. Two actions that keep entering each other would
    // recurse without end; after eight levels the switch is refused and the current action stays.
    if (switchDepth_ >= kMaxSwitchDepth) {
        log::Error("actor " + gameObject()->name() + ": actions keep switching; " + a->TypeName() +
                   " refused");
        return cur;
    }
    // leave() and enter() run arbitrary action code that may destroy this unit or the next action.
    // The Refs reveal that, and when self is gone the function returns without touching a member.
    Ref<Actor> self(this);
    Ref<AAction> next(a);
    ++switchDepth_;
    if (cur) {
        leaving_ = true;
        cur->leave();
        if (!self) return nullptr;
        leaving_ = false;
        // Cleared after leave(), so the old action can still reach its unit through actor() there,
        // and gets nullptr from then on.
        cur->actor_.reset();
        cur->setEnabled(false);
    }
    // The next action vanished during leave(), while the old one has already left, so the unit
    // ends up with no action.
    if (!next) {
        --switchDepth_;
        curAction.reset();
        return nullptr;
    }
    // The new action is made current and enabled before enter(), so isDead() is already right
    // inside it and a nested switch finds the proper action to leave.
    curAction = a;
    a->actor_ = this;
    a->setEnabled(true);
    a->enter(*this);
    if (!self) return nullptr;
    --switchDepth_;
    // The slot is emptied before the call, because the nested switch may fill it again.
    if (AAction* p = pending_.get()) {
        pending_.reset();
        SwitchAction(p);
    }
    return curAction.get();
}

void Actor::GenPetTargetPos() {
    // The first marker stands for all three, so later calls create nothing. The markers are
    // created under the unit's object, with the pets' spots 1.5 units to its right and left and
    // the dummy's behind it.
    if (pet1_t_pos) return;
    Engine& e = Engine::Get();
    Transform& tf = transform();
    auto make = [&](const char* name, const Vec3& dir) {
        GameObject* g = e.Create(name, gameObject());
        g->transform().setPosition(tf.position() + dir * pet_dist);
        g->transform().setRotation(tf.rotation());
        return Ref<GameObject>(g);
    };
    pet1_t_pos = make("pet1", tf.right());
    pet2_t_pos = make("pet2", -tf.right());
    dummy_pos = make("dumy", -tf.forward());
}

void Actor::HidePets() {
    for (Actor* p : {pet1.get(), pet2.get()})
        if (p) p->gameObject()->SetActive(false);
}

void Actor::ShowPets() {
    for (Actor* p : {pet1.get(), pet2.get()})
        if (p) p->gameObject()->SetActive(true);
}

void Actor::ResetPetPos() {
    auto place = [&](Actor* p, GameObject* at) {
        if (!p || !at) return;
        p->transform().setPosition(at->transform().position());
        p->transform().setRotation(transform().rotation());
    };
    place(pet1.get(), pet1_t_pos.get());
    place(pet2.get(), pet2_t_pos.get());
}

void Actor::destroyActors(int keepteam) {
    // Destroying a unit leads to rmvFromTeam, which edits the team lists, so the loop runs over a
    // copy. The Refs let it skip units that went away together with an earlier one.
    std::vector<Ref<Actor>> doomed;
    for (int i = 0; i < team_num; ++i)
        if (i != keepteam)
            doomed.insert(doomed.end(), teams[size_t(i)].begin(), teams[size_t(i)].end());
    for (auto& r : doomed)
        if (Actor* a = r.get()) Engine::Get().Destroy(a->gameObject());
}

void Actor::TimeAutoDie(float life) {
    // A new call replaces the running countdown, so the latest life value counts.
    CancelInvoke(kTagAutoDie);
    Invoke(
        [this] {
            if (!isDead()) EnterAction<ActDeath>();
        },
        life, kTagAutoDie);
}

void Actor::setAvoidHurt(bool on) {
    mAvoidHurt = on;
    // Switching on again restarts the full two seconds; switching off also drops the timer, so an
    // old one cannot cut a later protection short.
    CancelInvoke(kTagResetAH);
    if (on) Invoke([this] { mAvoidHurt = false; }, kAvoidHurtTime, kTagResetAH);
}

void Actor::AddNavBody() {
    auto* col = GetComponent<Collider>();
    if (!col || GetComponent<NavMeshAgent>()) return;
    // ColliderBounds gives world size, and dividing by the x scale turns it back into local units.
    // A box of (1, 2, 1) on an unparented unit of scale 2 measures (2, 4, 2), giving radius 0.5
    // and height 2. A zero scale counts as 1.
    Vec3 size = ColliderBounds(*col).size;
    float sx = transform().localScale().x;
    if (sx == 0.f) sx = 1.f;
    // Left disabled: the walking actions enable it.
    auto* nav = AddComponent<NavMeshAgent>();
    nav->params.radius = size.x / 2 / sx;
    nav->params.height = size.y / sx;
    nav->params.acceleration = 10000;
    nav->params.angularSpeed = 600;
    nav->setEnabled(false);
}

void Actor::Cloth(const std::string& respath) {
    if (respath == CurClothPath) return;
    GameObject* loaded = Engine::Get().Instantiate(respath);
    if (!loaded) {
        log::Error("cloth " + respath + " not found");
        return;
    }
    MeshRenderer* mr = loaded->GetComponentInChildren<MeshRenderer>(true);
    if (!mr) {
        log::Error("skin mesh none");
        Engine::Get().Destroy(loaded);
        return;
    }
    // Worn over the body, not instead of it: the outfit's parts sit on the
    // body group, so he keeps his colours, his bow and the body's motion.
    GameObject* dc = DefaultCloth.get();
    GameObject* part = mr->gameObject();
    GameObject* parent = dc ? dc : gameObject();
    // Moved out of the loaded template first, so that destroying the template's root further down
    // does not take the part with it.
    part->transform().SetParent(&parent->transform(), false);
    part->setLayer(parent->layer());
    part->transform().setLocalPosition({0, 0, 0});
    part->transform().setLocalRotation(QuatIdentity());
    part->transform().setLocalScale({1, 1, 1});
    // The old costume goes only after the new one has loaded, so a failed load leaves the unit
    // dressed as before.
    if (GameObject* old = CurCloth.get()) Engine::Get().Destroy(old);
    CurCloth = part;
    CurClothPath = respath;
    if (part != loaded) Engine::Get().Destroy(loaded);
    // Re-enabling rebinds the renderers; a unit put away stays hidden.
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
        gameObject()->SetActive(true);
    }
}

void Actor::UnCloth() {
    if (GameObject* c = CurCloth.get()) Engine::Get().Destroy(c);
    CurCloth.reset();
    CurClothPath.clear();
}

void HeroDummy::Start() {
    if (!actor) actor = GetComponent<Actor>();
}

// ActWalk::update switches fastMoveEff on outside fights, and that is the signal used here: while
// it shows, the double has the hero as master, otherwise none.
void HeroDummy::Update() {
    Actor* a = actor.get();
    if (!a) return;
    GameObject* fm = Main::inst ? Main::inst->fastMoveEff.get() : nullptr;
    if (fm && fm->activeInHierarchy())
        a->master = Actor::hero;
    else
        a->master.reset();
}

}  // namespace qv
