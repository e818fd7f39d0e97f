// Colliders and character controllers on game objects, run by the engine's
// frame: transforms sync to bodies, contacts reach the objects' components.
#include "platform/physics/physics_components.h"

#include <gtest/gtest.h>

#include "combat/game_layers.h"
#include "platform/core/engine.h"
#include "shell/layers.h"

namespace qv {
namespace {

// Fifty frames make one second.
constexpr float kDt = 0.02f;

// Logs the callbacks its object receives in order of arrival, so a test can compare the whole
// sequence and catch repeated or unwanted events.
struct Probe : Component {
    std::vector<std::string> log;
    bool destroyOther = false;
    void OnTriggerEnter(GameObject& o) override {
        log.push_back("enter " + o.name());
        // Destroys the other object while its contact is still being reported. The name is logged
        // first because o must not be used after this call.
        if (destroyOther) Engine::Get().DestroyImmediate(&o);
    }
    void OnTriggerExit(GameObject& o) override { log.push_back("exit " + o.name()); }
    void OnCollisionEnter(const Collision& c) override { log.push_back("hit " + c.other->name()); }
};

// The engine is declared before the physics system, which takes it on construction. Members are
// destroyed in reverse order, so the physics system goes first.
struct PhysicsScene : testing::Test {
    Engine engine;
    PhysicsSystem physics{engine, GameLayerMatrix()};

    // Builds a named object with one collider or controller. Layer and position are set before the
    // component is added; setup then changes the component's fields, and Refresh follows so that
    // it works from the final values.
    template <class T = Collider>
    T* Make(const char* name, Vec3 pos, int layer, auto setup) {
        GameObject* go = engine.Create(name);
        go->setLayer(layer);
        go->transform().setPosition(pos);
        T* c = go->AddComponent<T>();
        setup(*c);
        c->Refresh();
        return c;
    }
};

TEST_F(PhysicsScene, HeroWalksThroughEntranceTrigger) {
    auto* gate = Make("gate", Vec3(0, 0, 5), layer::Default, [](Collider& c) {
        c.size = Vec3(4, 2, 1);
        c.isTrigger = true;
    });
    auto* probe = gate->gameObject()->AddComponent<Probe>();
    auto* hero = Make<CharacterController>("hero", Vec3(0), layer::Hero, [](auto&) {});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    for (int f = 0; f < 60; ++f) {
        // The small downward part is what makes the controller report being grounded. The 0.2 step
        // is shorter than the gate's depth of 1, so the hero cannot jump over it between frames;
        // 60 steps end at z = 12, well past its far side at 5.5.
        hero->Move(Vec3(0, -kDt, 0.2f));
        engine.Frame(kDt);
    }
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter hero", "exit hero"}));
    EXPECT_EQ(heroProbe->log, (std::vector<std::string>{"enter gate", "exit gate"}));
    EXPECT_TRUE(hero->isGrounded());
    EXPECT_NEAR(hero->transform().position().z, 12.f, 1e-3f);
}

TEST_F(PhysicsScene, ABodyFollowsItsParentsMoves) {
    // A collider's pose is pushed again only when its transform or one
    // above it moved: a gate under a moving room still goes with the room.
    GameObject* room = engine.Create("room");
    auto* gate =
        Make("gate", Vec3(0, 0, 5), layer::Wall, [](Collider& c) { c.size = Vec3(4, 2, 1); });
    gate->transform().SetParent(&room->transform(), true);
    engine.Frame(kDt);
    EXPECT_NEAR(gate->bounds().center.z, 5.f, 1e-4f);
    room->transform().setPosition(Vec3(3, 0, 0));
    engine.Frame(kDt);
    EXPECT_NEAR(gate->bounds().center.x, 3.f, 1e-4f);
    // A yaw of 90 turns the gate's offset (0, 0, 5) into (5, 0, 0); with the room at x = 3 the
    // gate lands at (8, 0, 0).
    room->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    engine.Frame(kDt);
    EXPECT_NEAR(gate->bounds().center.x, 8.f, 1e-4f);
    EXPECT_NEAR(gate->bounds().center.z, 0.f, 1e-4f);
    engine.Frame(kDt);  // nothing moved: it stays
    EXPECT_NEAR(gate->bounds().center.x, 8.f, 1e-4f);
}

TEST_F(PhysicsScene, ControllerSlidesAlongWallObject) {
    Make("wall", Vec3(0, 0, 2), layer::Wall, [](Collider& c) { c.size = Vec3(10, 2, 0.2f); });
    auto* hero = Make<CharacterController>("hero", Vec3(0, 0.5f, 0), layer::Hero,
                                           [](CharacterController& c) { c.radius = 0.4f; });
    uint8_t flags = 0;
    // No engine frame runs here: Move alone must update the transform. Flags are gathered over all
    // steps because the first ones are still free of the wall.
    for (int f = 0; f < 20; ++f) flags |= hero->Move(Vec3(0.1f, 0, 0.1f));
    Vec3 p = hero->transform().position();
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_NEAR(p.x, 2.f, 0.02f);
    // The wall's near face is at 2 - 0.1 = 1.9, less the radius 0.4 gives 1.5. The sideways motion
    // is kept in full: 20 * 0.1 = 2.
    EXPECT_LE(p.z, 1.5f + 1e-3f);
    EXPECT_EQ(p.y, 0.5f);  // height stays the transform's
}

TEST_F(PhysicsScene, ContactsFollowTheObjectsLayersAndLifetime) {
    auto* zone = Make("aura", Vec3(0), layer::HeroBullet, [](Collider& c) {
        c.size = Vec3(4, 1, 4);
        c.isTrigger = true;
    });
    auto* probe = zone->gameObject()->AddComponent<Probe>();
    probe->destroyOther = true;  // a handler that destroys what it touches
    Make("monster", Vec3(1, 0, 0), layer::Monster, [](Collider& c) {
        c.shape = ShapeType::Circle;
        c.bodyType = BodyType::Kinematic;
    });
    auto* pet = Make("pet", Vec3(-1, 0, 0), layer::Pet, [](Collider& c) {
        c.shape = ShapeType::Circle;
        c.bodyType = BodyType::Kinematic;
    });
    engine.Frame(kDt);
    engine.Frame(kDt);
    // Comparing the whole log shows that the pet's layer is ignored and that a monster destroyed
    // by its own enter handler brings no later exit.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter monster"}));
    EXPECT_EQ(engine.Find("monster"), nullptr);
    // The pet becomes a monster: the layer change reaches its body.
    pet->gameObject()->setLayer(layer::Monster);
    // Otherwise the handler would destroy the pet on entry, and the steps below would use a dead
    // pointer.
    probe->destroyOther = false;
    engine.Frame(kDt);
    EXPECT_EQ(probe->log.back(), "enter pet");
    // Switching the collider off is a leave.
    pet->setEnabled(false);
    // The exit is delivered during a frame, so one must run before the log is checked.
    engine.Frame(kDt);
    EXPECT_EQ(probe->log.back(), "exit pet");
    EXPECT_FALSE(pet->hasBody());
}

TEST_F(PhysicsScene, DynamicBodyDrivesItsTransformAndReportsHits) {
    Make("wall", Vec3(0, 0, 3), layer::Wall, [](Collider& c) { c.size = Vec3(10, 2, 0.2f); });
    auto* rock = Make("rock", Vec3(0), layer::Monster, [](Collider& c) {
        c.shape = ShapeType::Circle;
        c.radius = 0.5f;
        c.bodyType = BodyType::Dynamic;
    });
    auto* probe = rock->gameObject()->AddComponent<Probe>();
    // Velocity is set on the body in the world; each frame then carries the body's pose back to
    // the transform.
    physics.world().SetVelocity(rock->body(), Vec3(0, 0, 5));
    for (int f = 0; f < 50; ++f) engine.Frame(kDt);
    // The wall's face at 2.9 less the radius 0.5 gives 2.4. At 5 units/s that takes about 0.48 s,
    // so one second is ample.
    EXPECT_NEAR(rock->transform().position().z, 2.4f, 0.05f);
    // Stops the test here on an empty log, since front() would be undefined.
    ASSERT_FALSE(probe->log.empty());
    EXPECT_EQ(probe->log.front(), "hit wall");
    EXPECT_NEAR(rock->bounds().size.x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace qv
