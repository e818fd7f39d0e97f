#pragma once
// FxPlayer: plays the passing effects of a drawn battle (EffectsOut). An
// effect named "muzzle" is the template Prefabs/eff/fx/muzzle; each name
// keeps a pool of at most kPerName copies, reused once hidden (the oldest is
// restarted when all are busy), so a long fight makes no garbage. Every
// particle burst of a shown copy takes a fresh seed from the player's own
// generator: effects never touch the game's random stream. Flights to a
// counter go to the FxCounter of that name. A headless run never switches it
// on, so there every call returns at once.
// Lifetime: one for the process (the composition root's); copies live in
// the scene and go with it. Threading: main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "shell/effects_out.h"

namespace qv {

class GameObject;

class FxPlayer : public EffectsOut {
  public:
    static constexpr size_t kPerName = 24;
    static constexpr const char* kFolder = "Prefabs/eff/fx/";

    // Effects play only once the run draws frames; off, every call is nothing.
    void SetDrawn(bool on) { drawn_ = on; }
    bool Drawn() const override { return drawn_; }
    void Play(const std::string& name, const Vec3& at, const Vec3& dir) override;
    void PlayOn(const std::string& name, GameObject* on) override;
    void FlyToCounter(const std::string& counter, const Vec3& from) override;

    // Copies of an effect alive now, shown or hidden (tests).
    size_t pooled(const std::string& name) const;

  private:
    struct Pool {
        std::vector<Ref<GameObject>> copies;
        size_t next = 0;  // the copy restarted when all are busy
    };
    GameObject* Take(const std::string& name);
    GameObject* Show(const std::string& name, const Vec3& at, const Vec3& dir);
    uint32_t NextSeed();
    std::map<std::string, Pool> pools_;
    std::set<std::string> missing_;
    uint32_t state_ = 0x2f6b1d35u;
    bool drawn_ = false;
};

}  // namespace qv
