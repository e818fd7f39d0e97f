#pragma once
// The autoplay bot (--autoplay CHAPTER[:MODE]): plays one chapter the way a
// player does, through the player's input paths. Once start-up is done it
// starts the chapter from the menu, then each frame: walks the walk
// mesh toward the next level's entrance with the on-screen stick, lets go to
// fight (the hero auto-attacks) but steps out of burning ground, takes the perk the choice stops
// on, answers the revive dialog (the free revive while it is on offer, then diamonds, then give
// up), and closes the settlement. Buttons are pressed with pointer events at their screen rect. The
// run starts from the main menu as a player's does: the map tab, the mode, the chapter's button and
// the panel's begin button, which takes the stamina; a profile without enough stamina ends at once
// with a line saying how long until it has enough (exit code 1). Screens the menu opens by itself
// are passed as a player does: due idle rewards are collected, the sign-in and a notice closed. It
// prints one line per level, what the run earned (coins, diamonds, account experience, pieces and
// materials, as the profile's change from the chapter's start), the revives the run used and last
//   autoplay: win|fall|breaked sim=<seconds> wall=<seconds>
// (sim is simulated frame time, wall is the process's real time).
// A run without progress (a level cleared or entered, a monster killed, the
// hero nearer the next entrance than ever before in the level) for 60
// simulated seconds ends with exit code 1, whatever the frame time; a
// run that reaches the settlement and closes it ends with 0, the profile
// saved.
// Lifetime: one object for the whole run, owned by the frame loop.
// Threading: main thread only.
#include <chrono>
#include <ctime>
#include <string>

#include "battle/run/battle_run.h"
#include "platform/core/math.h"

namespace qv {

class GameObject;

class Autoplay {
  public:
    // stop: a moment to end the run at ("" plays it out), one of kStops.
    Autoplay(int chapter, int mode, std::string stop = {});
    // Call each frame after the backend pumped its events and before the
    // engine's frame. False once the run is over; exitCode() then tells.
    bool Step();
    int exitCode() const { return exit_; }

    // The moments the bot can stop at: walking to level 1, just after the
    // first kill, the perk choice stopped on a perk, the revive dialog, the
    // settlement, the menu a second after the settlement was closed, and the
    // screen after it abandoned level 1 (pause, Give Up, OK). It ends there
    // with "autoplay: stopped at M" and exit code 0.
    // "again" gives level 1 up the same way, starts the chapter anew from the
    // menu and stops before level 1: the field as the next run finds it.
    // In a drawn run it can also stop on an effect: the hero's muzzle flash
    // ("shot"), a critical hit's number popping ("crit"), a pickup flying to
    // its counter ("pickup"), the level-up burst ("levelup") and the glow of
    // a revive ("revived"); headless runs show no effects, so never stop there.
    static constexpr const char* kStops[] = {"walk", "kill",   "perk",    "revive", "settlement",
                                             "menu", "giveup", "again",   "npc",    "shot",
                                             "crit", "pickup", "levelup", "revived"};
    static bool IsStop(const std::string& m);

    // What a run can add to, for the line of what it earned.
    struct Holdings {
        int coins = 0, diamonds = 0, exp = 0, pieces = 0, materials = 0;
    };

    static constexpr float kWatchdog = 60.f;
    // How far outside a harmful ground's radius the bot keeps (metres).
    static constexpr float kGroundMargin = 0.4f;
    // How long without progress the bot keeps stepping out of harmful ground
    // (seconds); past it he stands and shoots, as a player pinned down would.
    static constexpr float kGroundPatience = 20.f;
    // A fight this long without a hit or a kill (seconds; his own steps do not
    // count, so stepping to and fro behind cover does not hide it): the bot walks to
    // where the nearest monster stood rather than stepping to and fro, and
    // stops within this distance of it to shoot.
    static constexpr double kLongStall = 20.0;
    static constexpr float kDetourReach = 1.5f;
    // How much nearer the entrance counts as walking on (walk-mesh units).
    static constexpr float kAdvanceStep = 0.5f;

  private:
    enum class Phase { Boot, Loading, Running, Done };
    void Finish(const char* outcome, int code);
    void Steer();
    bool Press(GameObject* button, bool toggle = false);
    // A finger's tap at the centre of `g`, whatever is under it there.
    bool TapAt(GameObject* g);
    bool FromMenu();
    bool HandlePopups();
    // Screens of the menu that open by themselves (idle rewards, sign-in, a
    // notice): true while one is up and being passed.
    bool PassMenuScreens();
    void Progress();
    // True once the run is at the stop moment (and has shown it a while).
    bool AtStop(RunState st);
    // The abandon through the pause panel's Give Up and its confirmation.
    void GiveUp();
    // True when `at` lies in ground that hurts the hero (burning ground);
    // `away` is then the way out.
    bool InHarmfulGround(const Vec3& at, Vec3& away) const;
    // Walk-mesh path length from the hero to the level's entrance (-1: none).
    float WayLeft() const;
    double Sim() const;

    int chapter_, mode_;
    Holdings before_;
    std::string stop_;
    double stopAt_ = -1, fightStart_ = 0;
    int kills_ = 0;
    bool gaveUp_ = false, restarted_ = false;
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
    bool freeTried_ = false, diamondTried_ = false;
    Vec3 lastPos_{0};
    double lastAdvance_ = 0;
    int advState_ = -1, advLevel_ = -1, advCount_ = 0;
    float bestWay_ = -1;
    float lowHp_ = -1;  // the monsters' lowest total hit points in this fight
    Vec3 detourTo_{0};  // where a long-stalled fight walks to
    bool detourSet_ = false;
    double detourRest_ = 0;  // standing to shoot until then
    double bootStart_ = 0;
};

}  // namespace qv
