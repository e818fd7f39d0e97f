#pragma once
// The physics world on the ground plane (x, z): static, kinematic and dynamic
// bodies with one collider each, triggers, the layer matrix, contact events
// and the queries (ray, circle overlap, circle cast) the game runs.
//
// Events: contacts found during Step() are queued and dispatched to the
// listener after the step has finished, so a listener may create, move and
// destroy bodies and run queries. Trigger pairs are found by overlap after
// every step, whatever the body types (at least one side not static); a pair
// whose side is destroyed, disabled or no longer matching reports its exit on
// the next step. Solid collisions need one dynamic side.
// Fast small projectiles are not bodies: they move by their own step and call
// CircleCast each frame, which sweeps exactly and cannot pass a thin wall.
//
// Lifetime: the world owns its bodies; destroying it destroys them without
// events. BodyIds are weak and read as gone once their body is destroyed.
// Threading: main thread only; nothing here is thread-safe.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_types.h"

namespace qv {

class PhysicsWorld {
  public:
    explicit PhysicsWorld(LayerMatrix matrix);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const LayerMatrix& matrix() const;

    // Bodies. CreateBody logs an error and returns an invalid id for a bad
    // definition (unknown layer, size not positive or not finite).
    BodyId CreateBody(const BodyDef& def);
    // Destroys now; false when already gone. No exit events fire at once: the
    // next step reports the trigger exits of the body.
    bool DestroyBody(BodyId id);
    bool Exists(BodyId id) const;
    size_t BodyCount() const;

    // Setters return false (and change nothing) for a gone body or bad value.
    bool SetPosition(BodyId id, const Vec3& p);  // teleports
    bool SetPose(BodyId id, const Vec3& p, float yawDeg);
    bool SetVelocity(BodyId id, const Vec3& v);  // kinematic and dynamic (x, z)
    bool SetLayer(BodyId id, int layer);
    bool SetTrigger(BodyId id, bool trigger);
    bool SetEnabled(BodyId id, bool enabled);
    bool SetType(BodyId id, BodyType type);
    bool SetShape(BodyId id, const ColliderShape& shape);
    bool SetOwner(BodyId id, uint64_t owner);

    std::optional<Vec3> Position(BodyId id) const;
    std::optional<float> Yaw(BodyId id) const;
    std::optional<Vec3> Velocity(BodyId id) const;
    std::optional<int> Layer(BodyId id) const;
    std::optional<bool> IsTrigger(BodyId id) const;
    std::optional<bool> IsEnabled(BodyId id) const;
    std::optional<BodyType> Type(BodyId id) const;
    std::optional<uint64_t> Owner(BodyId id) const;
    // World bounds of the collider (its y from the shape's centre and height).
    std::optional<Bounds> GetBounds(BodyId id) const;
    // The collider's own size (box: size; circle and capsule: 2r, height, 2r).
    std::optional<Vec3> GetSize(BodyId id) const;

    // Advances by `dt` seconds of game time (split into steps of at most
    // 1/30 s), finds trigger pairs and dispatches the queued events. Nothing
    // happens for dt <= 0. Refused (error log) while events are dispatched.
    void Step(float dt) {
        Simulate(dt);
        DispatchEvents();
    }
    // The two halves of Step, for callers that sync bodies in between.
    void Simulate(float dt);
    void DispatchEvents();
    void SetListener(std::function<void(const ContactEvent&)> fn);

    // Queries. Directions need not be normalized (a zero one finds nothing).
    // Closest body hit by the ray; bodies containing the origin are not hit.
    std::optional<RayHit> Raycast(const Vec3& from, const Vec3& dir, float distance,
                                  const QueryFilter& f = {}) const;
    // Every body overlapping the circle.
    std::vector<OverlapHit> OverlapCircle(const Vec3& center, float radius,
                                          const QueryFilter& f = {}) const;
    // First body met by a circle swept from `from` along `dir` for
    // `distance`. A body already overlapping at the start is hit at fraction 0
    // unless the sweep moves away from it.
    std::optional<RayHit> CircleCast(const Vec3& from, const Vec3& dir, float distance,
                                     float radius, const QueryFilter& f = {}) const;
    // Every body met by the sweep, nearest first (for piercing projectiles).
    std::vector<RayHit> CircleCastAll(const Vec3& from, const Vec3& dir, float distance,
                                      float radius, const QueryFilter& f = {}) const;

    // Character controller: moves a body by `delta` and slides along what it
    // meets (solid bodies its layer touches). The y part is not simulated: a
    // downward part reports kCollidedBelow (the floor). Returns the flags;
    // the body is left at the reached point (Position()).
    uint8_t MoveCharacter(BodyId id, const Vec3& delta, float skin = 0.01f);

    // Pushes apart the overlapping bodies `rule` names: enabled, solid
    // (not triggers), kinematic or dynamic circles and capsules. Each pair
    // moves apart along the line between their centres by the overlap,
    // shared by the other's area (a firm body against one that is not stays
    // put), every pair judged from the poses before the step and each body's
    // total capped at `rule.speed * dt`; the moves slide along whatever else
    // the body's layer meets. Pairs are taken in a fixed order (by position,
    // then slot), so the same poses always give the same result. Appends the
    // moved bodies to `moved` in slot order. Refused while the world steps.
    void Separate(const SeparationRule& rule, float dt, std::vector<BodyId>* moved = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
