/*
 * Two loops work together here: a scheduled decision tick picks what to do, and the per-frame
 * update carries out the movement of a chase. They share the chase state, which the tick sets up
 * and either side can clear. A tick that casts schedules nothing, because the end of the cast
 * brings the next one; the other outcomes of a tick schedule it themselves while the action is
 * current. Leaving the action breaks the cast, the chase and the pending tick.
 */
#include "combat/actions/act_auto_atk.h"

#include <algorithm>
#include <cmath>

#include "combat/actions/act_random_walk.h"
#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

namespace {
constexpr int kTagTick = 7301;
constexpr float kFollowGiveUp = 10000.f;
constexpr float kFollowStop = 0.5f;

}  // namespace

void ActAutoAtk::enter(Actor& a) {
    a.PlayAni("idle");
    cc = a.GetComponent<CharacterController>();
    // The agent is taken only when there is no character controller. A unit with neither is moved
    // through its transform in update.
    nma.reset();
    if (!cc) {
        if (NavMeshAgent* n = a.GetComponent<NavMeshAgent>()) {
            nma = n;
            n->params.speed = a.mCurAttri.getv(AAttri::mspeed);
            n->setEnabled(true);
            n->ApplyParams();
        }
    }
    Schedule(kFirstTick);
}

void ActAutoAtk::leave() {
    // Breaking the cast can report its end through OnCmpt; the flag stops that from scheduling a
    // tick for an action on its way out.
    leaving_ = true;
    if (ActorSkill* d = doing) {
        // Cleared before Break, so code called from there already sees no cast under way.
        doing = nullptr;
        d->Break();
    }
    StopRunAfter();
    if (NavMeshAgent* n = nma.get()) n->setEnabled(false);
    CancelInvoke(kTagTick);
    leaving_ = false;
}

void ActAutoAtk::Schedule(float dt) {
    // Dropping the pending tick first keeps the decisions to one chain, however often a new time
    // is set.
    CancelInvoke(kTagTick);
    Invoke([this] { atkTime(); }, dt, kTagTick);
}

void ActAutoAtk::atkTime() {
    Actor* self = actor();
    if (!self || Actor::Gone(self) || !isCurrent()) return;
    if (!self->gameObject()->activeInHierarchy()) {
        // An inactive unit checks again in a second; returning without this would end its
        // decisions for good.
        Schedule(1.f);
        return;
    }
    Main* m = Main::inst;
    // Followers keep close to their master first.
    if (Actor* master = self->master.get(); master && !Actor::Gone(master)) {
        const float leash = m ? m->pet_f_maxd : 6.f;
        const bool chasingMaster = runAfterTarget.get() == master;
        // Squared distances spare the root: a leash of 6 is compared as 36.
        if (Actor::distSqrXZ(self, master) > leash * leash) {
            // The follow point is generated once, when the run to the master begins, and not again
            // on each tick of the same run. The two pets have a point each; other followers share
            // dummy_pos.
            if (!chasingMaster) {
                master->GenPetTargetPos();
                GameObject* point = master->pet1.get() == self   ? master->pet1_t_pos.get()
                                    : master->pet2.get() == self ? master->pet2_t_pos.get()
                                                                 : master->dummy_pos.get();
                setRunAfterTarget(kFollowGiveUp, kFollowStop, m ? m->pet_f_speed : 20.f, master,
                                  point);
            }
            Schedule(1.f);
            return;
        }
        // Back inside the leash but still running: the follower goes on to its point before it
        // fights. Otherwise it would stop at the very edge and soon be called back.
        if (chasingMaster) {
            Schedule(1.f);
            return;
        }
    }

    ActorSkillList* list = self->skills.get();
    willdo = list ? list->SelectSkill() : nullptr;
    if (!willdo) {
        Schedule(AiTickTime);
        return;
    }
    ActorSkill* skill = willdo;
    const float range = skill->AtkRange();
    const float interval = list->AtkInterval(*self);
    if (Actor* t = skill->SearchTarget(-1.f)) {
        StopRunAfter();
        // Set before Play, so that an end reported from inside Play clears it and is not
        // overwritten afterwards.
        doing = skill;
        Ref<ActAutoAtk> me(this);
        skill->Play(t, [me](int type) {
            if (ActAutoAtk* s = me.get()) s->OnCmpt(type);
        });
        return;
    }
    const float rad = self->mCurAttri.getv(AAttri::ra_d);
    // A chase radius no larger than the attack range has nothing to add to the search that just
    // failed, so the unit only waits for its attack interval.
    if (rad <= range) {
        Schedule(interval);
        return;
    }
    const float speed = self->mCurAttri.getv(AAttri::mspeed);
    if (Actor* forced = skill->ForceTarget()) {
        // A chase of the forced target that is already running is left alone, which saves asking
        // for a new path each second. A new one replaces any other chase and gets the wide give-up
        // distance instead of the search radius.
        if (runAfterTarget.get() != forced) {
            if (!GameLogic::CanAtk(self, forced)) {
                Schedule(interval);
                return;
            }
            setRunAfterTarget(kFollowGiveUp, range, speed, forced);
        }
    } else if (!runAfterTarget) {
        // An ordinary chase keeps its first target until it ends; only then is another one looked
        // for.
        if (Actor* t = skill->SearchTarget(rad)) setRunAfterTarget(rad, range, speed, t);
    }
    Schedule(1.f);
}

void ActAutoAtk::OnCmpt(int type) {
    // Cleared before the guards, because the cast is over even when the action is no longer
    // current.
    doing = nullptr;
    Actor* self = actor();
    if (leaving_ || !self || !isCurrent()) return;
    if (type == ActorSkillList::cmpt_donext_immediately) {
        Schedule(kFirstTick);
        return;
    }
    const Vec2 rwt = self->FireRandomWalkTime;
    // An upper bound of 0.1 or less turns the walk off. With (0, 2), a draw of 1.5 starts a walk
    // of 1.5 seconds, and no tick is set since another action takes over; a draw of 0.05 falls
    // through to the normal tick.
    if (rwt.y > 0.1f) {
        const float t = rnd::Range(rwt.x, rwt.y);
        if (t > 0.1f) {
            self->EnterAction<ActRandomWalk>()->Init(t);
            return;
        }
    }
    Schedule(AiTickTime);
    self->PlayAni("idle");
}

void ActAutoAtk::setRunAfterTarget(float maxd, float mind, float runspeed, Actor* t,
                                   GameObject* target) {
    runAfterTarget = t;
    ra_maxd = maxd;
    ra_mind = mind;
    ra_speed = runspeed;
    ra_target = target ? target : (t ? t->gameObject() : nullptr);
    Actor* self = actor();
    if (!t || !self) return;
    self->PlayAni("run");
    if (NavMeshAgent* n = nma.get()) {
        // An agent off the mesh gets no destination. It then has no path, and update ends the
        // chase.
        if (NavAgent* ag = n->agent(); ag && ag->isOnNavMesh()) {
            ag->params.speed = runspeed;
            ag->SetDestination(ra_target->transform().position());
        }
    }
}

void ActAutoAtk::StopRunAfter() {
    runAfterTarget.reset();
    ra_target.reset();
    if (NavMeshAgent* n = nma.get())
        if (NavAgent* ag = n->agent()) ag->ResetPath();
}

void ActAutoAtk::update() {
    // Both references must be empty to skip the work: if just one is lost, the code below still
    // has to clean up the other and the path.
    if (!runAfterTarget && !ra_target) return;
    Actor* self = actor();
    if (!self || Actor::Gone(self)) return;
    Actor* t = runAfterTarget.get();
    GameObject* point = ra_target.get();
    if (Actor::Gone(t) || !point) {
        StopRunAfter();
        return;
    }
    const Vec3 p = point->transform().position();
    if (Actor::distSqrXZ(self, p) > ra_maxd * ra_maxd + 0.1f) {
        StopRunAfter();
        return;
    }
    Vec3 v = p - self->transform().position();
    v.y = 0;
    const float len2 = glm::dot(v, v);
    // The small slack lets the unit stop slightly inside the wanted distance. For a follow point
    // with 0.5 the limit is 0.25 - 0.05 = 0.2, so it stops at about 0.45.
    const bool far = len2 > ra_mind * ra_mind - 0.05f;
    if (far && ra_speed > 0.000001f) {
        NavMeshAgent* n = nma.get();
        NavAgent* ag = n ? n->agent() : nullptr;
        if (!ag) {
            const float len = std::sqrt(len2);
            const float dt = Engine::Get().clock().deltaTime();
            // The step is capped at the remaining distance, so a long frame cannot carry the unit
            // past its point.
            const Vec3 step = v / len * std::min(len, ra_speed * dt);
            self->transform().setForward(v);
            if (CharacterController* c = cc.get())
                c->Move(step);
            else
                self->transform().setPosition(self->transform().position() + step);
            return;
        }
        if (ag->hasPath()) {
            Vec3 d = ag->destination() - p;
            // A new path is asked for only once the point has moved more than about 2.45 units
            // (the root of 6) from the old destination, not for every small move.
            if (d.x * d.x + d.z * d.z > 6.f) ag->SetDestination(p);
        }
        // A path still being asked for is given its chance; one that came back
        // missing, invalid or partial ends the chase.
        if (!ag->pathPending() && (!ag->hasPath() || ag->pathStatus() != PathStatus::Complete)) {
            StopRunAfter();
            self->PlayAni("idle");
        }
        return;
    }
    if (!far) {
        // Arrived within reach of the unit it ran after: it decides now
        // rather than idling out the rest of the chase's second (a unit
        // knocked back every second would otherwise never strike).
        const bool reached = point == t->gameObject();
        StopRunAfter();
        self->PlayAni("idle");
        // Arriving at a follow point does not hurry the decision; the tick already scheduled takes
        // care of it.
        if (reached && !doing) Schedule(kFirstTick);
    }
}

}  // namespace qv
