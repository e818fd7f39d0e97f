#pragma once
// EffectsOut: what the game asks of whoever draws its passing effects:
// muzzle flashes, impact sparks, the level-up burst, the revive glow, and
// coins and experience flying to their counters. Effects change looks only:
// no game state reads them and they never draw from the game's random
// stream. The provider plays them only in a run that draws frames (Drawn());
// headless, every call is nothing at all.
// Lifetime: the provider outlives every caller (it lives for the process).
// Threading: main thread only.
#include <string>

#include "platform/core/math.h"
#include "platform/core/seam.h"

namespace qv {

class GameObject;

struct EffectsOut {
    virtual ~EffectsOut() = default;
    // True when frames are drawn and effects play.
    virtual bool Drawn() const = 0;
    // A one-shot effect named in the effect templates, at a world point,
    // facing `dir` (zero: no facing). An unknown name shows nothing.
    virtual void Play(const std::string& name, const Vec3& at, const Vec3& dir) = 0;
    // The same, kept at the feet of `on` while it lives (the hero's level-up).
    virtual void PlayOn(const std::string& name, GameObject* on) = 0;
    // A picked-up coin ("coin") or orb of experience ("exp") leaves the
    // world point `from` and flies across the screen to its counter.
    virtual void FlyToCounter(const std::string& counter, const Vec3& from) = 0;
};
QV_SEAM(EffectsOut, "the passing effects of a drawn battle");

// Shortcuts that do nothing without a provider (or in a headless run).
namespace fx {
inline void Play(const std::string& name, const Vec3& at, const Vec3& dir = Vec3(0)) {
    if (auto* e = Seam<EffectsOut>::get()) e->Play(name, at, dir);
}
inline void PlayOn(const std::string& name, GameObject* on) {
    if (auto* e = Seam<EffectsOut>::get(); e && on) e->PlayOn(name, on);
}
inline void FlyToCounter(const std::string& counter, const Vec3& from) {
    if (auto* e = Seam<EffectsOut>::get()) e->FlyToCounter(counter, from);
}
inline bool Drawn() {
    auto* e = Seam<EffectsOut>::get();
    return e && e->Drawn();
}
}  // namespace fx

}  // namespace qv
