/*
 * Forwards each component update to Storage::Step and keeps no state.
 */
#include "persist/storage/storage_step.h"

#include "persist/storage/storage.h"

namespace qv {

void StorageStep::Update() {
    Storage::Step();
}

}  // namespace qv
