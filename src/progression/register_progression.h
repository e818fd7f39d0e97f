#pragma once
// Registers the hero progression components (what the hero wears, the bag,
// compose and talent screens) with the component registry.
// Call once at start-up. Threading: main thread only.

namespace qv {
void RegisterProgressionComponents();
}  // namespace qv
