#pragma once
// PlayPrefs: the player's own comfort settings, kept as persistent
// preferences: screen shake on or off, a 30 or 60 frames-per-second cap, and
// the side the stick hand is on. Unset values keep the game's defaults:
// shake on, the start-up frame rate (50), right-handed.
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
    static constexpr int kDefaultFrameRate = 50;

    static bool ScreenShake();
    static void SetScreenShake(bool on);
    // 30 or 60 once chosen; 0 while the player never chose one.
    static int FrameCap();
    // Any value other than 30 or 60 is refused (false, nothing stored).
    static bool SetFrameCap(int fps);
    // The frame rate start-up and the frame loop aim at.
    static int TargetFrameRate();
    static bool LeftHanded();
    static void SetLeftHanded(bool on);

    static Signal<>& changed();
};

}  // namespace qv
