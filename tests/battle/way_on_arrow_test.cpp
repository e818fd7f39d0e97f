// The way-on arrow's chevrons light in turn toward the door.
#include "battle/level/way_on_arrow.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/render_components.h"

namespace qv {
namespace {

// Checks the arrow's light wave, first as the pure function WayOnArrow::Lit and then on a live
// component run through engine frames. Lit gives a chevron's brightness from time, period, index
// and count; the component applies fading to the renderers below its chevrons and glow.
TEST(WayOnArrow, TheWaveRunsFromTheFirstChevronToTheLastAndAgain) {
    const float period = 1.2f;
    const int n = 3;
    // Just after the wave passes chevron i it is the brightest of the three.
    for (int i = 0; i < n; ++i) {
        // Samples just past the middle of chevron i's third of the period: 0.22, 0.62 and 1.02 s.
        const float t = period * (float(i) + 0.55f) / float(n);
        for (int j = 0; j < n; ++j)
            if (j != i)
                EXPECT_GT(WayOnArrow::Lit(t, period, i, n), WayOnArrow::Lit(t, period, j, n));
        EXPECT_NEAR(WayOnArrow::Lit(t, period, i, n), WayOnArrow::Lit(t + 5 * period, period, i, n),
                    1e-4f);
    }
    // Three seconds span two and a half periods, so the bounds are tested over full waves.
    for (float t = 0; t < 3; t += 0.05f) {
        const float l = WayOnArrow::Lit(t, period, 1, n);
        EXPECT_GE(l, 0.45f - 1e-5f);
        EXPECT_LE(l, 1.f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(WayOnArrow::Lit(1, 0, 0, n), 1.f) << "no period: steadily lit";
}

TEST(WayOnArrow, ItFadesItsChevronsAndBreathesItsGlow) {
    Engine e;
    GameObject* root = e.Create("path_arrow");
    auto* arrow = root->AddComponent<WayOnArrow>();
    MeshRenderer* parts[3];
    const char* names[] = {"chevron0", "chevron1", "glow_pool"};
    for (int i = 0; i < 3; ++i) {
        GameObject* c = e.Create(names[i], root);
        c->transform().setLocalPosition({0, 0, float(i)});
        // The renderer sits on a child, so the chevron that moves is its parent.
        parts[i] = e.Create("arm", c)->AddComponent<MeshRenderer>();
    }
    e.Create("post_l", root)->AddComponent<MeshRenderer>();
    // The parts were added after the component, so it is enabled afresh with its children in
    // place.
    arrow->setEnabled(false);
    arrow->setEnabled(true);
    for (int f = 0; f < 10; ++f) e.Frame(0.05f);
    EXPECT_NE(parts[0]->fade, parts[1]->fade) << "the chevrons light in turn";
    EXPECT_LT(parts[2]->fade, 1.f + 1e-5f);
    EXPECT_GT(parts[2]->fade, 0.5f - 1e-5f);
    // chevron0 was placed at z 0, so its z is purely the lift.
    EXPECT_GE(parts[0]->transform().parent()->localPosition().z, 0.f);
    EXPECT_LE(parts[0]->transform().parent()->localPosition().z, arrow->lift + 1e-5f);
}

}  // namespace
}  // namespace qv
