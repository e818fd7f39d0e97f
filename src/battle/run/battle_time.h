#pragma once
// BattleTime: the one owner of the game's time scale during a battle. The
// scale is derived from what the battle is showing, never written by the
// screens themselves:
//   the pause panel or the perk choice is up                      -> 0
//   else the slow motion after the hero's death or the last clear -> 0.45
//   else                                                          -> 1
// The revive dialog does not stop time: its countdown runs in game time.
// Each screen says only when its own state starts and ends, in any order;
// whatever remains decides the scale.
// Lifetime: static state; Reset() clears every reason (run teardown, tests).
// Threading: main thread only.
namespace qv {

struct BattleTime {
    enum class Hold { Pause, PerkChoice };
    // A freezing state starts (on) or ends (off).
    static void Set(Hold h, bool on);
    static bool Held(Hold h);
    // The slow motion starts or ends.
    static void SetSlowMotion(bool on);
    static bool SlowMotion();
    // The scale the current states ask for.
    static float Scale();
    // Every state off; the scale back to 1.
    static void Reset();

    static constexpr float kSlowScale = 0.45f, kSlowSeconds = 1.2f;
};

}  // namespace qv
