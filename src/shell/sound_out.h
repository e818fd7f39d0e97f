#pragma once
// SoundOut: what the game asks of whoever plays sound. Every subsystem plays
// through it (weapon fire and hit sounds, button and page sounds, pickups,
// music), so none of them knows the audio manager. Without a provider the
// game is silent.
// Lifetime: the provider outlives every caller (it lives in the launcher
// scene for the whole run). Threading: main thread only.
#include <string>

#include "platform/core/seam.h"

namespace qv {

struct SoundOut {
    virtual ~SoundOut() = default;
    // A sound effect by resource path (weapon fire and hit sounds).
    virtual void PlayEffect(const std::string& path) = 0;
    // The interface's button press.
    virtual void PlayButton() = 0;
    // A dialog page opening.
    virtual void PlayPage() = 0;
    // A drop flying to the hero (the audio manager limits how many play).
    virtual void PlayPickup() = 0;
    // Music by name; the menu's own music for "menu".
    virtual void PlayMusic(const std::string& name) = 0;
};
QV_SEAM(SoundOut, "sound effects, interface sounds and music");

// Shortcuts that do nothing without a provider.
namespace sound {
inline void Effect(const std::string& path) {
    if (auto* s = Seam<SoundOut>::get(); s && !path.empty()) s->PlayEffect(path);
}
inline void Button() {
    if (auto* s = Seam<SoundOut>::get()) s->PlayButton();
}
inline void Page() {
    if (auto* s = Seam<SoundOut>::get()) s->PlayPage();
}
inline void Pickup() {
    if (auto* s = Seam<SoundOut>::get()) s->PlayPickup();
}
inline void Music(const std::string& name) {
    if (auto* s = Seam<SoundOut>::get()) s->PlayMusic(name);
}
}  // namespace sound

}  // namespace qv
