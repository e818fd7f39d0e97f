/*
 * Forwards frame updates to Storage::Step and pauses to SaveAllNow; a resume does nothing.
 */
#include "persist/storage/storage_step.h"

#include "persist/storage/storage.h"

namespace qv {

void StorageStep::Update() {
    Storage::Step();
}

void StorageStep::OnApplicationPause(bool paused) {
    if (paused) Storage::SaveAllNow();
}

}  // namespace qv
