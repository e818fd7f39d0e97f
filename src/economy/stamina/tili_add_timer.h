#pragma once
// TiliAddTimer: stamina comes back by itself, one point per
// `TiliAddInterval` seconds of game time since the last grant, up to the
// cap. Init (start-up, after the profile) catches up on the time the game
// was closed and starts the 1-second tick; the tick grants only while the
// main menu is visible and keeps its countdown label; a return from the
// background catches up once more.
// Lifetime: one component in the launcher scene (`inst` set in the
// constructor); the tick is a real-time timer of Main owned by its object.
// Threading: main thread only.
#include <cstdint>

#include "platform/core/field_visitor.h"

namespace qv {

class TiliAddTimer : public Component {
  public:
    QV_COMPONENT(TiliAddTimer)
    static TiliAddTimer* inst;
    int TiliAddInterval = 720;
    int TiliDeductPerBattle = 5;
    int dt = 0;
    bool binit = false;

    TiliAddTimer();
    ~TiliAddTimer() override;
    static void Init();
    void TryAddTiLi();
    void UpdateCD();
    void OnApplicationPause(bool paused) override;
    // The cost of one chapter entry (5 without a timer).
    static int DeductPerBattle() { return inst ? inst->TiliDeductPerBattle : 5; }
    // Seconds until the next point (negative: due), for the label and tests.
    int64_t Remaining() const;
};

}  // namespace qv
