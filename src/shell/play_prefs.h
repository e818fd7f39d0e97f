#pragma once
// PlayPrefs: the player's own comfort settings, kept as persistent
// preferences: screen shake on or off, a 30, 50 or 60 frames-per-second cap, the
// side the stick hand is on, and the sound and music switches. Unset values
// keep the game's defaults: shake on, the start-up frame rate (50),
// right-handed, sound and music on.
// A change is stored at once (the store is written when the game quits) and
// announced on `changed`, so screens that lay out by hand can follow.
// Lifetime: static over Prefs. Threading: main thread only.
#include "platform/core/signal.h"

namespace qv {

class PlayPrefs {
  public:
    static constexpr const char* kShakePref = "_shake_";
    static constexpr const char* kFpsPref = "_fps_cap_";
    static constexpr const char* kLeftHandPref = "_left_hand_";
    static constexpr const char* kSoundPref = "_sound_";
    static constexpr const char* kMusicPref = "_music_";
    static constexpr int kDefaultFrameRate = 50;

    static bool ScreenShake();
    static void SetScreenShake(bool on);
    // 30, 50 or 60 once chosen; 0 while the player never chose one.
    static int FrameCap();
    // Any value other than 30, 50 or 60 is refused (false, nothing stored).
    static bool SetFrameCap(int fps);
    // The frame rate start-up and the frame loop aim at.
    static int TargetFrameRate();
    static bool LeftHanded();
    static void SetLeftHanded(bool on);
    // The switches as last chosen; the audio manager takes them at start-up.
    static bool Sound();
    static void SetSound(bool on);
    static bool Music();
    static void SetMusic(bool on);

    static Signal<>& changed();
};

}  // namespace qv
