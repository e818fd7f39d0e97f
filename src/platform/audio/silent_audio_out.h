#pragma once
// SilentAudioOut: the output that plays nothing. It still checks that a file
// it is asked to load exists, so a missing clip is reported the same way with
// or without an audio device.
// Lifetime: owned by AudioOut (the default output). Threading: main thread.
#include "platform/audio/audio_out.h"

namespace qv {

class SilentAudioOut : public AudioOut {
  public:
    std::shared_ptr<const Sound> Load(const std::string& file) override;
    void PlayMusic(std::shared_ptr<const Sound>) override {}
    void PauseMusic(bool) override {}
    void SetMusicVolume(float) override {}
    bool PlayEffect(std::shared_ptr<const Sound> s) override { return s != nullptr; }
    bool silent() const override { return true; }
};

}  // namespace qv
