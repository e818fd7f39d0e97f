#pragma once
// Runs the game: sets up paths, the registry and the engine, boots the first
// scene and steps frames until the run ends.
#include "app/options.h"
#include "platform/core/backend.h"

namespace qv {

// Returns the process exit code: 0, or 1 when start-up failed.
int RunGame(const AppOptions& opt, Backend& backend);

// Ends the running game at the end of this frame and boots it again in the
// same process, from the first scene (logout: a new profile, at the menu).
// The window, the command line's frame budget and tap script carry on.
void RequestFreshStart();

}  // namespace qv
