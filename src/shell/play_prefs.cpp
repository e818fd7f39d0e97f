/*
 * Getters read the store on each call and supply the default themselves. Setters write first and
 * emit changed() afterwards, so a listener that calls a getter sees the new value.
 */
#include "shell/play_prefs.h"

#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace qv {

bool PlayPrefs::ScreenShake() {
    return Prefs::Get().GetInt(kShakePref, 1) != 0;
}
void PlayPrefs::SetScreenShake(bool on) {
    Prefs::Get().SetInt(kShakePref, on ? 1 : 0);
    changed().Emit();
}

int PlayPrefs::FrameCap() {
    const int v = Prefs::Get().GetInt(kFpsPref, 0);
    // Any other stored number counts as never chosen: 45 gives 0 here, and TargetFrameRate then
    // answers 50.
    return v == 30 || v == kDefaultFrameRate || v == 60 ? v : 0;
}
bool PlayPrefs::SetFrameCap(int fps) {
    if (fps != 30 && fps != kDefaultFrameRate && fps != 60) return false;
    Prefs::Get().SetInt(kFpsPref, fps);
    // Without an engine the cap is only stored, and Main::Awake applies it later through
    // TargetFrameRate.
    if (Engine::Exists()) Engine::Get().clock().setTargetFrameRate(fps);
    changed().Emit();
    return true;
}
int PlayPrefs::TargetFrameRate() {
    const int cap = FrameCap();
    return cap ? cap : kDefaultFrameRate;
}

bool PlayPrefs::LeftHanded() {
    return Prefs::Get().GetInt(kLeftHandPref, 0) != 0;
}
void PlayPrefs::SetLeftHanded(bool on) {
    Prefs::Get().SetInt(kLeftHandPref, on ? 1 : 0);
    changed().Emit();
}

bool PlayPrefs::Sound() {
    return Prefs::Get().GetInt(kSoundPref, 1) != 0;
}
void PlayPrefs::SetSound(bool on) {
    Prefs::Get().SetInt(kSoundPref, on ? 1 : 0);
    changed().Emit();
}

bool PlayPrefs::Music() {
    return Prefs::Get().GetInt(kMusicPref, 1) != 0;
}
void PlayPrefs::SetMusic(bool on) {
    Prefs::Get().SetInt(kMusicPref, on ? 1 : 0);
    changed().Emit();
}

Signal<>& PlayPrefs::changed() {
    // Built on first use, so it is ready for whichever caller comes first.
    static Signal<> s;
    return s;
}

}  // namespace qv
