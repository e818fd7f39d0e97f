// The game's sound requests as wired: every SoundOut request and the hero's
// hurt reach the audio manager, which plays the built clips.
#include "app/wire_audio.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/actor/actor.h"
#include "combat/damage/combat_run.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "shell/audio_mgr.h"
#include "shell/sound_out.h"
#include "support/fake_audio_out.h"
#include "ui/guide/guide_progress.h"
#include "ui/settings/profile_erase.h"

namespace qv {
namespace {

// Sends the game's sound requests through an AudioMgr running in an engine and reads what a fake
// output recorded. The output is installed and the manager created before WireAudio runs, so the
// requests that follow end as clip paths in the fake. Ends compares only the tail of a path,
// because the resource root in front of it depends on the build.
bool Ends(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(WireAudioSounds, EveryRequestReachesTheAudioManager) {
    // What WireAudio provides is withdrawn when the test ends, however it ends.
    ScopedSeam<SoundOut> sound(nullptr);
    ScopedSeam<BattleGuide> guide(nullptr);
    ScopedSeam<GuideProgress> progress(nullptr);
    ScopedSeam<ProfileErase> erase(nullptr);
    const auto roots = Resources::Get().Roots();
    Resources::Get().SetRoots({std::string(QV_RES_DIR) + "/"});
    auto out = testing::FakeAudioOut::Install();
    AudioMgr::ResetSwitches();
    Engine engine;
    engine.Create("Launcher")->AddComponent<AudioMgr>();
    engine.Frame(0.02f);  // the menu music starts
    WireAudio();

    sound::Button();
    sound::Page();
    sound::Pickup();
    sound::Effect("sound/fire_staff");
    Actor::heroHurt.Emit();
    const char* want[] = {"sound/ui_btn.wav", "sound/ui_page.wav", "sound/pickup.wav",
                          "sound/fire_staff.wav", "sound/behit.wav"};
    ASSERT_EQ(out->effects.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_TRUE(Ends(out->effects[i], want[i]));

    sound::Music("music/battle_frost");
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_TRUE(Ends(out->music, "music/battle_frost.wav"));
    sound::Music("menu");  // the menu's own music
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_TRUE(Ends(out->music, "music/menu.wav"));

    AudioOut::Use(nullptr);
    Resources::Get().SetRoots(roots);
}

}  // namespace
}  // namespace qv
