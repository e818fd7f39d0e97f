// The mixer output on SDL's dummy audio driver (no sound card needed): the
// fixed channel layout keeps the music on its own channel, effects overlap
// up to the effect channels and further ones are dropped.
#include "platform/audio/mixer_audio_out.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/error_log.h"

namespace qv {
namespace {

class MixerOut : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        out = OpenMixerAudioOut();
        if (!out) GTEST_SKIP() << "SDL's dummy audio driver does not open here";
    }
    void TearDown() override {
        out.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<AudioOut> out;
};

TEST_F(MixerOut, MusicKeepsItsChannelAndEffectsFillTheRest) {
    EXPECT_FALSE(out->silent());
    auto music = out->Load(std::string(QV_RES_DIR) + "/music/menu.wav");
    auto hit = out->Load(std::string(QV_RES_DIR) + "/sound/behit.wav");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(hit, nullptr);
    out->PlayMusic(music);
    out->SetMusicVolume(0.5f);
    int played = 0;
    for (int i = 0; i < AudioOut::kChannels + 4; ++i) played += out->PlayEffect(hit) ? 1 : 0;
    EXPECT_EQ(played, AudioOut::kChannels - 1);
    out->PauseMusic(true);
    out->PauseMusic(false);
    out->PlayMusic(nullptr);  // stops the music
}

TEST_F(MixerOut, AFileThatIsNoSoundIsRefusedWithItsReason) {
    {
        test_support::ErrorLog errors;
        EXPECT_EQ(out->Load(std::string(QV_SOURCE_DIR) + "/CMakeLists.txt"), nullptr);
        EXPECT_EQ(out->Load("/nonexistent.wav"), nullptr);
        EXPECT_EQ(errors.lines.size(), 2u);
    }
    EXPECT_FALSE(out->PlayEffect(nullptr));
}

}  // namespace
}  // namespace qv
