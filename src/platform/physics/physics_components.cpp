/*
 * Ties collider components to bodies in a physics world and keeps both in step once per frame. A
 * collider makes its body in the current PhysicsSystem, which then holds it by weak handle. Each
 * Step pushes changed transforms into the world, separates and simulates, pulls the moved bodies
 * back and then dispatches contacts, which Deliver hands to the components of the object
 * concerned. The collider's last pose and time stamp are shared by push and pull, so that a pulled
 * pose is not taken for a new move.
 */
#include "platform/physics/physics_components.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"

namespace qv {
namespace {

// The system made last; CreateBody finds its world through this.
PhysicsSystem* g_current = nullptr;

// Bodies carry a handle key instead of a pointer, so an object that is gone by the time a contact
// is delivered resolves to null.
uint64_t OwnerOf(const GameObject* go) {
    return Ref<GameObject>(go).key();
}
float YawOf(const Transform& t) {
    return t.eulerAngles().y;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, LayerMatrix matrix)
    : engine_(engine), world_(std::move(matrix)) {
    g_current = this;
    world_.SetListener([this](const ContactEvent& e) { Deliver(e); });
    hook_ = engine_.AddHook(FramePhase::Physics, [this] { Step(engine_.clock().deltaTime()); });
}

// Colliders can outlive the system. Clearing their links makes hasBody() false and keeps
// DestroyBody from reaching into a world that no longer exists.
PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveHook(hook_);
    for (auto& r : colliders_)
        if (Collider* c = r.get()) {
            c->body_ = {};
            c->system_ = nullptr;
        }
    // A newer system may have taken over as current; that one is left in place.
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    return g_current;
}

GameObject* PhysicsSystem::OwnerObject(uint64_t owner) {
    return Ref<GameObject>::FromKey(owner).get();
}

void PhysicsSystem::Add(Collider* c) {
    colliders_.push_back(c);
}

void PhysicsSystem::Step(float dt) {
    // Drop colliders that are gone or have no body, then push poses.
    std::erase_if(colliders_, [this](const Ref<Collider>& r) {
        Collider* c = r.get();
        return !c || !world_.Exists(c->body_);
    });
    // The sweep above left only live colliders with a body, so the handles are used unchecked
    // here.
    for (auto& r : colliders_) r->PushPose(world_);
    if (separation_.layers != 0) {
        moved_.clear();
        world_.Separate(separation_, dt, &moved_);
        if (!moved_.empty())
            for (auto& r : colliders_) {
                Collider* c = r.get();
                if (!c || c->bodyType == BodyType::Static) continue;
                // The binary search needs moved_ in ascending index order. With indices 2, 5 and
                // 9, body 6 lands on 9 and is rejected by the equality test.
                auto at = std::lower_bound(
                    moved_.begin(), moved_.end(), c->body_,
                    [](const BodyId& a, const BodyId& b) { return a.index < b.index; });
                if (at != moved_.end() && *at == c->body_) c->PullPose(world_);
            }
    }
    world_.Simulate(dt);
    // Only dynamic bodies are read back; static and kinematic ones take their pose from the
    // transform.
    for (auto& r : colliders_)
        if (Collider* c = r.get(); c && c->bodyType == BodyType::Dynamic) c->PullPose(world_);
    // Dispatched after the loops over colliders_, because a handler that creates a body appends to
    // that list.
    world_.DispatchEvents();
}

void PhysicsSystem::Deliver(const ContactEvent& e) {
    GameObject* self = OwnerObject(e.selfOwner);
    GameObject* other = OwnerObject(e.otherOwner);
    if (!self || !other || self->destroyed()) return;
    // Handlers may add or remove components: walk a copy of weak handles.
    std::vector<Ref<Component>> comps;
    for (auto& c : self->components()) comps.emplace_back(c.get());
    Ref<GameObject> otherRef(other);
    for (auto& r : comps) {
        Component* c = r.get();
        // An earlier handler may have removed or disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        // Looked up again for each component, since a handler may have destroyed the other object;
        // the rest then hear nothing.
        GameObject* o = otherRef.get();
        if (!o) return;
        switch (e.kind) {
            case ContactKind::TriggerEnter:
                c->OnTriggerEnter(*o);
                break;
            case ContactKind::TriggerExit:
                c->OnTriggerExit(*o);
                break;
            case ContactKind::CollisionEnter:
                c->OnCollisionEnter({o, e.point, e.normal});
                break;
            case ContactKind::CollisionExit:
                break;
        }
    }
}

// The enums pass through the visitor as ints and are range-checked afterwards: a shape of 7
// becomes Box, a body of -1 becomes Static.
void Collider::Fields(FieldVisitor& v) {
    int s = int(shape), t = int(bodyType);
    v.Field("shape", s);  // 0 box, 1 circle, 2 capsule
    v.Field("center", center);
    v.Field("size", size);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("isTrigger", isTrigger);
    v.Field("body", t);  // 0 static, 1 kinematic, 2 dynamic
    shape = (s >= 0 && s <= 2) ? ShapeType(s) : ShapeType::Box;
    bodyType = (t >= 0 && t <= 2) ? BodyType(t) : BodyType::Static;
}

bool Collider::hasBody() const {
    return system_ && system_->world().Exists(body_);
}

ColliderShape Collider::ScaledShape() const {
    // Absolute, so a mirrored object still gets positive sizes. For a capsule of radius 0.5 and
    // height 2, scale (2, 3, -4) gives radius 2 and size (4, 6, 4).
    Vec3 sc = glm::abs(gameObject()->transform().lossyScale());
    ColliderShape s;
    s.type = shape;
    s.center = center * sc;
    if (shape == ShapeType::Box) {
        s.size = size * sc;
    } else {
        s.radius = radius * std::max(sc.x, sc.z);
        s.size = Vec3(2 * s.radius, height * sc.y, 2 * s.radius);
    }
    return s;
}

// Does nothing when a body exists or no system is current. A refused body leaves the collider
// unregistered.
void Collider::CreateBody() {
    if (hasBody()) return;
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys) return;
    const Transform& t = gameObject()->transform();
    BodyDef d;
    d.shape = ScaledShape();
    d.type = bodyType;
    d.position = t.position();
    d.yaw = YawOf(t);
    d.layer = gameObject()->layer();
    d.trigger = isTrigger;
    d.owner = OwnerOf(gameObject());
    body_ = sys->world().CreateBody(d);  // logs its own error
    if (!body_.valid()) return;
    system_ = sys;
    // Recording the pose just given to the body keeps the first PushPose from sending it again.
    lastPos_ = d.position;
    lastYaw_ = d.yaw;
    lastLayer_ = d.layer;
    poseAt_ = Transform::Now();
    sys->Add(this);
}

// The entry in the system's collider list stays until the next Step sweeps it out.
void Collider::DestroyBody() {
    if (system_) system_->world().DestroyBody(body_);
    body_ = {};
    system_ = nullptr;
}

// Applies edited fields to the live body; pose and layer are left to PushPose.
void Collider::Refresh() {
    if (!hasBody()) return;
    PhysicsWorld& w = system_->world();
    w.SetShape(body_, ScaledShape());
    w.SetTrigger(body_, isTrigger);
    w.SetType(body_, bodyType);
}

void Collider::SetTrigger(bool on) {
    isTrigger = on;
    if (hasBody()) system_->world().SetTrigger(body_, on);
}

Bounds Collider::bounds() const {
    if (!hasBody()) return {};
    return system_->world().GetBounds(body_).value_or(Bounds{});
}

Vec3 Collider::scaledSize() const {
    if (!hasBody()) return Vec3(0);
    return system_->world().GetSize(body_).value_or(Vec3(0));
}

void Collider::PushPose(PhysicsWorld& w) {
    GameObject* go = gameObject();
    // Compared before the early return below, since a layer change does not count as a transform
    // move.
    if (go->layer() != lastLayer_) {
        lastLayer_ = go->layer();
        w.SetLayer(body_, lastLayer_);
    }
    // Most colliders (walls, props) never move: their pose is read again
    // only when their transform or one above it has changed.
    const Transform& t = go->transform();
    if (!t.MovedSince(poseAt_)) return;
    poseAt_ = Transform::Now();
    Vec3 p = t.position();
    // Units move far more often than they turn: the yaw is read again only
    // from a rotation that is not the very one it was last read from.
    const Quat rot = t.rotation();
    if (!yawKnown_ || !SameBits(rot, yawOf_)) {
        yawOf_ = rot;
        yawRead_ = EulerFromQuat(rot).y;
        yawKnown_ = true;
    }
    float yaw = yawRead_;
    // A change that leaves position and yaw as they were, such as one of scale alone, sends
    // nothing.
    if (p != lastPos_ || yaw != lastYaw_) {
        w.SetPose(body_, p, yaw);
        lastPos_ = p;
        lastYaw_ = yaw;
    }
}

void Collider::PullPose(PhysicsWorld& w) {
    auto p = w.Position(body_);
    if (!p) return;
    Transform& t = gameObject()->transform();
    // Only x and z come from the body and the transform keeps its own height: a body at x 3, z 4
    // puts an object at height 1.5 at (3, 1.5, 4).
    Vec3 now = t.position();
    now.x = p->x;
    now.z = p->z;
    t.setPosition(now);
    lastPos_ = now;
    poseAt_ = Transform::Now();  // the body is where the transform now is
}

CharacterController::CharacterController() {
    shape = ShapeType::Capsule;
    bodyType = BodyType::Kinematic;
    radius = 0.5f;
    height = 2.f;
    // Centred at half its height, the capsule spans 0 to 2, so the transform sits at the feet.
    center = Vec3(0, 1, 0);
}

// Shape, body type and trigger are not offered to the visitor, so the constructor's capsule and
// kinematic type stay.
void CharacterController::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("skinWidth", skinWidth);
}

uint8_t CharacterController::Move(const Vec3& delta) {
    lastFlags_ = kCollidedNone;
    if (!hasBody()) return lastFlags_;
    PhysicsWorld& w = system_->world();
    // Must come before the move: PullPose stamps the transform as up to date, so a turn made since
    // the last push would otherwise not reach the body, and a new x or z would be overwritten.
    PushPose(w);
    lastFlags_ = w.MoveCharacter(body_, delta, skinWidth);
    PullPose(w);
    return lastFlags_;
}

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<Collider>();
    r.Add<CharacterController>();
}

}  // namespace qv
