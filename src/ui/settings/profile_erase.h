#pragma once
// IProfileErase: what the settings screen's logout asks of the save storage:
// stop saving, forget every pending change and delete the profile files, so
// nothing is written back afterwards. Nobody there: logout deletes nothing
// (and says so in the log) but still asks the player to restart.
// Lifetime: the provider outlives the screen (see seam.h).
// Threading: main thread only.
#include "platform/core/seam.h"

namespace qv {

class IProfileErase {
  public:
    virtual ~IProfileErase() = default;
    virtual void EraseProfile() = 0;
};
QV_SEAM(IProfileErase, "the save storage erasing the profile at logout");

}  // namespace qv
