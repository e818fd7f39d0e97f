#pragma once
// The autoplay bot (--autoplay CHAPTER[:MODE]): plays one chapter the way a
// player does, through the player's input paths. Once start-up is done it
// starts the chapter from the menu, then each frame: walks the walk
// mesh toward the next level's entrance with the on-screen stick, lets go to
// fight (the hero auto-attacks), takes the perk the choice stops on, answers
// the revive dialog (free revive first, then diamonds), and closes the
// settlement. Buttons are pressed with pointer events at their screen rect.
// The run starts from the main menu as a player's does: the map tab, the
// mode, the chapter's button and the panel's begin button, which takes the
// stamina; a profile without enough stamina ends at once with a line saying
// how long until it has enough (exit code 1).
// It prints one line per level and last
//   autoplay: win|fall|breaked sim=<seconds> wall=<seconds>
// (sim is simulated frame time, wall is the process's real time).
// A run without progress for 60 simulated seconds ends with exit code 1; a
// run that reaches the settlement and closes it ends with 0, the profile
// saved.
// Lifetime: one object for the whole run, owned by the frame loop.
// Threading: main thread only.
#include <chrono>
#include <ctime>
#include <string>

#include "platform/core/math.h"

namespace qv {

class GameObject;

class Autoplay {
  public:
    Autoplay(int chapter, int mode);
    // Call each frame after the backend pumped its events and before the
    // engine's frame. False once the run is over; exitCode() then tells.
    bool Step();
    int exitCode() const { return exit_; }

    static constexpr float kWatchdog = 60.f;

  private:
    enum class Phase { Boot, Loading, Running, Done };
    void Finish(const char* outcome, int code);
    void Steer();
    bool Press(GameObject* button, bool toggle = false);
    bool FromMenu();
    bool HandlePopups();
    void Progress(bool moved);
    double Sim() const;

    int chapter_, mode_;
    Phase phase_ = Phase::Boot;
    int exit_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    // When the chapter's first frame ran: the play speed leaves out the
    // start-up and the chapter load.
    // The speed counts the process's processor time, so that it reads the
    // same on a busy machine as on a free one.
    std::clock_t playCpu_ = 0;
    double playSim_ = -1;
    double lastProgress_ = 0;
    std::string sig_;
    int lastLevel_ = 0;
    int lastState_ = -1;
    double levelStart_ = 0;
    bool sawSettlement_ = false;
    int pressCooldown_ = 0;
    int reviveTries_ = 0;
    Vec3 lastPos_{0};
    int stuckFrames_ = 0;
    double bootStart_ = 0;
};

}  // namespace qv
