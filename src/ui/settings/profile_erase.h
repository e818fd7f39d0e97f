#pragma once
// ProfileErase: what the settings screen's logout asks of the save storage:
// stop saving, forget every pending change and delete the profile files, so
// nothing is written back afterwards, then start the game afresh. Nobody
// there: logout deletes nothing (and says so in the log) but still asks the
// player to restart.
// Lifetime: the provider outlives the screen (see seam.h).
// Threading: main thread only.
#include "platform/core/seam.h"

namespace qv {

class ProfileErase {
  public:
    virtual ~ProfileErase() = default;
    virtual void EraseProfile() = 0;
    // Starts the game afresh in this process once the current frame ends,
    // from the splash screen: a new profile, at the menu. False when it
    // cannot (the player is then asked to restart).
    virtual bool StartAfresh() = 0;
};
QV_SEAM(ProfileErase, "the save storage erasing the profile at logout");

}  // namespace qv
