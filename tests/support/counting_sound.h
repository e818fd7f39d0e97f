#pragma once
// A SoundOut for tests that counts what was played. Provides itself while
// it lives.
#include <string>
#include <vector>

#include "shell/sound_out.h"

namespace qv::test_support {

class CountingSound : public SoundOut {
  public:
    CountingSound() : provided_(this) {}
    void PlayEffect(const std::string& path) override { effects.push_back(path); }
    void PlayButton() override { ++buttons; }
    void PlayPage() override { ++pages; }
    void PlayPickup() override { ++pickups; }
    void PlayMusic(const std::string& name) override { music.push_back(name); }

    std::vector<std::string> effects, music;
    int buttons = 0, pages = 0, pickups = 0;

  private:
    ScopedSeam<SoundOut> provided_;
};

}  // namespace qv::test_support
