#pragma once
// ActAutoAtk: the fighting behaviour of every unit that is not steered (the
// monsters, pets, the summoned double, and the hero while the stick is
// released). A decision tick on game time picks a skill, looks for a target
// in range and casts, or chases a target (or, for followers, the follow
// point by the master) and decides again later.
// Lifetime: a component on the unit's object, enabled only while current.
// Threading: main thread only.
#include "combat/actor/action.h"
#include "platform/core/math.h"

namespace qv {

class ActorSkill;
class CharacterController;
class NavMeshAgent;

class ActAutoAtk : public AAction {
  public:
    QV_COMPONENT(ActAutoAtk)
    Ref<CharacterController> cc;
    Ref<NavMeshAgent> nma;
    // The skill being cast and the skill chosen; valid while the unit's
    // skill list holds them.
    ActorSkill* doing = nullptr;
    ActorSkill* willdo = nullptr;
    float AiTickTime = 0.1f;
    // Chase state: the chased unit, give-up and stop distances, speed and
    // the chased point (the unit itself or a follow point).
    Ref<Actor> runAfterTarget;
    float ra_maxd = 0, ra_mind = 0, ra_speed = 0;
    Ref<GameObject> ra_target;

    void enter(Actor& a) override;
    void leave() override;
    void update() override;

    // Starts chasing unit t (point target, or t itself when target is null).
    void setRunAfterTarget(float maxd, float mind, float runspeed, Actor* t,
                           GameObject* target = nullptr);
    // Ends the chase and clears the agent's path.
    void StopRunAfter();

    // Seconds from entering to the first decision.
    static constexpr float kFirstTick = 0.03f;

  private:
    void atkTime();
    void Schedule(float dt);
    void OnCmpt(int type);
    bool leaving_ = false;
};

}  // namespace qv
