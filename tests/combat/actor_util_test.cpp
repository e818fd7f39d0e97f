// The unit forms of the shared scene-object operations.
#include "combat/actor/actor_util.h"

#include <gtest/gtest.h>

#include "combat/actor/actor.h"
#include "platform/core/engine.h"

namespace qv {
namespace {

// Checks that setpid_keep_lscale and safe_set_active act on a unit's game object and do nothing
// for a null unit, and that safe_set_active also skips a unit marked destroyed.
TEST(ActorUtil, MovesAndShowsOnlyLiveUnits) {
    Engine engine;
    GameObject* parent = engine.Create("parent");
    parent->transform().setLocalScale(Vec3(2));
    GameObject* go = engine.Create("unit");
    go->transform().setLocalScale(Vec3(0.5f));
    go->transform().setLocalPosition(Vec3(3, 4, 5));
    Actor* a = go->AddComponent<Actor>();
    // The local scale is kept, not the world size: 0.5 under a parent of scale 2 stays 0.5, and
    // the local position goes from (3, 4, 5) to zero.
    Util::setpid_keep_lscale(a, parent);
    EXPECT_EQ(go->parent(), parent);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0));
    EXPECT_EQ(go->transform().localScale(), Vec3(0.5f));
    Util::setpid_keep_lscale(a, nullptr);
    EXPECT_EQ(go->parent(), nullptr);
    EXPECT_EQ(go->transform().localScale(), Vec3(0.5f));
    Util::setpid_keep_lscale(nullptr, parent);  // no unit: nothing

    Util::safe_set_active(a, false);
    EXPECT_FALSE(go->activeSelf());
    a->destroyed = true;
    Util::safe_set_active(a, true);
    EXPECT_FALSE(go->activeSelf()) << "a unit marked destroyed is left alone";
    Util::safe_set_active(nullptr, true);
}

}  // namespace
}  // namespace qv
