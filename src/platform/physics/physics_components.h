#pragma once
// Physics on game objects. PhysicsSystem owns the PhysicsWorld of an engine
// and runs it at the engine's physics phase: it copies each collider's
// transform (x, z and yaw) and layer to its body, steps the world on game
// time, writes dynamic bodies back to their transforms, then delivers the
// queued contacts as OnTriggerEnter / OnTriggerExit / OnCollisionEnter to the
// active components of both objects. Before the step it pushes apart the
// bodies its separation rule names (PhysicsWorld::Separate; none unless set)
// and moves their objects with them.
//
// Collider: one box, circle or upright capsule, sized by the object's scale
// when it becomes active (Refresh() applies later changes of its fields).
// It has a body while it is active and enabled; disabling or destroying it
// removes the body (the other side then sees its trigger exit).
// CharacterController: an upright capsule moved by Move(), which slides
// along walls and reports what it met; height (y) is left to the transform.
//
// Lifetime: one PhysicsSystem per Engine, made after it and destroyed before
// it (PhysicsSystem::Current() is the live one, or nullptr). Components are
// owned by their objects. Threading: main thread only.
#include <memory>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/physics/physics_world.h"

namespace qv {

class Engine;
class Collider;

class PhysicsSystem {
  public:
    PhysicsSystem(Engine& engine, LayerMatrix matrix);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Current();
    PhysicsWorld& world() { return world_; }

    // Runs one physics frame of `dt` game seconds (the engine hook calls it
    // with the frame's scaled time).
    void Step(float dt);

    // Which bodies push apart before each step (nothing by default).
    void SetSeparation(const SeparationRule& rule) { separation_ = rule; }
    const SeparationRule& separation() const { return separation_; }

    // The object that owns a body, or nullptr.
    static GameObject* OwnerObject(uint64_t owner);

  private:
    friend class Collider;
    void Add(Collider* c);
    void Deliver(const ContactEvent& e);

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Ref<Collider>> colliders_;
    SeparationRule separation_;
    std::vector<BodyId> moved_;
    int hook_ = 0;
};

class Collider : public Component {
  public:
    QV_COMPONENT(Collider)
    ShapeType shape = ShapeType::Box;
    Vec3 center{0};
    Vec3 size{1};
    float radius = 0.5f;
    float height = 2.f;  // circle and capsule
    bool isTrigger = false;
    BodyType bodyType = BodyType::Static;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override { CreateBody(); }
    void OnDisable() override { DestroyBody(); }
    void OnDestroy() override { DestroyBody(); }

    BodyId body() const { return body_; }
    bool hasBody() const;
    // Re-applies the shape fields, trigger flag and body type.
    void Refresh();
    void SetTrigger(bool on);
    // World bounds and the collider's own (scaled) size; zero without a body.
    Bounds bounds() const;
    Vec3 scaledSize() const;

  protected:
    friend class PhysicsSystem;
    void CreateBody();
    void DestroyBody();
    ColliderShape ScaledShape() const;
    void PushPose(PhysicsWorld& w);
    void PullPose(PhysicsWorld& w);

    BodyId body_;
    PhysicsSystem* system_ = nullptr;
    Vec3 lastPos_{0};
    float lastYaw_ = 0;
    // The world rotation last read for its yaw, and that yaw.
    Quat yawOf_ = QuatIdentity();
    float yawRead_ = 0;
    bool yawKnown_ = false;
    int lastLayer_ = 0;
    uint64_t poseAt_ = 0;  // Transform::Now() when the pose was last pushed
};

class CharacterController : public Collider {
  public:
    QV_COMPONENT(CharacterController)
    CharacterController();
    float skinWidth = 0.01f;

    void Fields(FieldVisitor& v) override;
    // Moves by `delta` (x, z), sliding along what the object's layer meets;
    // the transform follows. Returns CollisionFlags.
    uint8_t Move(const Vec3& delta);
    bool isGrounded() const { return (lastFlags_ & kCollidedBelow) != 0; }
    uint8_t collisionFlags() const { return lastFlags_; }

  private:
    uint8_t lastFlags_ = kCollidedNone;
};

void RegisterPhysicsComponents();

}  // namespace qv
