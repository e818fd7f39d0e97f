// Contact events of the physics world: triggers, solid collisions, and what
// listeners may do while events are dispatched.
#include <gtest/gtest.h>

#include <map>

#include "combat/game_layers.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "support/error_log.h"

namespace qv {
namespace {

constexpr float kDt = 0.02f;

struct Recorder {
    std::vector<ContactEvent> events;
    int Count(ContactKind k, uint64_t self, uint64_t other) const {
        int n = 0;
        for (auto& e : events) n += e.kind == k && e.selfOwner == self && e.otherOwner == other;
        return n;
    }
};

BodyId Unit(PhysicsWorld& w, Vec3 pos, int layer, uint64_t owner, BodyType type) {
    BodyDef d;
    d.shape.type = ShapeType::Capsule;
    d.shape.radius = 0.4f;
    d.shape.size.y = 1.8f;
    d.position = pos;
    d.layer = layer;
    d.owner = owner;
    d.type = type;
    return w.CreateBody(d);
}

BodyId Zone(PhysicsWorld& w, Vec3 pos, Vec3 size, int layer, uint64_t owner) {
    BodyDef d;
    d.shape.size = size;
    d.position = pos;
    d.layer = layer;
    d.trigger = true;
    d.owner = owner;
    return w.CreateBody(d);
}

// A unit walks through a level entrance trigger: one enter on arrival, one
// exit on leaving, each seen by both sides, whatever the unit's body type.
TEST(PhysicsTriggers, EnterOnceAndExitOnce) {
    for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(int(type));
        PhysicsWorld w{GameLayerMatrix()};
        Recorder rec;
        w.SetListener([&](const ContactEvent& e) { rec.events.push_back(e); });
        Zone(w, Vec3(0, 0, 5), Vec3(4, 2, 1), layer::Default, 100);
        BodyId hero = Unit(w, Vec3(0), layer::Hero, 9, type);
        std::vector<int> insideAt;
        for (int f = 0; f <= 50; ++f) {
            w.SetPosition(hero, Vec3(0, 0, 0.2f * f));
            size_t before = rec.events.size();
            w.Step(kDt);
            for (size_t i = before; i < rec.events.size(); ++i)
                if (rec.events[i].kind == ContactKind::TriggerEnter && rec.events[i].selfOwner == 9)
                    insideAt.push_back(f);
        }
        EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 9, 100), 1);
        EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 100, 9), 1);
        EXPECT_EQ(rec.Count(ContactKind::TriggerExit, 9, 100), 1);
        EXPECT_EQ(rec.Count(ContactKind::TriggerExit, 100, 9), 1);
        // Entered once the capsule (r 0.4) reached the zone's near face at 4.5.
        ASSERT_EQ(insideAt.size(), 1u);
        EXPECT_NEAR(0.2f * insideAt[0], 4.1f, 0.2f);
        EXPECT_EQ(rec.Count(ContactKind::CollisionEnter, 9, 100), 0);
    }
}

TEST(PhysicsTriggers, LayerMatrixAndStaticPairsAreSkipped) {
    PhysicsWorld w{GameLayerMatrix()};
    Recorder rec;
    w.SetListener([&](const ContactEvent& e) { rec.events.push_back(e); });
    // A hero-bullet contact field over the hero, a monster and a wall.
    Zone(w, Vec3(0), Vec3(6, 1, 6), layer::HeroBullet, 1);
    Unit(w, Vec3(-1, 0, 0), layer::Hero, 2, BodyType::Kinematic);
    Unit(w, Vec3(1, 0, 0), layer::Monster, 3, BodyType::Kinematic);
    BodyDef wall;
    wall.shape.size = Vec3(1, 1, 1);
    wall.layer = layer::Wall;
    wall.owner = 4;
    w.CreateBody(wall);
    w.Step(kDt);
    EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 1, 3), 1);
    EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 1, 2), 0);  // hero bullets skip the hero
    EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 1, 4), 0);  // static against static
    EXPECT_EQ(rec.events.size(), 2u);
}

// Destroying or disabling a body inside a trigger reports its exit on the
// next step, so lists of "units inside" never keep a stale entry.
TEST(PhysicsTriggers, DestroyedOrDisabledBodyLeaves) {
    PhysicsWorld w{GameLayerMatrix()};
    Recorder rec;
    w.SetListener([&](const ContactEvent& e) { rec.events.push_back(e); });
    Zone(w, Vec3(0), Vec3(4, 1, 4), layer::Default, 100);
    BodyId a = Unit(w, Vec3(0), layer::Monster, 1, BodyType::Kinematic);
    BodyId b = Unit(w, Vec3(1, 0, 0), layer::Monster, 2, BodyType::Kinematic);
    w.Step(kDt);
    ASSERT_EQ(rec.Count(ContactKind::TriggerEnter, 100, 1), 1);
    ASSERT_EQ(rec.Count(ContactKind::TriggerEnter, 100, 2), 1);
    w.DestroyBody(a);
    w.SetEnabled(b, false);
    w.Step(kDt);
    EXPECT_EQ(rec.Count(ContactKind::TriggerExit, 100, 1), 1);
    EXPECT_EQ(rec.Count(ContactKind::TriggerExit, 100, 2), 1);
    w.SetEnabled(b, true);
    w.Step(kDt);
    EXPECT_EQ(rec.Count(ContactKind::TriggerEnter, 100, 2), 2);
}

// Listeners may destroy and create bodies and query; a nested Step is refused.
TEST(PhysicsTriggers, ListenerMayChangeTheWorld) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    PhysicsWorld w{GameLayerMatrix()};
    std::map<uint64_t, BodyId> byOwner;
    int spawned = 0;
    w.SetListener([&](const ContactEvent& e) {
        if (e.kind != ContactKind::TriggerEnter || e.selfOwner != 100) return;
        w.DestroyBody(byOwner[e.otherOwner]);
        w.Step(kDt);  // refused: no recursion
        BodyDef d;
        d.shape.size = Vec3(0.5f);
        d.position = Vec3(20, 0, 0);
        d.layer = layer::Obstacle;
        w.CreateBody(d);
        ++spawned;
        EXPECT_FALSE(w.OverlapCircle(Vec3(20, 0, 0), 0.1f).empty());
    });
    Zone(w, Vec3(0), Vec3(4, 1, 4), layer::Default, 100);
    for (uint64_t o = 1; o <= 3; ++o)
        byOwner[o] = Unit(w, Vec3(float(o) - 2, 0, 0), layer::Monster, o, BodyType::Dynamic);
    w.Step(kDt);
    EXPECT_EQ(spawned, 3);
    EXPECT_EQ(w.BodyCount(), 1u + 3u);  // the zone and three obstacles
    w.Step(kDt);
    EXPECT_EQ(spawned, 3);
    EXPECT_TRUE(logged.Has("Step called from a contact callback"));
}

// Solid contacts follow the layer matrix through Box2D's filter bits, and
// report a point and a normal pointing toward the receiver.
TEST(PhysicsCollisions, FilteredByLayerWithPointAndNormal) {
    struct Case {
        int moving;
        bool hits;
    } cases[] = {{layer::Monster, true}, {layer::HeroBullet, false}, {layer::Pet, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.moving);
        PhysicsWorld w{GameLayerMatrix()};
        Recorder rec;
        w.SetListener([&](const ContactEvent& e) { rec.events.push_back(e); });
        Unit(w, Vec3(0, 0, 3), layer::Hero, 1, BodyType::Dynamic);
        BodyId m = Unit(w, Vec3(0), c.moving, 2, BodyType::Dynamic);
        // Walks toward the hero and stops once it touches him.
        for (int f = 0; f < 50; ++f) {
            bool touched = rec.Count(ContactKind::CollisionEnter, 2, 1) > 0;
            w.SetVelocity(m, touched ? Vec3(0) : Vec3(0, 0, 5));
            w.Step(kDt);
        }
        EXPECT_EQ(rec.Count(ContactKind::CollisionEnter, 1, 2), c.hits ? 1 : 0);
        if (!c.hits) {
            EXPECT_GT(w.Position(m)->z, 3.5f);  // passed through
            continue;
        }
        for (auto& e : rec.events) {
            if (e.kind != ContactKind::CollisionEnter) continue;
            EXPECT_NEAR(e.point.z, 2.6f, 0.1f);
            EXPECT_NEAR(e.normal.z, e.selfOwner == 1 ? 1.f : -1.f, 1e-3);
        }
    }
}

}  // namespace
}  // namespace qv
