#pragma once
// The physical body of a unit: a collider (box, circle or upright capsule on
// the ground plane), a character controller that moves the unit and slides
// along walls, and the data of a navigation agent. When a physics world is
// installed (UnitCollider::world, set by whoever owns the level's world) the
// collider keeps a body in it; without one the collider still reports its
// bounds and the controller moves the transform directly.
// Lifetime: components owned by their objects; the installed world must
// outlive the bodies (uninstall it with UnitCollider::SetWorld(nullptr)
// before destroying it: bodies are then forgotten, not destroyed).
// Threading: main thread only.
#include <string>

#include "platform/core/fields.h"
#include "platform/physics/physics_types.h"

namespace qv {

class PhysicsWorld;

class UnitCollider : public Component {
  public:
    QV_COMPONENT(UnitCollider)
    std::string shape = "box";  // "box", "circle" or "capsule"
    Vec3 center{0, 0.5f, 0};
    Vec3 size{1, 1, 1};  // box: full size; circle and capsule: size.y is the height
    float radius = 0.5f;
    bool isTrigger = false;

    void Fields(FieldVisitor& v) override {
        v.Field("shape", shape);
        v.Field("center", center);
        v.Field("size", size);
        v.Field("radius", radius);
        v.Field("isTrigger", isTrigger);
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The world units' bodies live in (nullptr: none).
    static void SetWorld(PhysicsWorld* w);
    static PhysicsWorld* World();

    ColliderShape Shape() const;
    // Full size in world units (scaled by the object's scale).
    Vec3 WorldSize() const;
    // World bounds centred on the collider.
    Bounds bounds() const;
    void SetTrigger(bool t);
    BodyId body() const { return body_; }
    // Moves the body to the object's place (after a teleport).
    void SyncBody();

  private:
    void MakeBody();
    void DropBody();
    BodyId body_;
    unsigned worldSerial_ = 0;
};

class UnitController : public Component {
  public:
    QV_COMPONENT(UnitController)
    float skinWidth = 0.01f;
    void Fields(FieldVisitor& v) override { v.Field("skinWidth", skinWidth); }
    // Moves by delta (world units), sliding along what blocks the unit.
    // Returns CollisionFlags.
    uint8_t Move(const Vec3& delta);
};

// What a navigation agent needs; the walking actions steer with it.
class UnitNavAgent : public Component {
  public:
    QV_COMPONENT(UnitNavAgent)
    float radius = 0.5f, height = 2, speed = 3.5f, acceleration = 8, angularSpeed = 120;
    bool obstacleAvoidance = true;
    void Fields(FieldVisitor& v) override {
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("speed", speed);
        v.Field("acceleration", acceleration);
        v.Field("angularSpeed", angularSpeed);
        v.Field("obstacleAvoidance", obstacleAvoidance);
    }
};

}  // namespace qv
