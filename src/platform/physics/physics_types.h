#pragma once
// Plain values of the physics world: body handles, collider shapes, query
// filters, hits and contact events. Positions are 3D world points of which
// only the ground plane (x, z) is simulated; y is carried through for bounds
// and for the points that queries report.
// Lifetime: plain values. Threading: plain values, no shared state.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/layer_matrix.h"

namespace qv {

// Weak handle of one body: slot index plus generation. Reads as gone once the
// body is destroyed (the world answers false / nothing for it).
struct BodyId {
    uint32_t index = 0, gen = 0;
    bool valid() const { return index != 0; }
    uint64_t key() const { return (uint64_t(index) << 32) | gen; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class BodyType { Static, Kinematic, Dynamic };
// A capsule stands upright, so on the ground it is a circle.
enum class ShapeType { Box, Circle, Capsule };

struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vec3 center{0};       // offset from the body's position, turned with the body
    Vec3 size{1};         // box: full size; circle and capsule: size.y is the height
    float radius = 0.5f;  // circle and capsule
};

struct BodyDef {
    ColliderShape shape;
    BodyType type = BodyType::Static;
    Vec3 position{0};
    float yaw = 0;  // degrees about y; 0 faces +z
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    // Opaque handle of whatever owns the body (the object layer sets it);
    // events and hits report it.
    uint64_t owner = 0;
    // Dynamic bodies only.
    float density = 1.f, friction = 0.f, linearDamping = 0.f;
    bool fixedRotation = true;
};

// World axis-aligned bounds.
struct Bounds {
    Vec3 center{0}, size{0};
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
};

// What a query looks at. Converts from a layer mask.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool includeTriggers = false;
    BodyId ignore{};  // e.g. the caster's own body
    QueryFilter() = default;
    QueryFilter(LayerMask m) : mask(m) {}
    QueryFilter(LayerMask m, bool triggers, BodyId ign = {})
        : mask(m), includeTriggers(triggers), ignore(ign) {}
};

struct RayHit {
    BodyId body;
    uint64_t owner = 0;
    int layer = 0;
    Vec3 point{0};       // y of the query's origin
    Vec3 normal{0};      // on the ground plane, pointing back toward the caster
    float fraction = 0;  // of the query distance, 0 to 1
    float distance = 0;
};

struct OverlapHit {
    BodyId body;
    uint64_t owner = 0;
    int layer = 0;
};

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// One event as seen by one side: `self` is the receiver. Every contact is
// reported to both sides. For collisions, `normal` points from the other body
// toward the receiver and `point` is the first manifold point; exits and
// triggers carry no point.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    BodyId self, other;
    uint64_t selfOwner = 0, otherOwner = 0;
    Vec3 point{0}, normal{0};
};

// Which bodies push apart where they overlap (PhysicsWorld::Separate).
// Units that move by setting their pose (walk-mesh agents) can end up inside
// each other; this is the gentle answer: only the overlap is undone, at most
// `speed` units a second, and never through what else the body's layer meets.
struct SeparationRule {
    LayerMask layers = 0;  // round, solid, moving bodies of these layers, pairs whose layers touch
    LayerMask firm = 0;    // of those, the layers that hold their ground against the rest
    float speed = 8.f;     // most a body is moved, units per second
};

// Result of a character move.
enum CollisionFlags : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

}  // namespace qv
