#pragma once
// The composition root: the one place where the game's subsystems are put
// together. It registers every subsystem's components and tables, then
// provides every seam (the upward interfaces the lower subsystems ask
// through) with the subsystem that answers it, in the order written in
// composition_root.cpp. Nothing else in the game provides a seam.
// Lifetime: the implementations live for the process; building again (a
// second engine in one process, tests) provides the same ones again.
// Threading: main thread, before the first scene loads.
#include <string>
#include <vector>

namespace qv {

// Registers and wires everything. Safe to call more than once.
void BuildCompositionRoot();
// The seams a built subsystem expects and nobody provides, by name; start-up
// logs them in development mode.
std::vector<std::string> UnprovidedSeams();

}  // namespace qv
