#pragma once
namespace qv {
// Registers the drops: the DropCollect component, the "tboxdrop" table
// receiver and the dct and expp_add modifier targets. Call once at
// start-up, before the tables load.
// Threading: main thread.
void RegisterDropsComponents();
}  // namespace qv
