#pragma once
namespace qv {
// Registers the drops: the DropCollect component, the "tboxdrop" table
// receiver, the dct and expp_add modifier targets, the death action's drop
// roll, and the start-up step (Main::hooks.dropInit: DropMgr::Init and the
// first perk library). Call once at start-up, before the tables load.
// Threading: main thread.
void RegisterDropsComponents();
}  // namespace qv
