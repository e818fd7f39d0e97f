#pragma once
// Hooks the profile into start-up: the profile load step of Main, the
// receivers of the tables the profile reads ("levelup", "levelup_a",
// "equip", "qualityup", "items", "strength"), the read-error tip of the
// save files, and the Role and StorageStep components in the registry.
// Call once, with the other component registrations, before content loads.
// Threading: main thread only.

namespace qv {
void InstallProfile();
}  // namespace qv
