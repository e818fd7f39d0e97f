#pragma once
// Runs the game: sets up paths, the registry and the engine, boots the first
// scene and steps frames until the run ends.
//
// GameSession is the run cut into its three phases so that a host which owns
// the loop (the browser calls back once per animation frame) can drive it;
// RunGame drives the same session in a plain loop.
// Lifetime: one session per process run; it owns the engine and the systems
// of the run, and must outlive every Step() call. The backend outlives it.
// Threading: main thread only.
#include <memory>

#include "app/options.h"
#include "platform/core/backend.h"

namespace qv {

class GameSession {
  public:
    GameSession(const AppOptions& opt, Backend& backend);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Paths, registry, backend, engine and the first scene. False when the
    // run cannot start; Finish() then gives the exit code.
    bool Start();
    // One frame: events, the bot and scripted taps, the engine, the picture.
    // False once the run is over (frame or time limit, window closed, the
    // bot done, a headless start-up failure).
    bool Step();
    // Screenshot, shut-down; returns the process exit code (0, or 1 when
    // start-up failed or the run ended in a failure).
    int Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_;
};

// Returns the process exit code: 0, or 1 when start-up failed.
int RunGame(const AppOptions& opt, Backend& backend);

// Ends the running game at the end of this frame and boots it again in the
// same process, from the first scene (logout: a new profile, at the menu).
// The window, the command line's frame budget and tap script carry on.
void RequestFreshStart();

}  // namespace qv
