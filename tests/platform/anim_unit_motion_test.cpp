// The living layer: limbs swing only while running and come back to rest,
// a hit flashes every part white for a moment and throws sparks, and a death fades the unit
// out and leaves a puff (a hero that may be revived does not fade).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/anim/unit_motion.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {

// A small unit whose torso and leg both hang under body and have renderers. The parts, the clips
// and fadeOnDeath are all in place before the first frame runs.
struct Unit {
    Engine engine;
    GameObject* go = engine.Create("unit");
    GameObject* body = engine.Create("body", go);
    GameObject* torso = engine.Create("torso", body);
    GameObject* legL = engine.Create("legL", body);
    Animation* anim = go->AddComponent<Animation>();
    UnitMotion* motion = nullptr;
    explicit Unit(bool fades = true) {
        torso->AddComponent<MeshRenderer>()->color = {0.2f, 0.4f, 0.8f, 1};
        legL->transform().setLocalPosition({-0.2f, 0.3f, 0});
        legL->AddComponent<MeshRenderer>();
        anim->clips = {"idle 1 loop", "run 0.5 loop", "attack 0.5 once", "dead 1 once fall 85"};
        motion = go->AddComponent<UnitMotion>();
        motion->fadeOnDeath = fades;
        engine.Frame(0.02f);
    }
    // Steps in whole frames until the sum reaches the given time, so the time is rounded up.
    // Run(0.02f) is one frame, and longer runs may take one extra when the float sum falls just
    // short.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) engine.Frame(0.02f);
    }
    // The pitch in radians without its sign, so a swing forward and a swing back count alike.
    float LegTilt() const {
        return std::fabs(glm::eulerAngles(legL->transform().localRotation()).x);
    }
};

TEST(UnitMotion, LimbsSwingWhileRunningAndRestOtherwise) {
    Unit u;
    u.anim->Play("idle");
    u.Run(0.3f);
    EXPECT_LT(u.LegTilt(), 1e-4f);
    u.anim->Play("run");
    float most = 0;
    // Thirty frames cover 0.6 s, more than one round of the 0.5 s run clip. The largest tilt is
    // kept because a single sample could catch the leg as it passes through its rest position.
    for (int i = 0; i < 30; ++i) {
        u.Run(0.02f);
        most = std::max(most, u.LegTilt());
    }
    EXPECT_GT(most, 0.2f) << "a stride swings the leg by tenths of a radian";
    u.anim->Play("idle");
    u.Run(0.04f);
    EXPECT_LT(u.LegTilt(), 1e-4f);
}

TEST(UnitMotion, HitFlashesWhiteThenFades) {
    Unit u;
    u.motion->Flash();
    u.Run(0.02f);
    auto* mr = u.torso->GetComponent<MeshRenderer>();
    // The flash may already be fading after one frame, so this asks for a high value and not for
    // exactly 1.
    EXPECT_GT(mr->flash, 0.7f);
    EXPECT_GT(u.legL->GetComponent<MeshRenderer>()->flash, 0.7f) << "every part flashes";
    u.Run(0.2f);
    EXPECT_FLOAT_EQ(mr->flash, 0);
    // The first flash has already made its burst. Finding one burst that is not finished shows
    // that it was started again and that no second one was added.
    u.motion->Flash();
    std::vector<ParticleBurst*> sparks;
    u.go->GetComponentsInChildren(sparks);
    ASSERT_EQ(sparks.size(), 1u) << "the next hit replays the same sparks";
    EXPECT_FALSE(sparks[0]->finished());
}

TEST(UnitMotion, DeathFadesAndBurstsUnlessTheUnitMayReturn) {
    for (bool fades : {true, false}) {
        SCOPED_TRACE(fades);
        Unit u(fades);
        u.anim->Play("dead");
        // Half a second is still inside the 1 s death clip, so the unit must be fully visible
        // whether or not it fades later.
        u.Run(0.5f);
        EXPECT_FLOAT_EQ(u.torso->GetComponent<MeshRenderer>()->fade, 1) << "it falls first";
        // About 1.8 s have now passed, some 0.8 s after the clip's end, which is enough for the
        // fade to reach 0.
        u.Run(1.3f);
        std::vector<ParticleBurst*> puffs;
        u.go->GetComponentsInChildren(puffs);
        EXPECT_EQ(puffs.size(), fades ? 1u : 0u);
        EXPECT_FLOAT_EQ(u.torso->GetComponent<MeshRenderer>()->fade, fades ? 0 : 1);
        // The faded unit must become visible again within two frames of another clip starting, and
        // the one that never faded must stay at 1.
        u.anim->Play("idle");  // revived
        u.Run(0.04f);
        EXPECT_FLOAT_EQ(u.torso->GetComponent<MeshRenderer>()->fade, 1);
    }
}

}  // namespace
}  // namespace qv
