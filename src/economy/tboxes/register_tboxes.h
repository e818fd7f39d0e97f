#pragma once
// Registers the treasure-box page's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterTBoxesComponents();
}
