#pragma once
// Registers the NPC talk screen's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterNpcComponents();
}
