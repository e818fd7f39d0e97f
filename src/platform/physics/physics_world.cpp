// Box2D 2.4.1 behind PhysicsWorld. The ground plane (x, z) is Box2D's (x, y);
// a yaw of t degrees (turning +z toward +x) is a Box2D angle of -t radians.
// User data of bodies and fixtures holds the slot key, never a pointer.
#include "platform/physics/physics_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace qv {
namespace {

// Longest time a single Box2D step covers while the count stays under kMaxSubsteps; Simulate
// divides longer frames by it.
constexpr float kMaxSubstep = 1.f / 30.f;
// Caps the work of one slow frame. Past the cap the steps get longer instead of more numerous, so
// the whole frame time is still simulated.
constexpr int kMaxSubsteps = 8;
// CheckShape raises thinner shapes to this, so a circle's radius ends up at 0.01 or more. Separate
// divides by squared radii and relies on them being above zero.
constexpr float kMinExtent = 0.02f;  // smallest box side or circle diameter

b2Vec2 G(const Vec3& v) {
    return b2Vec2(v.x, v.z);
}
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// The sign flips because Box2D turns counterclockwise from x toward y, which here is from +x
// toward +z. Example: yaw 90 gives -pi/2, which turns the forward direction (0, 1) into (1, 0),
// that is, +x.
float ToAngle(float yawDeg) {
    return -yawDeg * kDeg2Rad;
}
float ToYaw(float angle) {
    return -angle * kRad2Deg;
}
// The fallback after the switch covers a value outside the enum: such a body is made static and
// stays where it is put.
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

// Checks and normalizes a shape; an error text when it cannot be used.
std::string CheckShape(ColliderShape& s) {
    // Tested before the comparisons below, because a NaN fails each of them and would pass as a
    // good size.
    if (!Finite(s.center) || !Finite(s.size) || !std::isfinite(s.radius))
        return "collider shape is not finite";
    // Height does not reach Box2D; it is kept for GetBounds and GetSize. Zero is accepted here,
    // unlike the ground-plane sizes.
    if (s.size.y < 0) return "collider height is negative";
    if (s.type == ShapeType::Box) {
        // Rejecting comes before raising to the minimum, or a negative side would silently turn
        // into a valid thin box. A side of 0.005 is accepted and becomes 0.02.
        if (s.size.x <= 0 || s.size.z <= 0) return "box collider size must be positive";
        s.size.x = std::max(s.size.x, kMinExtent);
        s.size.z = std::max(s.size.z, kMinExtent);
    } else {
        if (s.radius <= 0) return "circle collider radius must be positive";
        s.radius = std::max(s.radius, kMinExtent * 0.5f);
    }
    return {};
}

}  // namespace

// Owns the Box2D world and a slot table that maps handles to its bodies. The struct is also the
// world's contact filter and listener: solid contacts are queued from the callbacks during a step,
// trigger pairs are worked out after it, and Dispatch hands both kinds to the listener once the
// world is unlocked again.
struct PhysicsWorld::Impl : b2ContactFilter, b2ContactListener {
    // One entry of the handle table. A null `body` marks a free slot whose `gen` is kept, so the
    // next body placed here gets a different generation and old handles stop matching. The other
    // fields mirror what was given to Box2D, so a fixture can be rebuilt from them and queries can
    // filter without asking Box2D.
    struct Slot {
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        uint32_t gen = 0;
        uint64_t owner = 0;
        int layer = 0;
        bool trigger = false, enabled = true;
        BodyType type = BodyType::Static;
        // As normalized by CheckShape, so sizes may be slightly larger than the caller asked for.
        ColliderShape shape;
        // Height of the body's position; Box2D has no third axis, so it lives here and is joined
        // to x and z when a position is read.
        float y = 0;
        float density = 1, friction = 0;
    };
    // Two overlapping bodies of which at least one is a trigger. Comparison ignores the owners, so
    // a pair stays the same pair when an owner changes.
    struct Pair {
        uint64_t a, b;            // body keys, a < b
        // Stored so that an exit can still name the owners after a body has been destroyed and its
        // slot emptied.
        uint64_t ownerA, ownerB;  // as last seen
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    LayerMatrix matrix;
    b2World world{b2Vec2(0, 0)};
    std::vector<Slot> slots{1};  // slot 0 unused: index 0 is "no body"
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    // The overlaps found by the last FindTriggerPairs; the next call compares against them, which
    // needs the same sort order on both sides.
    std::vector<Pair> triggerPairs;  // sorted
    std::vector<ContactEvent> queue;
    std::function<void(const ContactEvent&)> listener;
    // True while the listener runs. Simulate refuses to step and DispatchEvents does nothing
    // during that time, so event delivery is not nested.
    bool dispatching = false;

    explicit Impl(LayerMatrix m) : matrix(std::move(m)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }
    ~Impl() override {
        // The world's destructor frees bodies without callbacks.
        world.SetContactListener(nullptr);
    }

    // The index takes the high half and the generation the low half, matching BodyId::key().
    // Example: index 3, generation 2 gives 3 * 2^32 + 2 = 12884901890, and IdOf splits it back.
    static uint64_t Key(uint32_t index, uint32_t gen) { return (uint64_t(index) << 32) | gen; }
    static BodyId IdOf(uint64_t key) { return BodyId{uint32_t(key >> 32), uint32_t(key)}; }

    // Gate for handles coming from outside: index 0, an index past the table, a free slot or an
    // older generation all give nullptr. The pointer points into `slots`, so it must not be kept
    // across a CreateBody, which may grow the vector.
    Slot* Get(BodyId id) {
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return (s.body && s.gen == id.gen) ? &s : nullptr;
    }
    const Slot* Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }
    // A fixture carries its body's slot index (a pointer-sized field, 32 bits
    // in the browser: a 64-bit key would lose the index there). Box2D only
    // ever reports fixtures of live bodies, and a slot's body is destroyed
    // before the slot is reused, so the slot's current generation is the one.
    Slot* Of(const b2Fixture* f) {
        const uintptr_t index = const_cast<b2Fixture*>(f)->GetUserData().pointer;
        if (index == 0 || index >= slots.size()) return nullptr;
        return Get(BodyId{uint32_t(index), slots[index].gen});
    }
    const Slot* Of(const b2Fixture* f) const { return const_cast<Impl*>(this)->Of(f); }
    // Finds the index by pointer distance, so `s` must be an element of `slots` and not a copy.
    uint64_t KeyOf(const Slot& s) const { return Key(uint32_t(&s - slots.data()), s.gen); }

    // Builds the Box2D fixture from the slot's fields. The layer must already be checked with
    // matrix.Has(), since its bits are dereferenced here without a test. The local shapes may go
    // out of scope because Box2D clones the shape in CreateFixture.
    b2Fixture* MakeFixture(Slot& s) {
        b2FixtureDef fd;
        fd.isSensor = s.trigger;
        fd.density = s.density;
        fd.friction = s.friction;
        fd.filter.categoryBits = *matrix.CategoryBits(s.layer);
        fd.filter.maskBits = *matrix.MaskBits(s.layer);
        fd.userData.pointer = uintptr_t(&s - slots.data());
        b2PolygonShape box;
        b2CircleShape circle;
        if (s.shape.type == ShapeType::Box) {
            // The center is given in body space, so the box turns with the body; its own angle
            // stays 0.
            box.SetAsBox(s.shape.size.x * 0.5f, s.shape.size.z * 0.5f, G(s.shape.center), 0);
            fd.shape = &box;
        } else {
            circle.m_p = G(s.shape.center);
            circle.m_radius = s.shape.radius;
            fd.shape = &circle;
        }
        return s.body->CreateFixture(&fd);
    }
    // Replaces the fixture on the same body. Destroying the old one ends its touching contacts,
    // which queues collision exits, and the next step can begin them again. Trigger pairs are
    // keyed by body, so an overlap that persists is not reported again.
    void RebuildFixture(Slot& s) {
        s.body->DestroyFixture(s.fixture);
        s.fixture = MakeFixture(s);
        s.body->SetAwake(true);
    }

    // Solid contacts only; triggers are found by overlap after the step.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // With sensors turned away here no Box2D contact is made for them, so the callbacks below
        // deal with solid pairs. Other pairs go on to the category and mask bits set from the
        // layer matrix.
        if (a->IsSensor() || b->IsSensor()) return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }
    // Queues one event for each side. `nAB` points from a to b, so a receives it negated: the
    // normal a receiver sees points from the other body toward itself.
    void QueuePair(ContactKind kind, const Slot& a, const Slot& b, Vec3 point, Vec3 nAB) {
        BodyId ia = IdOf(KeyOf(a)), ib = IdOf(KeyOf(b));
        queue.push_back({kind, ia, ib, a.owner, b.owner, point, -nAB});
        queue.push_back({kind, ib, ia, b.owner, a.owner, point, nAB});
    }
    // Runs inside the step while the world is locked, so it records the contact and leaves the
    // listener for Dispatch. Owners are copied now; a later SetOwner does not change a queued
    // event.
    void BeginContact(b2Contact* c) override {
        const Slot* a = Of(c->GetFixtureA());
        const Slot* b = Of(c->GetFixtureB());
        if (!a || !b) return;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        Vec3 n(wm.normal.x, 0, wm.normal.y), p(0);
        // The manifold has no height, so the point takes that of body a. Without manifold points
        // it stays at zero.
        if (c->GetManifold()->pointCount > 0) p = Vec3(wm.points[0].x, a->y, wm.points[0].y);
        QueuePair(ContactKind::CollisionEnter, *a, *b, p, n);
    }
    // Box2D calls this when touching stops, and also when a touching body is destroyed, disabled
    // or given a new fixture. The slot must still hold its body at that moment or Of() finds
    // nothing and no exit is queued.
    void EndContact(b2Contact* c) override {
        // A fixture switched to a sensor while touching reaches this line on the refilter, and its
        // contact then ends without a CollisionExit.
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return;
        const Slot* a = Of(c->GetFixtureA());
        const Slot* b = Of(c->GetFixtureB());
        if (a && b) QueuePair(ContactKind::CollisionExit, *a, *b, Vec3(0), Vec3(0));
    }

    // The filter test shared by rays, overlaps and casts: enabled, layer in the mask, triggers on
    // request, and not the ignored body. An invalid `ignore` excludes nobody.
    bool Accept(const Slot& s, const QueryFilter& f) const {
        if (!s.enabled || !(f.mask & MaskOf(s.layer))) return false;
        if (s.trigger && !f.includeTriggers) return false;
        return !(f.ignore.valid() && KeyOf(s) == f.ignore.key());
    }

    // The fixtures whose broad-phase boxes meet one box, in the order the
    // tree query meets them, each with that box. A query inside it meets
    // exactly those of them whose boxes meet its own, in the same order (the
    // tree is walked depth first, and a box inside another prunes no more
    // than it), so several queries in one place can share one walk while no
    // body moves.
    struct Near {
        b2Fixture* fixture;
        // The enlarged box the broad-phase keeps, not the tight one; comparing against it
        // reproduces what a tree query would report.
        b2AABB fat;
        // The sweep's distance from `coreFrom` to the fixture, kept for the
        // next cast from the very same point (a blocked unit slides from
        // where it stands): it does not depend on the direction.
        bool coreKnown = false;
        b2Vec2 coreFrom;
        b2DistanceOutput core;
    };
    struct Nearby {
        b2AABB box;
        std::vector<Near> fixtures;
        // Full containment is required: a query reaching past the gathered box could meet fixtures
        // that are not in the list.
        bool Covers(const b2AABB& q) const {
            return box.lowerBound.x <= q.lowerBound.x && box.lowerBound.y <= q.lowerBound.y &&
                   q.upperBound.x <= box.upperBound.x && q.upperBound.y <= box.upperBound.y;
        }
    };
    // Refills `out` with one walk of the tree. Clearing the entries also drops their stored
    // distances, which hold for the poses at gathering time and must not be used after a body has
    // moved.
    void Gather(const b2AABB& box, Nearby& out) const {
        struct Cb {
            const b2BroadPhase* bp;
            Nearby* out;
            bool QueryCallback(int32 proxy) {
                auto* p = static_cast<b2FixtureProxy*>(bp->GetUserData(proxy));
                Near n;
                n.fixture = p->fixture;
                n.fat = bp->GetFatAABB(proxy);
                out->fixtures.push_back(n);
                return true;
            }
        } cb;
        cb.bp = &world.GetContactManager().m_broadPhase;
        cb.out = &out;
        out.box = box;
        out.fixtures.clear();
        cb.bp->Query(&cb, box);
    }
    // QueryBox's answer, from `near` when it covers the box (with each
    // fixture's entry there; none from the tree).
    template <class Fn>
    void QueryBoxNear(Nearby* near, b2Vec2 lo, b2Vec2 hi, Fn&& fn) const {
        b2AABB q;
        q.lowerBound = lo;
        q.upperBound = hi;
        // A missing or too small list falls back to the tree; `fn` then gets a null entry and
        // Sweep measures the distance afresh.
        if (!near || !near->Covers(q))
            return QueryBox(lo, hi, [&](b2Fixture* f) { fn(f, static_cast<Near*>(nullptr)); });
        for (Near& n : near->fixtures)
            if (b2TestOverlap(n.fat, q)) fn(n.fixture, &n);
    }

    Nearby moveNear;  // Slide's, kept for its storage
    // `flags` is added to, not reset, so a caller can pass in bits it has set already. Bodies are
    // read but not moved; the caller applies the returned position.
    b2Vec2 Slide(const PhysicsWorld& w, b2Vec2 pos, b2Vec2 move, float radius, float skin,
                 const QueryFilter& filter, uint8_t& flags);

    // `near` may be null; otherwise it is used where it covers the cast, and its entries gain
    // stored distances along the way.
    std::optional<RayHit> CastFirst(const PhysicsWorld& w, const Vec3& from, const Vec3& dir,
                                    float distance, float radius, const QueryFilter& f,
                                    Nearby* near) const;

    // Calls `fn` for each fixture whose enlarged broad-phase box meets the given one. That is a
    // coarse answer, so callers follow it with an exact shape test. Returning true from the
    // callback keeps the walk going.
    template <class Fn>
    void QueryBox(b2Vec2 lo, b2Vec2 hi, Fn&& fn) const {
        struct Cb : b2QueryCallback {
            Fn* fn;
            bool ReportFixture(b2Fixture* f) override {
                (*fn)(f);
                return true;
            }
        } cb;
        cb.fn = &fn;
        b2AABB box;
        box.lowerBound = lo;
        box.upperBound = hi;
        world.QueryAABB(&cb, box);
    }

    // Rebuilds the list of trigger overlaps from scratch and queues the differences from the
    // previous list. A destroyed, disabled or relayered body drops out of the new list and so
    // produces its exit at the next call. Because the key holds the generation, a new body in a
    // reused slot counts as a different partner.
    void FindTriggerPairs() {
        std::vector<Pair> now;
        for (Slot& t : slots) {
            if (!t.body || !t.trigger || !t.enabled) continue;
            b2AABB box;
            // Uses the shape's tight box at the current pose; the walk then compares it with the
            // enlarged boxes of the others.
            t.fixture->GetShape()->ComputeAABB(&box, t.body->GetTransform(), 0);
            QueryBox(box.lowerBound, box.upperBound, [&](b2Fixture* f) {
                if (f == t.fixture) return;
                const Slot* o = Of(f);
                if (!o || !o->enabled || !matrix.Collides(t.layer, o->layer)) return;
                // Two static bodies are skipped, so a static trigger does not report the scenery
                // it stands in.
                if (t.type == BodyType::Static && o->type == BodyType::Static) return;
                if (!b2TestOverlap(t.fixture->GetShape(), 0, f->GetShape(), 0,
                                   t.body->GetTransform(), o->body->GetTransform()))
                    return;
                // The smaller key goes first, so the same two bodies give the same Pair whichever
                // of them was the trigger being visited.
                uint64_t kt = KeyOf(t), ko = KeyOf(*o);
                if (kt < ko)
                    now.push_back({kt, ko, t.owner, o->owner});
                else
                    now.push_back({ko, kt, o->owner, t.owner});
            });
        }
        std::sort(now.begin(), now.end());
        // Two overlapping triggers find each other once from each side; sorting puts the copies
        // next to each other and one is dropped.
        now.erase(std::unique(now.begin(), now.end()), now.end());
        auto report = [&](ContactKind k, const Pair& p) {
            queue.push_back({k, IdOf(p.a), IdOf(p.b), p.ownerA, p.ownerB, Vec3(0), Vec3(0)});
            queue.push_back({k, IdOf(p.b), IdOf(p.a), p.ownerB, p.ownerA, Vec3(0), Vec3(0)});
        };
        size_t i = 0, j = 0;
        // Walks both sorted lists together. With old pairs P1, P3 and new pairs P2, P3: P1 is
        // smaller than P2 and exits, P2 is smaller than P3 and enters, and P3 is in both and
        // reports nothing.
        while (i < triggerPairs.size() || j < now.size()) {
            if (j == now.size() || (i < triggerPairs.size() && triggerPairs[i] < now[j]))
                report(ContactKind::TriggerExit, triggerPairs[i++]);
            else if (i == triggerPairs.size() || now[j] < triggerPairs[i])
                report(ContactKind::TriggerEnter, now[j++]);
            else
                ++i, ++j;
        }
        // Also refreshes the stored owners of pairs that persist, so their later exit names the
        // owners seen most recently.
        triggerPairs = std::move(now);
    }

    void Dispatch() {
        if (queue.empty()) return;
        // The batch is taken out first, because a listener may change bodies and so queue more
        // events. Those land in the emptied queue and wait for the next dispatch instead of
        // growing the list being iterated.
        auto events = std::move(queue);
        queue.clear();
        // Without a listener the batch is dropped, not saved for one set later.
        if (!listener) return;
        dispatching = true;
        for (const auto& e : events) listener(e);
        dispatching = false;
    }

    // One sweep against one fixture; false when it is not met.
    // Whether a circle of `radius` swept from `from` along the unit `dir`
    // for `distance` stays clear of the fixture by a margin: then Sweep
    // cannot meet it (it meets a shape only within the two radii and Box2D's
    // polygon skin, a few millimetres), and the distance tests are skipped.
    // Most fixtures a query reports are only near the sweep's box.
    static bool Clear(const b2Fixture* f, const b2Body* body, b2Vec2 from, b2Vec2 dir,
                      float distance, float radius) {
        constexpr float kMargin = 0.05f;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = body->GetTransform();
        if (shape->GetType() == b2Shape::e_circle) {
            const b2Vec2 c = b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p);
            // Closest point of the path to the circle's center. Example: a sweep from (0, 0) along
            // +x for 4 with radius 0.5, past a circle of radius 0.5 at (2, 2): `along` is 2, the
            // squared distance 4, and reach is 1.05, whose square is about 1.10, so it is clear.
            const float along = std::clamp(b2Dot(c - from, dir), 0.f, distance);
            const float reach = shape->m_radius + radius + kMargin;
            return b2DistanceSquared(c, from + along * dir) > reach * reach;
        }
        b2AABB box;
        shape->ComputeAABB(&box, xf, 0);  // includes the polygon's skin
        const b2Vec2 to = from + distance * dir, r(radius + kMargin, radius + kMargin);
        b2AABB path;
        // Box around the whole path, widened by radius and margin. On a diagonal it covers more
        // than the path does, which merely sends a few extra fixtures to the exact test.
        path.lowerBound = b2Min(from, to) - r;
        path.upperBound = b2Max(from, to) + r;
        return !b2TestOverlap(box, path);
    }

    static bool Sweep(const b2Fixture* f, const b2Body* body, b2Vec2 from, b2Vec2 dir,
                      float distance, float radius, RayHit& hit, Near* near = nullptr) {
        // Sweeps a circle from `from` along `dir` and fills fraction, normal and point when the
        // fixture is met. The point's y is left at 0, and body, owner, layer and distance are left
        // to the caller.
        if (Clear(f, body, from, dir, distance, radius)) return false;
        b2CircleShape c;
        c.m_radius = radius;
        b2Transform xfB(from, b2Rot(0));
        const b2Transform& xfA = body->GetTransform();
        b2DistanceInput di;
        di.proxyA.Set(f->GetShape(), 0);
        di.proxyB.Set(&c, 0);
        di.transformA = xfA;
        di.transformB = xfB;
        // Distance is measured between the bare shapes, for the moving circle its center, and the
        // radii are added in `reach`. That keeps the stored result independent of the cast's
        // radius as well as its direction.
        di.useRadii = false;
        b2DistanceOutput core;
        // Exact bit equality: even a tiny move of the start makes the stored distance stale, so no
        // tolerance is used.
        if (near && near->coreKnown && FloatBits(near->coreFrom.x) == FloatBits(from.x) &&
            FloatBits(near->coreFrom.y) == FloatBits(from.y)) {
            core = near->core;
        } else {
            b2SimplexCache cache;
            cache.count = 0;
            b2Distance(&core, &cache, &di);
            if (near) {
                near->coreKnown = true;
                near->coreFrom = from;
                near->core = core;
            }
        }
        float reach = f->GetShape()->m_radius + radius;
        if (core.distance < reach) {
            // Already overlapping: a hit at the start unless moving away.
            b2Vec2 n = core.pointB - core.pointA;
            // With the start inside the shape itself the two closest points coincide and give no
            // direction, so the normal is taken from the body's center outward. If that fails too,
            // the next line faces it against the motion.
            if (core.distance < b2_epsilon) n = from - body->GetWorldCenter();
            if (n.Normalize() < b2_epsilon) n = -dir;
            // Motion along or out of the surface is not a hit. Without this a unit that already
            // touches a wall would be stopped at fraction 0 by every cast and could neither slide
            // along it nor leave it.
            if (b2Dot(n, dir) > -1e-3f) return false;
            hit.fraction = 0;
            hit.normal = Vec3(n.x, 0, n.y);
            b2Vec2 p = from - radius * n;
            hit.point = Vec3(p.x, 0, p.y);
            return true;
        }
        // An overlap at the start was settled above, and a sweep of no length has nothing further
        // to meet.
        if (distance <= 0) return false;
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&c, 0);
        in.transformA = xfA;
        in.transformB = xfB;
        in.translationB = distance * dir;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) return false;
        b2Vec2 n = out.normal;
        if (b2Dot(n, dir) > 0) n = -n;  // facing back toward the caster
        // The fraction is of `distance` as passed in, which for Slide includes the skin.
        hit.fraction = std::clamp(out.lambda, 0.f, 1.f);
        hit.normal = Vec3(n.x, 0, n.y);
        hit.point = Vec3(out.point.x, 0, out.point.y);
        return true;
    }
};

PhysicsWorld::PhysicsWorld(LayerMatrix matrix) : impl_(std::make_unique<Impl>(std::move(matrix))) {}
PhysicsWorld::~PhysicsWorld() = default;

const LayerMatrix& PhysicsWorld::matrix() const {
    return impl_->matrix;
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    auto& I = *impl_;
    // Box2D does not allow bodies to be made while it steps. This and each rejected definition
    // below log an error and return the invalid handle, before a slot has been taken.
    if (I.world.IsLocked()) {
        log::Error("physics: body created during the step");
        return {};
    }
    ColliderShape shape = def.shape;
    std::string err = CheckShape(shape);
    // MakeFixture dereferences the layer's bits, so an unknown layer has to stop here.
    if (err.empty() && !I.matrix.Has(def.layer))
        err = "unknown physics layer " + std::to_string(def.layer);
    if (err.empty() && (!Finite(def.position) || !std::isfinite(def.yaw)))
        err = "body position is not finite";
    if (!err.empty()) {
        log::Error("physics: " + err);
        return {};
    }
    uint32_t index;
    // Freed slots are reused last in, first out; the table grows when none is free.
    if (!I.freeSlots.empty()) {
        index = I.freeSlots.back();
        I.freeSlots.pop_back();
    } else {
        index = uint32_t(I.slots.size());
        I.slots.emplace_back();
    }
    // The reference is taken after the table may have grown, since emplace_back can move the
    // slots.
    Impl::Slot& s = I.slots[index];
    // Each use of a slot raises its generation, so handles to its former body fail in Get(). On
    // wrapping around, 0 is skipped and counting resumes at 1.
    s.gen = s.gen + 1 ? s.gen + 1 : 1;
    s.owner = def.owner;
    s.layer = def.layer;
    s.trigger = def.trigger;
    s.enabled = def.enabled;
    s.type = def.type;
    s.shape = shape;
    s.y = def.position.y;
    // A zero or negative density becomes 1, which keeps a dynamic body's mass positive.
    s.density = def.density > 0 ? def.density : 1.f;
    s.friction = std::max(0.f, def.friction);
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position = G(def.position);
    bd.angle = ToAngle(def.yaw);
    bd.fixedRotation = def.fixedRotation;
    bd.linearDamping = std::max(0.f, def.linearDamping);
    bd.enabled = def.enabled;
    bd.userData.pointer = uintptr_t(index);
    s.body = I.world.CreateBody(&bd);
    s.fixture = I.MakeFixture(s);
    ++I.live;
    return BodyId{index, s.gen};
}

bool PhysicsWorld::DestroyBody(BodyId id) {
    auto& I = *impl_;
    auto* s = I.Get(id);
    if (!s) return false;
    if (I.world.IsLocked()) {
        log::Error("physics: body destroyed during the step");
        return false;
    }
    // The slot must stay filled during this call: EndContact looks both bodies up to queue the
    // exits. Trigger exits come later, from the next FindTriggerPairs.
    I.world.DestroyBody(s->body);  // ends its contacts (queued exits) first
    s->body = nullptr;
    s->fixture = nullptr;
    I.freeSlots.push_back(id.index);
    --I.live;
    return true;
}

bool PhysicsWorld::Exists(BodyId id) const {
    return impl_->Get(id) != nullptr;
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->live;
}

// Keeps the current yaw by converting the angle back; a stale handle or bad position returns
// false.
bool PhysicsWorld::SetPosition(BodyId id, const Vec3& p) {
    auto* s = impl_->Get(id);
    return s && SetPose(id, p, ToYaw(s->body->GetAngle()));
}

// Places the body directly, with no sweep, so it can land inside others. A bad value or a locked
// world leaves the old pose untouched.
bool PhysicsWorld::SetPose(BodyId id, const Vec3& p, float yawDeg) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(p) || !std::isfinite(yawDeg) || impl_->world.IsLocked()) return false;
    s->y = p.y;
    s->body->SetTransform(G(p), ToAngle(yawDeg));
    s->body->SetAwake(true);
    return true;
}

// Velocity acts on the ground plane, so v.y must be finite but is otherwise ignored. A zero
// velocity does not wake a sleeping body.
bool PhysicsWorld::SetVelocity(BodyId id, const Vec3& v) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(v) || s->type == BodyType::Static) return false;
    s->body->SetLinearVelocity(G(v));
    if (v.x != 0 || v.z != 0) s->body->SetAwake(true);
    return true;
}

// The slot's layer serves queries and trigger pairs, the Box2D filter serves solid contacts; both
// have to change together. SetFilterData makes Box2D reconsider existing contacts at the next
// step.
bool PhysicsWorld::SetLayer(BodyId id, int l) {
    auto* s = impl_->Get(id);
    if (!s) return false;
    if (!impl_->matrix.Has(l)) {
        log::Error("physics: unknown physics layer " + std::to_string(l));
        return false;
    }
    if (s->layer == l) return true;
    s->layer = l;
    b2Filter f;
    f.categoryBits = *impl_->matrix.CategoryBits(l);
    f.maskBits = *impl_->matrix.MaskBits(l);
    s->fixture->SetFilterData(f);
    return true;
}

// Switches between the two contact paths: solid contacts through Box2D, triggers through
// FindTriggerPairs. An overlap that is already there is reported as TriggerEnter after the next
// simulated step.
bool PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    auto* s = impl_->Get(id);
    if (!s) return false;
    if (s->trigger != trigger) {
        s->trigger = trigger;
        s->fixture->SetSensor(trigger);
        s->fixture->Refilter();  // re-asks the filter, which skips sensors
    }
    return true;
}

// Disabling takes the fixture out of the broad-phase and ends its contacts, which queues collision
// exits at once; trigger exits follow after the next step. The handle stays valid throughout.
bool PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    auto* s = impl_->Get(id);
    if (!s || impl_->world.IsLocked()) return false;
    s->enabled = enabled;
    s->body->SetEnabled(enabled);
    return true;
}

// Box2D drops the body's contacts and recomputes its mass here. The slot's copy decides whether
// SetVelocity, the trigger search and Separate treat the body as static.
bool PhysicsWorld::SetType(BodyId id, BodyType type) {
    auto* s = impl_->Get(id);
    if (!s || impl_->world.IsLocked()) return false;
    s->type = type;
    s->body->SetType(ToB2(type));
    return true;
}

// Checks a copy first, so a rejected shape leaves the old shape and fixture in place.
bool PhysicsWorld::SetShape(BodyId id, const ColliderShape& shape) {
    auto* s = impl_->Get(id);
    if (!s || impl_->world.IsLocked()) return false;
    ColliderShape sh = shape;
    if (auto err = CheckShape(sh); !err.empty()) {
        log::Error("physics: " + err);
        return false;
    }
    s->shape = sh;
    impl_->RebuildFixture(*s);
    return true;
}

// Affects later events and hits. Events already in the queue carry the owner they were made with.
bool PhysicsWorld::SetOwner(BodyId id, uint64_t owner) {
    auto* s = impl_->Get(id);
    if (!s) return false;
    s->owner = owner;
    return true;
}

std::optional<Vec3> PhysicsWorld::Position(BodyId id) const {
    auto* s = impl_->Get(id);
    if (!s) return std::nullopt;
    b2Vec2 p = s->body->GetPosition();
    return Vec3(p.x, s->y, p.y);
}
std::optional<float> PhysicsWorld::Yaw(BodyId id) const {
    auto* s = impl_->Get(id);
    if (!s) return std::nullopt;
    return ToYaw(s->body->GetAngle());
}
std::optional<Vec3> PhysicsWorld::Velocity(BodyId id) const {
    auto* s = impl_->Get(id);
    if (!s) return std::nullopt;
    b2Vec2 v = s->body->GetLinearVelocity();
    return Vec3(v.x, 0, v.y);
}
std::optional<int> PhysicsWorld::Layer(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? std::optional<int>(s->layer) : std::nullopt;
}
std::optional<bool> PhysicsWorld::IsTrigger(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? std::optional<bool>(s->trigger) : std::nullopt;
}
std::optional<bool> PhysicsWorld::IsEnabled(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? std::optional<bool>(s->enabled) : std::nullopt;
}
std::optional<BodyType> PhysicsWorld::Type(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? std::optional<BodyType>(s->type) : std::nullopt;
}
std::optional<uint64_t> PhysicsWorld::Owner(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? std::optional<uint64_t>(s->owner) : std::nullopt;
}

// World box of the turned shape. Half sizes are projected with the absolute sine and cosine: a box
// of x 2 and z 1 at yaw 90 has co 0 and si 1, so ex is 0.5, ez is 1 and the bounds measure 1 by 2.
// Circles need no turning. Height comes from the slot.
std::optional<Bounds> PhysicsWorld::GetBounds(BodyId id) const {
    auto* s = impl_->Get(id);
    if (!s) return std::nullopt;
    const b2Transform& xf = s->body->GetTransform();
    b2Vec2 c = b2Mul(xf, G(s->shape.center));
    float ex, ez;
    if (s->shape.type == ShapeType::Box) {
        float hx = s->shape.size.x * 0.5f, hz = s->shape.size.z * 0.5f;
        float co = std::abs(xf.q.c), si = std::abs(xf.q.s);
        ex = co * hx + si * hz;
        ez = si * hx + co * hz;
    } else {
        ex = ez = s->shape.radius;
    }
    return Bounds{Vec3(c.x, s->y + s->shape.center.y, c.y), Vec3(2 * ex, s->shape.size.y, 2 * ez)};
}

// The collider's own size, unaffected by yaw; a circle reports its diameter for both x and z.
std::optional<Vec3> PhysicsWorld::GetSize(BodyId id) const {
    auto* s = impl_->Get(id);
    if (!s) return std::nullopt;
    if (s->shape.type == ShapeType::Box) return s->shape.size;
    return Vec3(2 * s->shape.radius, s->shape.size.y, 2 * s->shape.radius);
}

// Advances the world and queues events without delivering them; DispatchEvents does that. Solid
// contacts are collected from all the substeps, while triggers are compared once at the end, so an
// overlap that starts and ends within one call goes unnoticed.
void PhysicsWorld::Simulate(float dt) {
    auto& I = *impl_;
    if (I.dispatching) {
        log::Error("physics: Step called from a contact callback");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Example: dt 0.05 over 1/30 is 1.5, so 2 steps of 0.025. A dt of 1 would need about 30, is
    // held to 8, and each step becomes 0.125.
    int n = std::clamp(int(std::ceil(dt / kMaxSubstep)), 1, kMaxSubsteps);
    float h = dt / float(n);
    // 8 velocity and 3 position iterations per step.
    for (int i = 0; i < n; ++i) I.world.Step(h, 8, 3);
    I.FindTriggerPairs();
}

// A call from inside the listener does nothing; events queued there wait for the next call from
// outside.
void PhysicsWorld::DispatchEvents() {
    if (!impl_->dispatching) impl_->Dispatch();
}

void PhysicsWorld::SetListener(std::function<void(const ContactEvent&)> fn) {
    impl_->listener = std::move(fn);
}

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& from, const Vec3& dir, float distance,
                                            const QueryFilter& f) const {
    b2Vec2 d = G(dir);
    // A ray needs a positive length; unusable input gives no hit and no error.
    if (!Finite(from) || !Finite(d) || !std::isfinite(distance) || distance <= 0) return {};
    if (d.Normalize() < b2_epsilon) return {};
    struct Cb : b2RayCastCallback {
        const Impl* I;
        const QueryFilter* f;
        std::optional<RayHit> best;
        float ReportFixture(b2Fixture* fx, const b2Vec2& p, const b2Vec2& n, float frac) override {
            const Impl::Slot* s = I->Of(fx);
            // Returning -1 tells Box2D to act as if this fixture were not there, so a filtered
            // body does not block the ray.
            if (!s || !I->Accept(*s, *f)) return -1;
            best =
                RayHit{BodyId{}, s->owner, s->layer, Vec3(p.x, 0, p.y), Vec3(n.x, 0, n.y), frac, 0};
            best->body = Impl::IdOf(I->KeyOf(*s));
            // Returning the fraction shortens the ray to this hit. Later reports can therefore not
            // lie farther away, and the last one accepted is the nearest.
            return frac;
        }
    } cb;
    cb.I = impl_.get();
    cb.f = &f;
    b2Vec2 a = G(from);
    impl_->world.RayCast(&cb, a, a + distance * d);
    if (cb.best) {
        // The ray runs on the ground plane, so the height is that of the origin. Distance follows
        // from the fraction: 0.25 of a ray of 10 is 2.5.
        cb.best->point.y = from.y;
        cb.best->distance = cb.best->fraction * distance;
    }
    return cb.best;
}

std::vector<OverlapHit> PhysicsWorld::OverlapCircle(const Vec3& center, float radius,
                                                    const QueryFilter& f) const {
    std::vector<OverlapHit> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return out;
    const auto& I = *impl_;
    b2CircleShape c;
    // A radius of 0 asks about a point; it is raised to Box2D's small slop so the test circle has
    // some size.
    c.m_radius = std::max(radius, b2_linearSlop);
    b2Transform xf(G(center), b2Rot(0));
    b2Vec2 r(c.m_radius, c.m_radius);
    I.QueryBox(G(center) - r, G(center) + r, [&](b2Fixture* fx) {
        const Impl::Slot* s = I.Of(fx);
        if (!s || !I.Accept(*s, f)) return;
        // The tree reports by enlarged boxes, so the exact shapes are tested before a body is
        // listed. The results keep the tree's order, which is not by distance.
        if (b2TestOverlap(fx->GetShape(), 0, &c, 0, s->body->GetTransform(), xf))
            out.push_back({Impl::IdOf(I.KeyOf(*s)), s->owner, s->layer});
    });
    return out;
}

// Each accepted body met by the moving circle, nearest first. The fraction measures how far the
// circle's center travelled, whereas the point lies on the surface that was touched.
std::vector<RayHit> PhysicsWorld::CircleCastAll(const Vec3& from, const Vec3& dir, float distance,
                                                float radius, const QueryFilter& f) const {
    std::vector<RayHit> out;
    b2Vec2 d = G(dir);
    if (!Finite(from) || !Finite(d) || !std::isfinite(distance) || !std::isfinite(radius) ||
        distance < 0 || radius < 0)
        return out;
    if (d.Normalize() < b2_epsilon) {
        d = b2Vec2(0, 0);
        distance = 0;
    }
    radius = std::max(radius, b2_linearSlop);
    const auto& I = *impl_;
    b2Vec2 a = G(from), b = a + distance * d, r(radius, radius);
    // The box spans the start and end circles, so it encloses the whole sweep.
    I.QueryBox(b2Min(a, b) - r, b2Max(a, b) + r, [&](b2Fixture* fx) {
        const Impl::Slot* s = I.Of(fx);
        if (!s || !I.Accept(*s, f)) return;
        RayHit h;
        if (!Impl::Sweep(fx, s->body, a, d, distance, radius, h)) return;
        h.body = Impl::IdOf(I.KeyOf(*s));
        h.owner = s->owner;
        h.layer = s->layer;
        h.point.y = from.y;
        h.distance = h.fraction * distance;
        out.push_back(h);
    });
    std::sort(out.begin(), out.end(),
              [](const RayHit& x, const RayHit& y) { return x.fraction < y.fraction; });
    return out;
}

// Without a shared list each cast walks the tree itself; Slide passes its own list instead.
std::optional<RayHit> PhysicsWorld::CircleCast(const Vec3& from, const Vec3& dir, float distance,
                                               float radius, const QueryFilter& f) const {
    return impl_->CastFirst(*this, from, dir, distance, radius, f, nullptr);
}

std::optional<RayHit> PhysicsWorld::Impl::CastFirst(const PhysicsWorld& w, const Vec3& from,
                                                    const Vec3& dir, float distance, float radius,
                                                    const QueryFilter& f, Nearby* near) const {
    // The first hit of CircleCastAll's order without building and sorting
    // the list: up to 16 hits that sort is a stable insertion sort, so the
    // first hit of least fraction in the order the query met them comes
    // first. With more hits the list is sorted as CircleCastAll does, so the
    // answer is always the same.
    constexpr int kFew = 16;
    b2Vec2 d = G(dir);
    if (!Finite(from) || !Finite(d) || !std::isfinite(distance) || !std::isfinite(radius) ||
        distance < 0 || radius < 0)
        return std::nullopt;
    if (d.Normalize() < b2_epsilon) {
        d = b2Vec2(0, 0);
        distance = 0;
    }
    const float r0 = std::max(radius, b2_linearSlop);
    const Impl& I = *this;
    b2Vec2 a = G(from), b = a + distance * d, r(r0, r0);
    std::optional<RayHit> best;
    int hits = 0;
    I.QueryBoxNear(near, b2Min(a, b) - r, b2Max(a, b) + r, [&](b2Fixture* fx, Near* n) {
        const Impl::Slot* s = I.Of(fx);
        if (!s || !I.Accept(*s, f)) return;
        RayHit h;
        if (!Impl::Sweep(fx, s->body, a, d, distance, r0, h, n)) return;
        ++hits;
        // Strictly less: on equal fractions the hit met first stays, which the agreement with the
        // sorted list depends on.
        if (best && !(h.fraction < best->fraction)) return;
        h.body = Impl::IdOf(I.KeyOf(*s));
        h.owner = s->owner;
        h.layer = s->layer;
        h.point.y = from.y;
        h.distance = h.fraction * distance;
        best = h;
    });
    if (hits > kFew) {
        auto all = w.CircleCastAll(from, dir, distance, radius, f);
        // The repeated query meets the same fixtures, so the list holds more than 16 hits and
        // front() exists.
        return all.front();
    }
    return best;
}

// Moves a circle of `radius` from `pos` by `move`, sliding along what the
// filter meets; where it stops. Every cast of the move stays within its
// length and the skin of the start (each slide is at most what is left), so
// one walk of the tree serves them all; a cast that reaches out of it walks
// the tree itself.
b2Vec2 PhysicsWorld::Impl::Slide(const PhysicsWorld& w, b2Vec2 pos, b2Vec2 move, float radius,
                                 float skin, const QueryFilter& filter, uint8_t& flags) {
    Nearby& near = moveNear;
    near.fixtures.clear();
    bool gathered = false;
    // Each round travels up to one surface and turns what is left along it, so a corner takes more
    // than one. After four rounds any remaining motion is dropped.
    for (int iter = 0; iter < 4; ++iter) {
        float len = move.Length();
        if (len < 1e-6f) break;
        if (!gathered) {
            // Covers the farthest point any cast of this move can touch, plus a little slack, so
            // Covers() accepts the casts that follow.
            const float reach = len + skin + std::max(radius, b2_linearSlop) + 0.05f;
            b2AABB box;
            box.lowerBound = pos - b2Vec2(reach, reach);
            box.upperBound = pos + b2Vec2(reach, reach);
            Gather(box, near);
            gathered = true;
        }
        b2Vec2 dir = (1.f / len) * move;
        // Looks ahead by the skin too, so a surface just beyond the end of the move is noticed and
        // the gap to it is kept.
        auto hit = CastFirst(w, Vec3(pos.x, 0, pos.y), Vec3(dir.x, 0, dir.y), len + skin, radius,
                             filter, &near);
        if (!hit) {
            pos += move;
            break;
        }
        flags |= kCollidedSides;
        // Stops one skin short of the surface: with a move of 1, skin 0.01 and a hit at 0.51 the
        // circle travels 0.5. A surface already within the skin gives 0 instead of a step
        // backward.
        float travel = std::clamp(hit->distance - skin, 0.f, len);
        pos += travel * dir;
        b2Vec2 rest = (len - travel) * dir;
        b2Vec2 n(hit->normal.x, hit->normal.z);
        float into = b2Dot(rest, n);
        // Example: 0.5 left along (0.6, 0.8) is (0.3, 0.4); against a normal of (0, -1) `into` is
        // -0.4, and removing it leaves (0.3, 0). Motion that already leads away is kept whole.
        if (into < 0) rest -= into * n;  // keep the part along the surface
        move = rest;
    }
    return pos;
}

// Moves the body's shape by x and z with sliding and returns what it met. The height is not moved,
// and kCollidedBelow reflects a downward delta.y, not a test against ground. A stale handle, a
// non-finite delta or a locked world returns kCollidedNone.
uint8_t PhysicsWorld::MoveCharacter(BodyId id, const Vec3& delta, float skin) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(delta) || impl_->world.IsLocked()) return kCollidedNone;
    uint8_t flags = delta.y < 0 ? kCollidedBelow : kCollidedNone;
    if (!s->enabled) return flags;
    skin = std::clamp(std::isfinite(skin) ? skin : 0.01f, 0.f, 0.1f);
    // The slide works with circles, so a box moves as one with half its longer side as radius: x 1
    // and z 3 gives 1.5, wider than the box is in x.
    float radius = s->shape.type == ShapeType::Box
                       ? 0.5f * std::max(s->shape.size.x, s->shape.size.z)
                       : s->shape.radius;
    const b2Transform& xf = s->body->GetTransform();
    // The slide follows the shape's center, which may lie off the body's position. The turned
    // offset is added before and taken away after.
    b2Vec2 offset = b2Mul(xf.q, G(s->shape.center));
    // Meets what the layer collides with, leaving out triggers and the body itself, which would
    // otherwise be overlapped at the start.
    QueryFilter filter(impl_->matrix.MaskFor(s->layer), false, id);
    b2Vec2 pos = impl_->Slide(*this, xf.p + offset, G(delta), radius, skin, filter, flags);
    s->body->SetTransform(pos - offset, s->body->GetAngle());
    s->body->SetAwake(true);
    return flags;
}

// First sums a push for each overlapping unit from the positions at entry, then applies them all,
// so the outcome of one pair does not alter the overlap measured for the next. Handles of bodies
// that moved are appended to `moved`, which may be null and is not cleared here.
void PhysicsWorld::Separate(const SeparationRule& rule, float dt, std::vector<BodyId>* moved) {
    auto& I = *impl_;
    if (rule.layers == 0 || !(dt > 0) || !std::isfinite(dt) || I.world.IsLocked()) return;
    // Working copy of one body: `at` is the world center of its shape, which may differ from the
    // body's position, and `push` collects the shares from each pair.
    struct Unit {
        uint32_t slot;
        b2Vec2 at, push{0, 0};
        float r, weight;
        bool firm;
    };
    std::vector<Unit> units;
    for (uint32_t i = 1; i < I.slots.size(); ++i) {
        const Impl::Slot& s = I.slots[i];
        if (!s.body || !s.enabled || s.trigger || s.type == BodyType::Static ||
            s.shape.type == ShapeType::Box || !(rule.layers & MaskOf(s.layer)))
            continue;
        const b2Transform& xf = s.body->GetTransform();
        const float r = s.shape.radius;
        units.push_back({i,
                         xf.p + b2Mul(xf.q, G(s.shape.center)),
                         {0, 0},
                         r,
                         r * r,
                         (rule.firm & MaskOf(s.layer)) != 0});
    }
    if (units.size() < 2) return;
    // Sweep along x: a pair can overlap only while their x spans do.
    std::vector<uint32_t> order(units.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Ordered by left edge, with ties broken by slot, so equal positions are handled in the same
    // order on each run.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const float la = units[a].at.x - units[a].r, lb = units[b].at.x - units[b].r;
        return la != lb ? la < lb : units[a].slot < units[b].slot;
    });
    for (size_t oi = 0; oi < order.size(); ++oi) {
        Unit& a = units[order[oi]];
        const float reach = a.at.x + a.r;
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            Unit& b = units[order[oj]];
            // Later units start even farther right, so none of them can reach a either.
            if (b.at.x - b.r >= reach) break;
            // Layers that do not collide may overlap freely and are left alone.
            if (!I.matrix.Collides(I.slots[a.slot].layer, I.slots[b.slot].layer)) continue;
            const b2Vec2 d = b.at - a.at;
            const float sum = a.r + b.r, dist2 = b2Dot(d, d);
            if (dist2 >= sum * sum) continue;
            const float dist = std::sqrt(dist2);
            // Two on the same spot part along x, the lower slot to -x.
            b2Vec2 n(1, 0);
            if (dist > 1e-5f) n = (1.f / dist) * d;
            if (dist <= 1e-5f && a.slot > b.slot) n = -n;
            const float overlap = sum - dist;
            // The lighter body yields more. Radii 0.5 and 1 weigh 0.25 and 1, so the small one
            // takes 1 / 1.25 = 0.8 of the overlap and the large one 0.2.
            float shareA = b.weight / (a.weight + b.weight);
            // When one side is firm, the other takes the whole overlap. Two firm units, or two
            // that are not, share by weight as above.
            if (a.firm != b.firm) shareA = a.firm ? 0.f : 1.f;
            a.push -= (overlap * shareA) * n;
            b.push += (overlap * (1.f - shareA)) * n;
        }
    }
    // With speed 8 and dt 1/60 a unit moves at most about 0.13 in this call; a deeper overlap is
    // worked off over several. A negative speed counts as 0.
    const float most = std::max(rule.speed, 0.f) * dt;
    for (const Unit& u : units) {
        b2Vec2 push = u.push;
        const float len = push.Length();
        // Pushes from opposite sides can cancel out; such a unit stays put.
        if (len < 1e-5f) continue;
        if (len > most) push *= most / len;
        Impl::Slot& s = I.slots[u.slot];
        const BodyId id{u.slot, s.gen};
        // Units do not stop each other's push; walls and props do.
        QueryFilter filter(I.matrix.MaskFor(s.layer) & ~rule.layers, false, id);
        uint8_t flags = 0;
        // The push goes through the same slide as a character's move, so a unit pressed against a
        // wall moves along it. Other units are masked out, so those moved earlier in this loop do
        // not affect the result.
        const b2Vec2 to = I.Slide(*this, u.at, push, u.r, 0.01f, filter, flags);
        // A unit held by a wall has not really moved and is not reported, so its object is not
        // touched.
        if ((to - u.at).LengthSquared() < 1e-12f) continue;
        const b2Transform& xf = s.body->GetTransform();
        // Applies the shift of the shape's center to the body's position, which keeps any offset
        // between them.
        s.body->SetTransform(xf.p + (to - u.at), s.body->GetAngle());
        s.body->SetAwake(true);
        if (moved) moved->push_back(id);
    }
}

}  // namespace qv
