// Queries of the physics world: layer filtering, rays, overlaps and the
// circle casts that projectiles use.
#include <gtest/gtest.h>

#include "combat/game_layers.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "support/error_log.h"

namespace qv {
namespace {

// The size is the full extent, not half of it, so a wall 0.05 thick centred at z = 5 has its faces
// at 4.975 and 5.025. The body type and yaw keep BodyDef's defaults; tests that need a turned box
// fill in a BodyDef themselves.
BodyId Box(PhysicsWorld& w, Vec3 pos, Vec3 size, int layer, uint64_t owner = 0,
           bool trigger = false) {
    BodyDef d;
    d.shape.type = ShapeType::Box;
    d.shape.size = size;
    d.position = pos;
    d.layer = layer;
    d.owner = owner;
    d.trigger = trigger;
    return w.CreateBody(d);
}

// Kinematic unless the caller asks otherwise. The radius lies in the x-z plane, where the queries
// below measure their distances.
BodyId Circle(PhysicsWorld& w, Vec3 pos, float r, int layer, uint64_t owner = 0,
              BodyType type = BodyType::Kinematic) {
    BodyDef d;
    d.shape.type = ShapeType::Circle;
    d.shape.radius = r;
    d.type = type;
    d.position = pos;
    d.layer = layer;
    d.owner = owner;
    return w.CreateBody(d);
}

// Each pair is tried in both orders, since a one-sided entry would make the outcome depend on
// which body came first.
TEST(PhysicsLayers, GameMatrixPairs) {
    using namespace layer;
    auto m = GameLayerMatrix();
    struct Case {
        int a, b;
        bool touch;
    } cases[] = {
        {HeroBullet, Hero, false},
        {HeroBullet, Monster, true},
        {HeroBullet, Pet, false},
        {HeroBullet, DHitHeroBullet, true},
        {HeroBullet, DHitMonsterBullet, false},
        {MonsterBullet, Hero, true},
        {MonsterBullet, Monster, false},
        {MonsterBullet, Pet, true},
        {MonsterBullet, DHitMonsterBullet, true},
        {HeroBullet, MonsterBullet, false},
        {Hero, Pet, false},
        {Hero, Wall, true},
        {MonsterHeroBullet, Hero, true},
        {MonsterHeroBullet, Monster, true},
        {UI, Hero, false},
        {UI, UI, false},
        {Wall, Obstacle, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(m.Collides(c.a, c.b), c.touch);
        // Box2D lets two shapes touch only if each one's category is in the other's mask, so both
        // halves must be non-zero. The bits are optional and dereferenced unchecked here, so a
        // layer named in the table must be registered in the matrix.
        EXPECT_EQ(m.Collides(c.b, c.a), c.touch);
        // Box2D bits agree with the table both ways.
        bool bits = (*m.CategoryBits(c.a) & *m.MaskBits(c.b)) != 0 &&
                    (*m.CategoryBits(c.b) & *m.MaskBits(c.a)) != 0;
        EXPECT_EQ(bits, c.touch);
    }
    // Layer 7 is not registered, and the tests below use it as their unknown layer. It has no
    // category bits at all, which differs from a registered layer that collides with nothing, as
    // UI does with Hero and itself here.
    EXPECT_FALSE(m.Has(7));
    EXPECT_FALSE(m.CategoryBits(7).has_value());
}

TEST(PhysicsLayers, MatrixHoldsAtMostSixteenLayers) {
    LayerMatrix m;
    for (int l = 0; l < 16; ++l) EXPECT_TRUE(m.AddLayer(l));
    // Layers 0 to 15 have filled the matrix by now, so one more is refused.
    EXPECT_FALSE(m.AddLayer(16));
    EXPECT_FALSE(m.AddLayer(-1));
    EXPECT_FALSE(m.AddLayer(32));
    // Layer 3 is registered but 16 was turned away above; a pair needs both of its layers present.
    EXPECT_FALSE(m.Set(3, 16, true));
}

TEST(PhysicsWorldBodies, BadDefinitionsAreRefused) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    PhysicsWorld w{GameLayerMatrix()};
    BodyDef unknownLayer;
    unknownLayer.layer = 7;
    BodyDef zeroBox;
    zeroBox.shape.size = Vec3(0, 1, 1);
    BodyDef nanPos;
    nanPos.position.x = std::numeric_limits<float>::quiet_NaN();
    BodyDef negRadius;
    negRadius.shape.type = ShapeType::Circle;
    negRadius.shape.radius = -1;
    // Each definition changes one thing from a usable default, so a refusal can be pinned on that
    // value. The count afterwards shows that a refused body leaves nothing behind in the world.
    for (const BodyDef* d : {&unknownLayer, &zeroBox, &nanPos, &negRadius})
        EXPECT_FALSE(w.CreateBody(*d).valid());
    EXPECT_EQ(w.BodyCount(), 0u);

    BodyId b = Box(w, Vec3(0), Vec3(1), layer::Wall);
    ASSERT_TRUE(b.valid());
    // A refused change keeps the old layer instead of leaving the body without one.
    EXPECT_FALSE(w.SetLayer(b, 7));
    EXPECT_EQ(w.Layer(b), layer::Wall);
    EXPECT_TRUE(logged.Has("body position is not finite"));
    EXPECT_TRUE(logged.Has("box collider size must be positive"));
    EXPECT_TRUE(logged.Has("circle collider radius must be positive"));
    EXPECT_TRUE(logged.Has("unknown physics layer 7"));
}

TEST(PhysicsWorldBodies, HandlesGoStaleWhenSlotsAreReused) {
    PhysicsWorld w{GameLayerMatrix()};
    BodyId a = Circle(w, Vec3(0), 0.5f, layer::Monster, 11);
    ASSERT_TRUE(w.DestroyBody(a));
    // The slot is still empty here, so the second destroy fails on a dead body; the checks after b
    // is made cover the slot being taken again.
    EXPECT_FALSE(w.DestroyBody(a));
    BodyId b = Circle(w, Vec3(0), 0.5f, layer::Monster, 22);
    EXPECT_EQ(a.index, b.index);  // same slot, new generation
    EXPECT_FALSE(w.Exists(a));
    // The index in a now belongs to b, and only the generation tells them apart. Were it ignored,
    // this call would move b, which the position check at the end would show.
    EXPECT_FALSE(w.SetPosition(a, Vec3(1)));
    EXPECT_EQ(w.Owner(b), 22u);
    EXPECT_EQ(w.Position(b), Vec3(0));
}

TEST(PhysicsWorldBodies, BoundsFollowYawAndHeight) {
    PhysicsWorld w{GameLayerMatrix()};
    BodyDef d;
    d.shape.size = Vec3(4, 2, 1);
    d.shape.center = Vec3(0, 1, 0);
    d.position = Vec3(10, 0.5f, 20);
    d.yaw = 90;
    d.layer = layer::Obstacle;
    BodyId b = w.CreateBody(d);
    auto bounds = w.GetBounds(b);
    ASSERT_TRUE(bounds);
    // The centre's height is the body's plus the shape's offset: 0.5 + 1 = 1.5.
    EXPECT_NEAR(bounds->center.x, 10, 1e-4);
    EXPECT_NEAR(bounds->center.y, 1.5f, 1e-4);
    EXPECT_NEAR(bounds->size.x, 1, 1e-4);  // turned a quarter: x and z swap
    EXPECT_NEAR(bounds->size.z, 4, 1e-4);
    EXPECT_NEAR(bounds->size.y, 2, 1e-4);
    // GetSize gives the shape's own size, untouched by yaw, unlike the bounds above.
    EXPECT_EQ(*w.GetSize(b), Vec3(4, 2, 1));
    // A yaw of 90 turns +z toward +x: a box offset forward lies at +x.
    d.shape.center = Vec3(0, 0, 3);
    BodyId c = w.CreateBody(d);
    EXPECT_NEAR(w.GetBounds(c)->center.x, 13, 1e-4);
    EXPECT_NEAR(w.GetBounds(c)->center.z, 20, 1e-4);
}

// A projectile moving 4 units per frame against a 5 cm wall: the sweep from
// each frame's start to its end meets the wall in the frame that crosses it.
TEST(PhysicsCircleCast, FastProjectileStopsAtThinWall) {
    PhysicsWorld w{GameLayerMatrix()};
    Box(w, Vec3(0, 0, 5), Vec3(40, 2, 0.05f), layer::Wall, 77);
    const LayerMask mask = w.matrix().MaskFor(layer::HeroBullet);
    struct Case {
        float speed, yaw;
    } cases[] = {{200, 0}, {60, 0}, {500, 30}, {200, -45}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " yaw " << c.yaw);
        Vec3 dir(std::sin(c.yaw * kDeg2Rad), 0, std::cos(c.yaw * kDeg2Rad));
        Vec3 pos(0, 1, 0);
        std::optional<RayHit> hit;
        // A hit ends the loop before pos advances, so pos stays at the start of the crossing frame
        // and pos + dir * distance is the circle's centre at contact. At speed 200 and yaw 0 a
        // step is 4 units: the first frame ends at z = 4, the second hits after 0.875, at 4.875.
        for (int frame = 0; frame < 20 && !hit; ++frame) {
            float step = c.speed * 0.02f;
            hit = w.CircleCast(pos, dir, step, 0.1f, mask);
            if (!hit) pos += dir * step;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->owner, 77u);
        EXPECT_LT(pos.z + dir.z * hit->distance, 5.f - 0.025f);
        // Half the wall's thickness and the caster's radius are taken off: 5 - 0.025 - 0.1 =
        // 4.875. The hit point, in contrast, lies on the wall's face at 4.975.
        EXPECT_NEAR(pos.z + dir.z * hit->distance, 5.f - 0.025f - 0.1f, 0.02f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3);
        EXPECT_NEAR(hit->point.z, 4.975f, 0.02f);
        EXPECT_EQ(hit->point.y, 1.f);  // the caster's height
    }
}

TEST(PhysicsCircleCast, LayersTriggersAndIgnoredBody) {
    PhysicsWorld w{GameLayerMatrix()};
    BodyId hero = Circle(w, Vec3(0, 0, 3), 0.5f, layer::Hero, 1);
    // The near side is at z = 5.5, so a circle of radius 0.1 touches it after 5.4 units. The last
    // cast, 5.3 long, falls just short.
    Circle(w, Vec3(0, 0, 6), 0.5f, layer::Monster, 2);
    Box(w, Vec3(0, 0, 4.5f), Vec3(2, 2, 0.2f), layer::Default, 3, /*trigger*/ true);
    const Vec3 from(0, 0, 0), fwd(0, 0, 1);
    // A hero bullet passes the hero and the trigger and meets the monster.
    auto h = w.CircleCast(from, fwd, 10, 0.1f, w.matrix().MaskFor(layer::HeroBullet));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->owner, 2u);
    // A monster bullet meets the hero first.
    h = w.CircleCast(from, fwd, 10, 0.1f, w.matrix().MaskFor(layer::MonsterBullet));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->owner, 1u);
    // Ignoring the hero's own body, and with triggers included.
    h = w.CircleCast(from, fwd, 10, 0.1f, QueryFilter(kAllLayers, true, hero));
    ASSERT_TRUE(h);
    // The trigger's near face at 4.4 comes before the monster's at 5.5. A bare mask, as in the
    // casts above, leaves triggers out.
    EXPECT_EQ(h->owner, 3u);
    // Disabled bodies are not found.
    w.SetEnabled(hero, false);
    h = w.CircleCast(from, fwd, 10, 0.1f, w.matrix().MaskFor(layer::MonsterBullet));
    // With the hero disabled nothing is left to hit: the monster behind him is not in a monster
    // bullet's mask.
    EXPECT_FALSE(h);
    // Out of range.
    EXPECT_FALSE(w.CircleCast(from, fwd, 5.3f, 0.1f, MaskOf(layer::Monster)));
}

TEST(PhysicsCircleCast, StartingInsideHitsUnlessMovingAway) {
    PhysicsWorld w{GameLayerMatrix()};
    // Both casts start overlapping, as 0.2 and 0.55 are less than the radii's sum of 0.6.
    // Direction decides: heading for the centre hits at fraction 0 with the normal pointing back
    // to the caster, heading out hits nothing.
    Circle(w, Vec3(0), 0.5f, layer::Monster, 9);
    // Spawned inside the monster, flying on: hit at once.
    auto h = w.CircleCast(Vec3(0.2f, 0, 0), Vec3(-1, 0, 0), 3, 0.1f, MaskOf(layer::Monster));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->fraction, 0.f);
    EXPECT_NEAR(h->normal.x, 1, 1e-3);
    // Touching and leaving: nothing.
    EXPECT_FALSE(w.CircleCast(Vec3(0.55f, 0, 0), Vec3(1, 0, 0), 3, 0.1f, MaskOf(layer::Monster)));
}

TEST(PhysicsCircleCast, AllHitsNearestFirst) {
    PhysicsWorld w{GameLayerMatrix()};
    // Created farthest first, so returning hits in creation order would fail the check on owners.
    for (int i = 3; i >= 1; --i) Circle(w, Vec3(0, 0, 2.f * i), 0.4f, layer::Monster, i);
    Box(w, Vec3(0, 0, 7), Vec3(4, 1, 0.1f), layer::Wall, 99);
    auto all =
        w.CircleCastAll(Vec3(0), Vec3(0, 0, 1), 10, 0.1f, w.matrix().MaskFor(layer::HeroBullet));
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(all[i].owner, uint64_t(i + 1));
    EXPECT_EQ(all[3].owner, 99u);
    EXPECT_LT(all[0].fraction, all[1].fraction);
}

TEST(PhysicsRaycast, NearestSolidInMask) {
    PhysicsWorld w{GameLayerMatrix()};
    Box(w, Vec3(3, 0, 0), Vec3(0.2f, 1, 4), layer::Wall, 1);
    Box(w, Vec3(2, 0, 0), Vec3(0.2f, 1, 4), layer::UI, 2);
    Box(w, Vec3(1, 0, 0), Vec3(0.2f, 1, 4), layer::Default, 3, /*trigger*/ true);
    // The ray runs at y = 2, above boxes that reach only 0.5, and still hits: height plays no part
    // in the test and is just copied to the hit point.
    auto h = w.Raycast(Vec3(0, 2, 0), Vec3(1, 0, 0), 10, MaskOf(layer::Wall, layer::Default));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->owner, 1u);
    EXPECT_NEAR(h->distance, 2.9f, 1e-3);
    EXPECT_NEAR(h->normal.x, -1, 1e-4);
    EXPECT_EQ(h->point.y, 2.f);
    h = w.Raycast(Vec3(0), Vec3(1, 0, 0), 10, kAllLayers);
    ASSERT_TRUE(h);
    // The trigger at x = 1 is nearer, but even kAllLayers skips triggers unless the filter asks
    // for them.
    EXPECT_EQ(h->owner, 2u);  // rays do find UI
    h = w.Raycast(Vec3(0), Vec3(1, 0, 0), 10, QueryFilter(kAllLayers, true));
    EXPECT_EQ(h->owner, 3u);
    // A zero direction gives no hit, and a ray of 0.5 ends before the nearest face at 0.9.
    EXPECT_FALSE(w.Raycast(Vec3(0), Vec3(0), 10));
    EXPECT_FALSE(w.Raycast(Vec3(0), Vec3(1, 0, 0), 0.5f));
}

TEST(PhysicsOverlap, CircleFindsTouchingBodiesInMask) {
    PhysicsWorld w{GameLayerMatrix()};
    Circle(w, Vec3(1, 0, 0), 0.5f, layer::Monster, 1);
    Circle(w, Vec3(-1.4f, 0, 0), 0.5f, layer::Monster, 2);
    Circle(w, Vec3(0, 0, 1), 0.5f, layer::Hero, 3);
    Box(w, Vec3(0, 0, -1.4f), Vec3(4, 1, 0.2f), layer::Wall, 4);
    auto hits = w.OverlapCircle(Vec3(0), 0.75f, MaskOf(layer::Monster, layer::Wall));
    std::vector<uint64_t> owners;
    for (auto& h : hits) owners.push_back(h.owner);
    // Sorted so that the check does not depend on the order in which overlaps are returned.
    std::sort(owners.begin(), owners.end());
    // Touching means a centre distance within 0.75 + 0.5 = 1.25: monster 1 at 1 is in, monster 2
    // at 1.4 is out. The hero is also at 1 but not in the mask.
    EXPECT_EQ(owners, (std::vector<uint64_t>{1}));
    hits = w.OverlapCircle(Vec3(0), 1.35f, MaskOf(layer::Monster, layer::Wall));
    // At 1.35 the wall counts through its near face at 1.3, although its centre is 1.4 away.
    EXPECT_EQ(hits.size(), 3u);
}

}  // namespace
}  // namespace qv
