#pragma once
// An EffectsOut for tests that records what was played, as a drawn run
// would ask for it. Provides itself while it lives.
#include <string>
#include <vector>

#include "shell/effects_out.h"

namespace qv::test_support {

class RecordingEffects : public EffectsOut {
  public:
    RecordingEffects() : provided_(this) {}
    struct Shown {
        std::string name;
        Vec3 at, dir;
    };
    bool Drawn() const override { return true; }
    void Play(const std::string& name, const Vec3& at, const Vec3& dir) override {
        played.push_back({name, at, dir});
    }
    void PlayOn(const std::string& name, GameObject* on) override {
        played.push_back({name, Vec3(0), Vec3(0)});
        followed.push_back(on);
    }
    void FlyToCounter(const std::string& counter, const Vec3& from) override {
        flown.push_back({counter, from, Vec3(0)});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& s : played) n.push_back(s.name);
        return n;
    }
    std::vector<Shown> played, flown;
    std::vector<GameObject*> followed;

  private:
    ScopedSeam<EffectsOut> provided_;
};

}  // namespace qv::test_support
