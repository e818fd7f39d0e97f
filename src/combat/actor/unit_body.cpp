/*
 * Keeps a unit's collider present as a kinematic body in the installed physics world and moves the
 * unit through that world. Pose flows from the transform to the body in LateUpdate; during a Move
 * it also flows back, as the world resolves the motion and the transform takes the resulting x and
 * z. Colliders share one world pointer and a serial that SetWorld raises, and a body handle counts
 * as live only while the serial stored with it matches.
 */
#include "combat/actor/unit_body.h"

#include <cmath>

#include "platform/physics/physics_world.h"

namespace qv {

namespace {
PhysicsWorld* g_world = nullptr;
// Starts at 1 while a collider's own serial starts at 0, so a fresh collider matches no world
// until MakeBody.
unsigned g_worldSerial = 1;
}  // namespace

void UnitCollider::SetWorld(PhysicsWorld* w) {
    g_world = w;
    ++g_worldSerial;
}
PhysicsWorld* UnitCollider::World() {
    return g_world;
}

ColliderShape UnitCollider::Shape() const {
    ColliderShape s;
    Vec3 sc = gameObject()->transform().lossyScale();
    s.type = shape == "circle"    ? ShapeType::Circle
             : shape == "capsule" ? ShapeType::Capsule
                                  : ShapeType::Box;
    s.center = center * sc;
    s.size = size * sc;
    // Takes the larger ground scale so the shape stays round: radius 0.5 under scale (2, 1, -3)
    // becomes 1.5.
    s.radius = radius * std::max(std::fabs(sc.x), std::fabs(sc.z));
    return s;
}

Vec3 UnitCollider::WorldSize() const {
    ColliderShape s = Shape();
    if (s.type == ShapeType::Box)
        return Vec3(std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z));
    return Vec3(2 * s.radius, std::fabs(s.size.y), 2 * s.radius);
}

Bounds UnitCollider::bounds() const {
    const Transform& tf = gameObject()->transform();
    Bounds b;
    b.center = tf.position() + tf.rotation() * Shape().center;
    b.size = WorldSize();
    return b;
}

void UnitCollider::SetTrigger(bool t) {
    isTrigger = t;
    if (g_world && body_.valid() && worldSerial_ == g_worldSerial) g_world->SetTrigger(body_, t);
}

void UnitCollider::MakeBody() {
    if (!g_world || (body_.valid() && worldSerial_ == g_worldSerial)) return;
    BodyDef d;
    d.shape = Shape();
    d.type = BodyType::Kinematic;
    d.position = gameObject()->transform().position();
    d.yaw = gameObject()->transform().eulerAngles().y;
    d.layer = gameObject()->layer();
    d.trigger = isTrigger;
    d.owner = Ref<GameObject>(gameObject()).key();
    body_ = g_world->CreateBody(d);
    worldSerial_ = g_worldSerial;
}

void UnitCollider::DropBody() {
    // A handle from an earlier world is only forgotten, because its id could name another body in
    // the current one.
    if (g_world && body_.valid() && worldSerial_ == g_worldSerial) g_world->DestroyBody(body_);
    body_ = {};
}

void UnitCollider::SyncBody() {
    if (!g_world || !body_.valid() || worldSerial_ != g_worldSerial) return;
    const Transform& tf = gameObject()->transform();
    g_world->SetPose(body_, tf.position(), tf.eulerAngles().y);
}

void UnitCollider::OnEnable() {
    MakeBody();
}
void UnitCollider::OnDisable() {
    DropBody();
}
void UnitCollider::OnDestroy() {
    DropBody();
}
void UnitCollider::LateUpdate() {
    if (body_.valid() && worldSerial_ != g_worldSerial) body_ = {};
    if (!body_.valid()) MakeBody();
    SyncBody();
}

uint8_t UnitController::Move(const Vec3& delta) {
    Transform& tf = gameObject()->transform();
    auto* col = gameObject()->GetComponent<UnitCollider>();
    PhysicsWorld* w = UnitCollider::World();
    if (col && w && col->body().valid() && w->Exists(col->body())) {
        // The object may have moved since the last LateUpdate, so the motion must start from its
        // present pose.
        col->SyncBody();
        uint8_t flags = w->MoveCharacter(col->body(), delta, skinWidth);
        if (auto p = w->Position(col->body())) {
            Vec3 np = tf.position();
            np.x = p->x;
            np.z = p->z;
            tf.setPosition(np);
        }
        return flags;
    }
    // With no live body nothing blocks the unit; y is left alone and a downward delta reports
    // ground contact.
    tf.setPosition(tf.position() + Vec3(delta.x, 0, delta.z));
    return delta.y < 0 ? uint8_t(kCollidedBelow) : uint8_t(kCollidedNone);
}

}  // namespace qv
