#pragma once
namespace qv {
// Registers the shell's components (and the engine's) with the registry.
void RegisterShellComponents();
}  // namespace qv
