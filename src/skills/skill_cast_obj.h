#pragma once
// SkillCastObj: a projectile. It is not a physics body: each frame it moves
// by its own step and sweeps a circle of `radius` along the step against the
// layers its physics layer touches, so fast projectiles cannot pass thin
// walls. What it meets is handled like a physics contact: units are hit
// (then the projectile flies on, bounces to the next unit or ends, by the
// attacker's arrow attributes); walls, obstacles and shields end or reflect
// it. Trigger volumes are not met (areas react to units, not projectiles).
//
// Projectiles are pooled by template: Spawn takes a reset one from the pool
// (or builds one), Destroy() puts it back, reset whole (timers, routines,
// trails, touched and ignored units, bounce count, arc).
// Lifetime: the engine owns the objects; the pool keeps weak handles (an
// object destroyed with its scene simply drops out). A projectile keeps
// Ref<Skill> to its skill; once that is gone it flies on and hits nothing.
// Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "skills/skill_tables.h"

namespace qv {

class Actor;
class Skill;

class SkillCastObj : public Component {
  public:
    QV_COMPONENT(SkillCastObj)

    static constexpr float flyMaxDist = 30.f;

    float radius = 0.1f;  // template field: the swept circle
    Ref<Skill> atker;
    int reboundCount = 0;
    float movedist = 0, upSpeed = 0;
    bool useUpSpeed = false;
    float mCast = 0, mspeed = 0;
    std::vector<Ref<Actor>> ActorInCollider;
    SkillHitAffectSD::Ptr isAffectHit;
    Ref<Actor> IgnoreActor;

    void Fields(FieldVisitor& v) override { v.Field("radius", radius); }
    void Update() override;
    void OnDestroy() override;

    // Flies along its current heading at speed.
    void Init(Skill* atker, float speed);
    // Aimed at a point; with cast above 0.001 it flies an arc that lands on it.
    void Init(Skill* atker, const Vec3& target, float cast, float speed);
    // Ends the projectile: back to its pool (or destroyed when not pooled).
    void Destroy();
    bool alive() const { return live_; }
    // The speed it flies with now (monster projectiles scaled).
    float FlySpeed() const;

    // A projectile from the template at path, placed at the scene root,
    // inactive until Init. nullptr when the template cannot be loaded.
    static SkillCastObj* Spawn(const std::string& path);
    // Pool statistics and cleanup (tests, benchmarks, leaving a scene).
    static int PooledCount();
    static int LiveCount();
    static void ClearPool();

  private:
    void Reset();
    void Sweep(float step);
    // Returns false when the projectile ended or changed course.
    bool OnUnitContact(Actor* u, const Vec3& point);
    bool OnWallContact(const Vec3& point, const Vec3& normal);
    void HitUnit(Actor* u, const Vec3& point);
    void DropExits();
    int team_ = 0;
    bool live_ = false;
    std::string pool_;
    Ref<Actor> lastHit_;
};

}  // namespace qv
