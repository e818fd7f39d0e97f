// AudioMgr over a recording output and the built sound resources: the music
// fade, requests by name, the switches, the pickup limit.
#include "shell/audio_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "shell/play_prefs.h"
#include "support/error_log.h"
#include "support/fake_audio_out.h"

namespace qv {
namespace {

using testing::FakeAudioOut;

// Runs AudioMgr on the real sound files but with an output that only records, so the tests can
// read what was started, at which volume, and whether it is paused.
class AudioMgrTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;
    void SetUp() override {
        oldRoots_ = Resources::Get().Roots();
        Resources::Get().SetRoots({std::string(QV_RES_DIR) + "/"});
        // The recording output and the reset switches must be in place before the manager is
        // created, so that it starts from known settings.
        out = FakeAudioOut::Install();
        AudioMgr::ResetSwitches();
        mgr = engine.Create("Launcher")->AddComponent<AudioMgr>();
    }
    void TearDown() override {
        AudioMgr::ResetSwitches();
        // Goes back to the silent output.
        AudioOut::Use(nullptr);
        Resources::Get().SetRoots(oldRoots_);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }
    // Compares only the end of the path, since the resource folder in front depends on the build.
    // The size check keeps the subtraction from wrapping round for a short path.
    static bool Ends(const std::string& file, const std::string& tail) {
        return file.size() >= tail.size() &&
               file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
    }

    Engine engine;
    AudioMgr* mgr = nullptr;
    std::shared_ptr<FakeAudioOut::State> out;
    test_support::ErrorLog errors;
    std::vector<std::string> oldRoots_;
};

TEST_F(AudioMgrTest, TheSwitchesComeBackAsThePlayerLeftThem) {
    // A launch after the player muted both: nothing plays, and switching
    // the music on starts the track asked for last.
    PlayPrefs::SetSound(false);
    PlayPrefs::SetMusic(false);
    engine.DestroyImmediate(mgr->gameObject());
    mgr = engine.Create("Launcher")->AddComponent<AudioMgr>();
    Run(2);
    EXPECT_FALSE(AudioMgr::SoundEnable);
    EXPECT_FALSE(AudioMgr::MusicEnable());
    EXPECT_TRUE(out->musicStarted.empty());
    AudioMgr::PlayPickupSound();
    EXPECT_TRUE(out->effects.empty());
    mgr->Playmusic("music/battle_woods");
    Run(2);
    EXPECT_TRUE(out->musicStarted.empty());
    AudioMgr::SetMusicEnable(true);
    Run(2);
    ASSERT_EQ(out->musicStarted.size(), 1u);
    EXPECT_TRUE(Ends(out->music, "music/battle_woods.wav"));
}

TEST_F(AudioMgrTest, MenuMusicFadesInOnStartAndNextTrackFadesOverIt) {
    Run(1);  // Start: the menu music at volume 0, fading in
    ASSERT_EQ(out->musicStarted.size(), 1u);
    EXPECT_TRUE(Ends(out->music, "music/menu.wav"));
    EXPECT_EQ(mgr->mvcd, 1);
    // GrayIOSpeed 10: 0.2 per 0.02 s frame, full in 0.1 s.
    struct Step {
        int frames;
        float volume;
        int mvcd;
    } fadeIn[] = {{1, 0.4f, 1}, {2, 0.8f, 1}, {2, 1.f, 0}};
    for (const Step& s : fadeIn) {
        Run(s.frames);
        EXPECT_NEAR(mgr->musicVolume(), s.volume, 1e-4f);
        EXPECT_EQ(mgr->mvcd, s.mvcd);
    }
    Run(1);
    EXPECT_FALSE(mgr->fading());  // the step stopped itself

    mgr->Playmusic("music/battle_woods");
    Run(1);  // the load ends: the menu track starts fading out
    // mvcd is the direction of the fade: 1 in, -1 out, 0 none. The old track keeps playing until
    // its volume has run down.
    EXPECT_EQ(mgr->mvcd, -1);
    EXPECT_TRUE(Ends(out->music, "music/menu.wav"));
    Run(5);  // below 0: the new track starts and fades in
    EXPECT_TRUE(Ends(out->music, "music/battle_woods.wav"));
    EXPECT_EQ(mgr->mvcd, 1);
    Run(6);
    EXPECT_FLOAT_EQ(mgr->musicVolume(), 1.f);
    EXPECT_EQ(out->volume, 1.f);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(AudioMgrTest, OfQuickRequestsOnlyTheLastPlays) {
    // Enough frames for the menu music to start and finish its fade, so that only the requests
    // below matter.
    Run(8);
    mgr->Playmusic("music/battle_woods");
    mgr->Playmusic("music/battle_dunes");
    mgr->Playmusic("music/battle_dunes");  // already requested: nothing
    Run(20);
    // The menu track and battle_dunes; battle_woods was replaced before it could start.
    ASSERT_EQ(out->musicStarted.size(), 2u);
    EXPECT_TRUE(Ends(out->musicStarted[1], "music/battle_dunes.wav"));
    EXPECT_EQ(mgr->cmusic, "music/battle_dunes");

    // A name that is no clip is logged and changes nothing.
    mgr->Playmusic("music/none_such");
    Run(20);
    EXPECT_EQ(out->musicStarted.size(), 2u);
    EXPECT_TRUE(errors.Has("music/none_such"));
}

TEST_F(AudioMgrTest, MusicOffFreezesTheFadeAndOnResumesIt) {
    Run(2);  // one fade step done: 0.2
    const float v = mgr->musicVolume();
    // The two checks make sure that the fade is really under way; at 0 or 1 a frozen volume would
    // prove nothing.
    ASSERT_GT(v, 0.f);
    ASSERT_LT(v, 1.f);
    AudioMgr::SetMusicEnable(false);
    EXPECT_TRUE(out->paused);
    Run(10);
    EXPECT_FLOAT_EQ(mgr->musicVolume(), v);
    // Dropped, not kept for later: cmusic stays empty, and turning the music on again resumes the
    // old track.
    mgr->Playmusic("music/battle_frost");  // off: ignored
    Run(3);
    EXPECT_EQ(out->musicStarted.size(), 1u);
    EXPECT_EQ(mgr->cmusic, "");

    AudioMgr::SetMusicEnable(true);
    EXPECT_FALSE(out->paused);
    Run(6);
    EXPECT_FLOAT_EQ(mgr->musicVolume(), 1.f);
}

TEST_F(AudioMgrTest, PickupSoundsWithinTheGapPlayOnce) {
    Run(1);
    for (int i = 0; i < 10; ++i) {
        AudioMgr::PlayPickupSound();
        // Ten frames of 0.01 s stay within the 0.2 s gap, so only the first request is heard.
        engine.Frame(0.01f);  // ten requests within 0.1 s
    }
    EXPECT_EQ(std::count_if(out->effects.begin(), out->effects.end(),
                            [](const std::string& f) { return Ends(f, "sound/pickup.wav"); }),
              1);
    // Adds 6 x 0.02 = 0.12 s to the 0.1 s already passed, which makes 0.22 s.
    Run(6);  // past 0.2 s since the one that played
    AudioMgr::PlayPickupSound();
    EXPECT_EQ(out->effects.size(), 2u);
}

TEST_F(AudioMgrTest, SoundSwitchSilencesEveryEffect) {
    Run(1);
    AudioMgr::PlayUIBtnDownSound();
    AudioMgr::PlaySoundByPath("sound/fire_bow");
    EXPECT_EQ(out->effects.size(), 2u);
    AudioMgr::SetSoundEnable(false);
    AudioMgr::PlayUIBtnDownSound();
    AudioMgr::PlayUIPageShiftSound();
    AudioMgr::PlayPlayerBehitSound();
    AudioMgr::PlayPickupSound();
    AudioMgr::PlaySoundByPath("sound/hit_bow");
    EXPECT_EQ(out->effects.size(), 2u);
}

TEST(AudioOutput, SilentOutputRunsTheSameAndReportsMissingFiles) {
    AudioOut::Use(nullptr);
    AudioOut& a = AudioOut::Get();
    EXPECT_TRUE(a.silent());
    test_support::ErrorLog errors;
    EXPECT_EQ(a.Load("/nonexistent/clip.wav"), nullptr);
    auto s = a.Load(std::string(QV_RES_DIR) + "/sound/pickup.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(a.PlayEffect(s));
    // A null sound is refused without a log line, so the missing file accounts for the single
    // entry counted below.
    EXPECT_FALSE(a.PlayEffect(nullptr));
    EXPECT_EQ(errors.lines.size(), 1u);
}

}  // namespace
}  // namespace qv
