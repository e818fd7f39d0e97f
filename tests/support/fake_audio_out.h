#pragma once
// An audio output that records what the game asked of it: the music track
// started each time, the volume, pause state and every effect played.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_out.h"

namespace qv::testing {

class FakeAudioOut : public AudioOut {
  public:
    struct State {
        std::vector<std::string> musicStarted;  // files, in order
        std::string music;                      // file of the track in place
        float volume = -1;
        bool paused = false;
        std::vector<std::string> effects;  // files, in order
    };
    explicit FakeAudioOut(std::shared_ptr<State> s) : s_(std::move(s)) {}

    // Installs a fake and returns what it records.
    static std::shared_ptr<State> Install() {
        auto s = std::make_shared<State>();
        AudioOut::Use(std::make_unique<FakeAudioOut>(s));
        return s;
    }

    std::shared_ptr<const Sound> Load(const std::string& file) override {
        return std::make_shared<Clip>(file);
    }
    void PlayMusic(std::shared_ptr<const Sound> snd) override {
        s_->music = snd ? snd->file() : "";
        if (snd) s_->musicStarted.push_back(snd->file());
    }
    void PauseMusic(bool p) override { s_->paused = p; }
    void SetMusicVolume(float v) override { s_->volume = v; }
    bool PlayEffect(std::shared_ptr<const Sound> snd) override {
        if (!snd) return false;
        s_->effects.push_back(snd->file());
        return true;
    }
    bool silent() const override { return false; }

  private:
    class Clip : public Sound {
      public:
        explicit Clip(std::string f) : f_(std::move(f)) {}
        const std::string& file() const override { return f_; }

      private:
        std::string f_;
    };
    std::shared_ptr<State> s_;
};

}  // namespace qv::testing
