#pragma once
// GuideProgress: what the guide asks of the profile, which keeps, per guide
// number 0 to 5, the highest step done, saved with the level progress.
// Nobody there (no profile): every step counts as not done and nothing is
// remembered.
// Lifetime: the provider outlives the guide (see seam.h).
// Threading: main thread only.
#include "platform/core/seam.h"

namespace qv {

class GuideProgress {
  public:
    virtual ~GuideProgress() = default;
    // The step `step` of guide `id` is done (its highest step done >= step).
    virtual bool HasCmpt(int id, int step) const = 0;
    // Guide `id` has done step `step`; the save record becomes dirty.
    virtual void SetProgress(int id, int step) = 0;
};
QV_SEAM(GuideProgress, "the profile's saved guide progress");

}  // namespace qv
