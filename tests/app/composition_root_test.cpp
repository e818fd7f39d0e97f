// The composition root wires the whole game and can do so again in one
// process (a second engine, tests): every seam it provides stays provided,
// and what nobody provides is listed by name.
#include "app/composition_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/perks/battle_ads.h"
#include "combat/actor/actor_skills.h"
#include "combat/damage/combat_run.h"
#include "persist/profile/role.h"
#include "shell/camera_target.h"
#include "shell/startup_steps.h"
#include "shell/static_data_mgr.h"

namespace qv {
namespace {

TEST(CompositionRoot, BuildsTwiceWithTheSameProviders) {
    BuildCompositionRoot();
    CombatRun* run = Seam<CombatRun>::get();
    StartupSteps* steps = Seam<StartupSteps>::get();
    const auto unprovided = UnprovidedSeams();
    BuildCompositionRoot();
    EXPECT_EQ(Seam<CombatRun>::get(), run);
    EXPECT_EQ(Seam<StartupSteps>::get(), steps);
    EXPECT_EQ(UnprovidedSeams(), unprovided);
    for (bool provided : {Seam<StartupSteps>::provided(), Seam<CameraTarget>::provided(),
                          Seam<TableMode>::provided(), Seam<HeroBuilder>::provided(),
                          Seam<SkillListMaker>::provided(), Seam<CombatRun>::provided(),
                          Seam<RewardedAds>::provided()})
        EXPECT_TRUE(provided);
    // The development-mode log names each missing seam with what it is for.
    for (const std::string& name : unprovided) EXPECT_NE(name.find(" ("), std::string::npos);
    EXPECT_TRUE(std::none_of(unprovided.begin(), unprovided.end(),
                             [](const std::string& n) { return n.rfind("CombatRun", 0) == 0; }));
}

}  // namespace
}  // namespace qv
